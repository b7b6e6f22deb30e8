/*
 * Supplies the arrow and hand cursors, turns cursor handles into QCursor, and sets a cursor on one
 * widget at a time. The two standard cursors are drawn once and shared, so toQCursor recognises
 * them by handle and answers with Qt's own shapes. SetCursor goes through a single holder, which
 * remembers the widget's former cursor and, as its event filter, puts it back.
 */
#include "platform/ui/SystemCursors.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/internal/Cursors.h"
#include "platform/ui/internal/GdiImage.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPolygon>
#include <QWidget>

namespace platform::ui {

namespace {

// The standard arrow, 32 x 32 with its hot spot at the tip.
gdi::HCURSOR makeArrow()
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted.
        QPainter p(&image);
        const QPolygon arrow({ { 0, 0 }, { 0, 16 }, { 4, 12 }, { 7, 19 }, { 9, 18 }, { 6, 11 }, { 11, 11 } });
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(arrow);
    }
    return toIcon(image, true);
}

// A pointing hand, 32 x 32, for drawing; the screen shows the system's own.
gdi::HCURSOR makeHand()
{
    constexpr int kSize = 32;
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        const QPolygon hand({ { 5, 0 }, { 8, 0 }, { 8, 7 }, { 16, 9 }, { 16, 18 }, { 13, 21 }, { 5, 21 },
            { 0, 13 }, { 2, 11 }, { 5, 13 } });
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawPolygon(hand);
    }
    return toIcon(image, true);
}

// Made on first use and the same handle from then on; toQCursor depends on this when it compares
// handles.
gdi::HCURSOR arrowCursor()
{
    static const gdi::HCURSOR arrow = makeArrow();
    return arrow;
}

gdi::HCURSOR handCursor()
{
    static const gdi::HCURSOR hand = makeHand();
    return hand;
}

// The window that shows the cursor of SetCursor, and what it had before.
class SetCursorHolder : public QObject {
public:
    static SetCursorHolder& instance()
    {
        // Allocated and not deleted, so its QCursor is not destroyed during static destruction,
        // when the application object may already be gone.
        static SetCursorHolder* holder = new SetCursorHolder;
        return *holder;
    }

    gdi::HCURSOR set(gdi::HCURSOR cursor)
    {
        // Read before restore(), which resets cursor_ to 0.
        const gdi::HCURSOR previous = cursor_;
        // The capture window takes precedence over the widget under the pointer, which may be a
        // different one while the mouse is captured.
        QWidget* target = widgetOf(GetCapture());
        if (!target)
            target = QApplication::widgetAt(QCursor::pos());
        // Only one widget is tracked, so the former one gets its own cursor back before another is
        // taken on.
        if (target != widget_.data())
            restore();
        cursor_ = cursor;
        if (!cursor || !target)
            return previous;
        // The former cursor is recorded only when a widget is taken on. Recording it on every call
        // would overwrite it with a cursor set here, and restore() could not bring back the
        // widget's own. If the tracked widget was destroyed, widget_ is null and recording starts
        // afresh.
        if (!widget_) {
            widget_ = target;
            // Tells a cursor of the widget's own from one inherited from its parent. An inherited
            // one is restored by unsetCursor(), so the widget goes on following its parent.
            hadCursor_ = target->testAttribute(Qt::WA_SetCursor);
            before_ = target->cursor();
            target->installEventFilter(this);
        }
        target->setCursor(toQCursor(cursor));
        return previous;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_.data())
            return false;
        const QEvent::Type type = event->type();
        // A window without the capture shows its own cursor again at the next
        // move, as the system does.
        const bool moved = type == QEvent::MouseMove && widgetOf(GetCapture()) != widget_.data();
        // While the widget holds the capture, moves keep the cursor and only leaving or hiding
        // ends it.
        if (type == QEvent::Leave || type == QEvent::Hide || moved)
            restore();
        return false;
    }

private:
    void restore()
    {
        // A destroyed widget needs no restoring; the fields below are reset in either case.
        if (QWidget* w = widget_.data()) {
            w->removeEventFilter(this);
            if (hadCursor_)
                w->setCursor(before_);
            else
                w->unsetCursor();
        }
        widget_ = nullptr;
        cursor_ = 0;
    }

    QPointer<QWidget> widget_;
    bool hadCursor_ = false;
    QCursor before_;
    gdi::HCURSOR cursor_ = 0;
};

} // namespace

gdi::HCURSOR LoadCursor(uintptr_t module, uintptr_t id)
{
    if (module != 0)
        return 0;
    if (id == IDC_ARROW)
        return arrowCursor();
    if (id == IDC_HAND)
        return handCursor();
    return 0;
}

bool SetSystemCursor(gdi::HCURSOR, uint32_t)
{
    return false;
}

gdi::HCURSOR SetCursor(gdi::HCURSOR cursor)
{
    return SetCursorHolder::instance().set(cursor);
}

QCursor toQCursor(gdi::HCURSOR cursor)
{
    if (cursor == 0 || cursor == arrowCursor())
        return Qt::ArrowCursor;
    if (cursor == handCursor())
        return Qt::PointingHandCursor;
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(cursor, &info))
        return Qt::ArrowCursor;
    QImage image;
    // Without a colour bitmap the image stays null, and the arrow stands in below.
    if (auto color = gdi::lookup<gdi::BitmapObject>(info.hbmColor))
        image = toQImageWithAlpha(*color);
    // GetIconInfo makes these bitmaps for the caller, so both are deleted here, ahead of the early
    // return for a null image.
    gdi::DeleteObject(info.hbmMask);
    gdi::DeleteObject(info.hbmColor);
    if (image.isNull())
        return Qt::ArrowCursor;
    // An icon carries no hot spot of its own, so its centre is used: (16, 16) for 32 x 32. A
    // cursor keeps the recorded one.
    const int hotX = info.fIcon ? image.width() / 2 : static_cast<int>(info.xHotspot);
    const int hotY = info.fIcon ? image.height() / 2 : static_cast<int>(info.yHotspot);
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace platform::ui
