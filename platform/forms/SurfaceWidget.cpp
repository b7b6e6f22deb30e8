/*
 * Paints a surface control's border and image and keeps input events from reaching the parent
 * widget. Each paint first settles the control's size and lets it draw, then opens the painter and
 * works inwards from the non-client edge.
 */
#include "platform/forms/SurfaceWidget.h"

#include "platform/forms/SurfaceControl.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform::forms {

SurfaceWidget::SurfaceWidget(SurfaceControl& control, QWidget* parent)
    : QWidget(parent)
    , control_(control)
{
    // Qt no longer clears the background before a paint event, so what is exposed has to be
    // painted over.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    // Both calls come before the painter and the measurements below, since they may change the
    // size and the image.
    control_.followSurface();
    control_.paintRequested();
    QPainter painter(this);
    // The non-client edge lies outside the border; its overlay paints it.
    const int edge = control_.frameEdgePixels();
    const int origin = control_.clientOrigin();
    const int border = origin - edge;
    const int right = width() - 1 - edge, bottom = height() - 1 - edge;
    // The sunken look: grey outside, dark inside, white last so that it takes the shared corners.
    if (border >= 2) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(edge, edge, right, edge);
        painter.drawLine(edge, edge, edge, bottom);
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(edge + 1, edge + 1, right - 1, edge + 1);
        painter.drawLine(edge + 1, edge + 1, edge + 1, bottom - 1);
        painter.setPen(Qt::white);
        painter.drawLine(edge, bottom, right, bottom);
        painter.drawLine(right, edge, right, bottom);
    } else if (border == 1) {
        painter.setPen(Qt::black);
        // Qt's outline covers one pixel more than the size given, so this reaches right and bottom
        // exactly.
        painter.drawRect(edge, edge, right - edge, bottom - edge);
    }
    control_.paintSurface(painter, origin, origin, event->region());
}

// QWidget's own handlers ignore such events, which is what makes Qt pass them to the parent.
void SurfaceWidget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace platform::forms
