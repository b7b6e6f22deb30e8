/*
 * Hands each paint event to the function given at construction, with the widget's current size; an
 * empty function paints nothing.
 */
#include "platform/forms/PaintedWidget.h"

#include <QPainter>

namespace platform::forms {

PaintedWidget::PaintedWidget(QWidget* parent, Painter painter, bool mouseTransparent)
    : QWidget(parent)
    , painter_(std::move(painter))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, mouseTransparent);
}

void PaintedWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (painter_)
        painter_(painter, size());
}

} // namespace platform::forms
