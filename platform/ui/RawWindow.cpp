/*
 * Shows a bitmap as the whole content of a window. image() makes the bitmap on first use and
 * replaces it when the window's size differs; imageChanged() schedules a repaint, and paintEvent
 * copies the pixels to the screen.
 */
#include "platform/ui/RawWindow.h"

#include "platform/gdi/internal/BitmapObject.h"
#include "platform/ui/internal/GdiImage.h"

#include <QPainter>
#include <QResizeEvent>

namespace platform::ui {

RawWindow::RawWindow()
    // Not Qt::ToolTip: Qt makes such a window's native window anew when it is
    // first shown, and the handle would no longer name it.
    : QWidget(nullptr,
        Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint
            | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt no longer clears the background, so paintEvent has to cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

RawWindow::~RawWindow() = default;

std::shared_ptr<gdi::BitmapObject> RawWindow::image()
{
    const int w = std::max(1, width()), h = std::max(1, height());
    if (!image_ || image_->width() != w || image_->height() != h) {
        auto layout = gdi::PixelLayout::make(w, h, 32, 4);
        auto fresh
            = layout ? gdi::BitmapObject::create(*layout, gdi::BitmapObject::Storage::DeviceBitmap) : nullptr;
        if (fresh && image_)
            copyOverlap(*image_, *fresh);
        // When creation fails this stores null: callers get null, the window paints black, and the
        // next call tries again. A bitmap fetched before a resize is no longer the one shown.
        image_ = fresh;
    }
    return image_;
}

void RawWindow::imageChanged(const gdi::RECT& area)
{
    // right and bottom are exclusive: (10, 10, 30, 20) updates 20 x 10 pixels.
    update(QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
}

void RawWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!image_) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    drawBitmap(painter, QPoint(0, 0), *image_, event->region());
}

void RawWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (image_)
        image();
}

} // namespace platform::ui
