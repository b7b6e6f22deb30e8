#include "platform/ui/MouseCapture.h"

#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

// Sends the mouse events of the capturing window's top-level window to it.
class CaptureRouter : public QObject {
public:
    static CaptureRouter& instance()
    {
        static CaptureRouter* router = new CaptureRouter;
        return *router;
    }

    QWidget* capture() const { return capture_.data(); }

    void set(QWidget* w)
    {
        // What the capturing widget leaves unaccepted goes no further up:
        // Qt would pass it to the form, and the form's copy would come back
        // here a second time. Set at once, so that it holds for the rest of
        // a press whose handler takes the capture.
        if (QWidget* previous = capture_.data(); previous != w) {
            if (previous)
                previous->setAttribute(Qt::WA_NoMousePropagation, ownPropagation_);
            if (w) {
                ownPropagation_ = w->testAttribute(Qt::WA_NoMousePropagation);
                w->setAttribute(Qt::WA_NoMousePropagation);
            }
        }
        capture_ = w;
        if (w && !installed_) {
            qApp->installEventFilter(this);
            installed_ = true;
        } else if (!w && installed_) {
            qApp->removeEventFilter(this);
            installed_ = false;
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWidget* capture = capture_.data();
        if (!capture) {
            set(nullptr);
            return false;
        }
        const QEvent::Type type = event->type();
        const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
            || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
        if (mouse && watched->isWindowType())
            return windowMouse(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // A redirected event that the capturing widget left unaccepted
            // goes no further up.
            if (redirecting_)
                return w != capture;
            // Qt's own grab of the widget pressed before the capture began.
            if (w == capture || w->window() != capture->window())
                return false;
            redirect(*static_cast<QMouseEvent*>(event));
            event->accept();
            return true;
        case QEvent::Leave:
            if (w == capture->window())
                moveOutside();
            return false;
        default:
            return false;
        }
    }

private:
    // Taken at the window, before Qt gives the focus to the widget under
    // the pointer; the capturing widget takes it on a press instead.
    bool windowMouse(QWindow* window, QMouseEvent* e)
    {
        QWidget* capture = capture_.data();
        QWidget* top = capture->window();
        if (window != top->windowHandle())
            return false;
        if (top->childAt(e->position().toPoint()) == capture)
            return false;
        if (e->type() == QEvent::MouseButtonPress && (capture->focusPolicy() & Qt::ClickFocus))
            capture->setFocus(Qt::MouseFocusReason);
        redirect(*e);
        e->accept();
        return true;
    }

    void redirect(const QMouseEvent& e)
    {
        QWidget* capture = capture_.data();
        const QPointF global = e.globalPosition();
        QMouseEvent copy(e.type(), capture->mapFromGlobal(global), global, e.button(), e.buttons(),
            e.modifiers(), e.pointingDevice());
        copy.setTimestamp(e.timestamp());
        send(*capture, copy);
    }

    void moveOutside()
    {
        QWidget* capture = capture_.data();
        const QPointF global = QCursor::pos();
        QMouseEvent move(QEvent::MouseMove, capture->mapFromGlobal(global), global, Qt::NoButton,
            QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
        send(*capture, move);
    }

    void send(QWidget& capture, QMouseEvent& e)
    {
        const bool outer = redirecting_;
        redirecting_ = true;
        QCoreApplication::sendEvent(&capture, &e);
        redirecting_ = outer;
    }

    QPointer<QWidget> capture_;
    bool installed_ = false;
    bool redirecting_ = false;
    bool ownPropagation_ = false;
};

} // namespace

Hwnd SetCapture(Hwnd hwnd)
{
    CaptureRouter& router = CaptureRouter::instance();
    const Hwnd previous = hwndOf(router.capture());
    if (QWidget* w = widgetOf(hwnd))
        router.set(w);
    return previous;
}

Hwnd GetCapture()
{
    return hwndOf(CaptureRouter::instance().capture());
}

bool ReleaseCapture()
{
    CaptureRouter::instance().set(nullptr);
    return true;
}

bool ScreenToClient(Hwnd hwnd, POINT* point)
{
    QWidget* w = widgetOf(hwnd);
    if (!w || !point)
        return false;
    const QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
    *point = { p.x(), p.y() };
    return true;
}

bool ClientToScreen(Hwnd hwnd, POINT* point)
{
    QWidget* w = widgetOf(hwnd);
    if (!w || !point)
        return false;
    const QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
    *point = { p.x(), p.y() };
    return true;
}

} // namespace platform::ui
