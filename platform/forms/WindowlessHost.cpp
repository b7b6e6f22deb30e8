/*
 * Lets a widget without a window of its own look transparent and pass the pointer through. The
 * event filter sees a paint before the widget does: it stores the update's box in clip_ and
 * refreshes the control's image with the parent's picture, and the widget's own paint comes after
 * that. paintClipped relies on the clip_ left by that step. Mouse events either continue to the
 * widget or are sent again to the widget below.
 */
#include "platform/forms/WindowlessHost.h"

#include "platform/forms/UserControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/internal/GdiImage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace platform::forms {

WindowlessHost::WindowlessHost(UserControl& control, QWidget* widget)
    : control_(control)
    , widget_(widget)
{
    widget->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is down, and the hit test would miss
    // the others.
    widget->setMouseTracking(true);
}

void WindowlessHost::paintClipped(const std::function<void()>& paint)
{
    const gdi::HDC dc = control_.hDC();
    // QRect's right and bottom are the last pixels inside, but a region excludes its far edges,
    // hence the + 1: left 10 and width 20 give right 29 and a region ending at 30.
    const gdi::HRGN box = clip_.isEmpty()
        ? 0
        : gdi::CreateRectRgn(clip_.left(), clip_.top(), clip_.right() + 1, clip_.bottom() + 1);
    if (box) {
        // The device context keeps a copy of the region, so the handle can be deleted at once.
        gdi::SelectClipRgn(dc, box);
        gdi::DeleteObject(box);
    }
    struct Unclip {
        gdi::HDC dc;
        // Runs even when paint throws, so the clip never outlasts this call.
        ~Unclip() { gdi::SelectClipRgn(dc, 0); }
    } unclip { dc };
    paint();
}

void WindowlessHost::takeBeneath(const QRect& area)
{
    QWidget* parent = widget_->parentWidget();
    if (!parent || area.isEmpty())
        return;
    // As large as the widget, though only area is filled, so the copy below uses the same
    // coordinates on both sides.
    QImage beneath(widget_->size(), QImage::Format_ARGB32_Premultiplied);
    beneath.fill(Qt::black);
    {
        // The inner block ends the painter before the image's format is changed.
        QPainter painter(&beneath);
        grabbing_ = true;
        // The region is in the parent's coordinates: with the widget at (100, 50), an area at (5,
        // 5) is read from (105, 55) and drawn at (5, 5). Leaving out DrawChildren keeps the
        // parent's child widgets out of the picture.
        parent->render(&painter, area.topLeft(), QRegion(area.translated(widget_->pos())),
            QWidget::DrawWindowBackground);
        grabbing_ = false;
    }
    // What lies beneath shows opaque on the screen; a picture box paints its
    // persistent image with the alpha bytes that GDI leaves at 0.
    beneath.reinterpretAsFormat(QImage::Format_RGB32);
    const gdi::HBITMAP section = ui::toDibSection(beneath.convertToFormat(QImage::Format_ARGB32));
    if (!section)
        return;
    const gdi::HDC from = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ keep = gdi::SelectObject(from, section);
    gdi::BitBlt(control_.hDC(), area.x(), area.y(), area.width(), area.height(), from, area.x(), area.y(),
        gdi::SRCCOPY);
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    gdi::SelectObject(from, keep);
    gdi::DeleteDC(from);
    gdi::DeleteObject(section);
}

bool WindowlessHost::passOn(QMouseEvent& event)
{
    QWidget* top = widget_->window();
    const QPointF global = event.globalPosition();
    // childAt skips widgets with this attribute, so it finds what lies under this one. It is
    // cleared straight after, or the widget would get no further mouse events.
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* below = top->childAt(top->mapFromGlobal(global.toPoint()));
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (!below)
        below = top;
    QMouseEvent copy(event.type(), below->mapFromGlobal(global), global, event.button(), event.buttons(),
        event.modifiers());
    QApplication::sendEvent(below, &copy);
    return true;
}

bool WindowlessHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (grabbing_)
            return true;
        clip_ = static_cast<QPaintEvent*>(event)->region().boundingRect();
        takeBeneath(clip_);
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto& mouse = static_cast<QMouseEvent&>(*event);
        const QPoint at = mouse.position().toPoint();
        // A pointer that a press holds, outside the rectangle, stays with it.
        if (!widget_->rect().contains(at))
            return false;
        if (control_.hitTest(at.x(), at.y()) == 3)
            return false;
        return passOn(mouse);
    }
    default:
        return false;
    }
}

} // namespace platform::forms
