#include "platform/forms/SurfaceWidget.h"

#include "platform/forms/SurfaceControl.h"
#include <QPaintEvent>
#include <QPainter>

namespace platform::forms {

SurfaceWidget::SurfaceWidget(SurfaceControl& control, QWidget* parent)
    : QWidget(parent)
    , control_(control)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::paintEvent(QPaintEvent* event)
{
    control_.followSurface();
    control_.paintRequested();
    QPainter painter(this);
    const int border = (width() - control_.clientWidthPixels()) / 2;
    if (border >= 2) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(QColor(64, 64, 64));
        painter.drawLine(1, 1, width() - 2, 1);
        painter.drawLine(1, 1, 1, height() - 2);
        painter.setPen(Qt::white);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    } else if (border == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
    control_.paintSurface(painter, border, border, event->region());
}

} // namespace platform::forms
