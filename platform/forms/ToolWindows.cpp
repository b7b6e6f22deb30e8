/*
 * Works on the Qt widgets behind handles and controls: it turns a child widget into a floating
 * tool window, and it observes wheel turns and button presses through event filters. A wheel
 * filter sits on one widget, belongs to it and swallows the turns it reports. The press filter
 * sits on the application, belongs to its PressWatch and lets the press go on.
 */
#include "platform/forms/ToolWindows.h"

#include "platform/forms/ControlEvents.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace platform::forms {

ui::Hwnd SetParent(ui::Hwnd child, ui::Hwnd newParent)
{
    QWidget* w = ui::widgetOf(child);
    if (!w || newParent != 0)
        return 0;
    QWidget* old = w->parentWidget();
    if (!old)
        return 0;
    const ui::Hwnd previous = ui::hwndOf(old);
    // Read while w still has its parent. The connection made to it below has w as its context, so
    // it lapses if w ends first.
    QWidget* top = old->window();
    // Taken before setParent(), which changes what the position is relative to and hides the
    // widget.
    const QRect place(old->mapToGlobal(w->pos()), w->size());
    const bool shown = !w->isHidden();
    w->setParent(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setGeometry(place);
    // As a child it would have ended with the window it was part of.
    QObject::connect(top, &QObject::destroyed, w, [w] { delete w; });
    if (shown)
        w->show();
    return previous;
}

namespace {

class WheelFilter : public QObject {
public:
    WheelFilter(QWidget* widget, WheelHandler handler)
        : QObject(widget)
        , handler_(std::move(handler))
    {
        setObjectName(kName);
        widget->installEventFilter(this);
    }
    static constexpr const char* kName = "capsilo-wheel";

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* e = static_cast<QWheelEvent*>(event);
        const int delta = e->angleDelta().y();
        // A purely sideways turn has no vertical delta and is left to the widget.
        if (delta == 0)
            return false;
        // The handler may end the widget; hold the handler meanwhile.
        const WheelHandler handler = handler_;
        handler(static_cast<int16_t>(delta), shiftOf(e->modifiers()));
        return true;
    }

private:
    WheelHandler handler_;
};

} // namespace

void setWheelHandler(Control& control, WheelHandler handler)
{
    QWidget* w = control.widget();
    if (!w)
        return;
    // The old filter goes first, so a widget has one at most; an empty handler just removes it.
    delete w->findChild<WheelFilter*>(WheelFilter::kName, Qt::FindDirectChildrenOnly);
    if (handler)
        new WheelFilter(w, std::move(handler));
}

struct PressWatch::Filter : QObject {
    explicit Filter(Handler h)
        : handler(std::move(h))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // Qt hands the press to the window object before the widget; the
        // widget's is the one that names the control.
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return false;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint global = e->globalPosition().toPoint();
        // The copy keeps the callable alive should the handler end the PressWatch, and this filter
        // with it.
        const Handler h = handler;
        h(ui::hwndOf(w), ui::POINT { global.x(), global.y() }, buttonOf(e->button()));
        return false;
    }
    Handler handler;
};

PressWatch::PressWatch(Handler handler)
    : filter_(std::make_unique<Filter>(std::move(handler)))
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(filter_.get());
}

PressWatch::~PressWatch() = default;

} // namespace platform::forms
