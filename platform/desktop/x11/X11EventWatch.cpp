/*
 * Ties the X connection to Qt's event loop with three helpers: a socket notifier, an event filter
 * on the application and a timer. They are created together, as soon as an application exists and
 * the call comes from its thread, so watch() may be called again and again. Each runs a callback
 * given at construction.
 */
#include "platform/desktop/x11/X11EventWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace platform::desktop::x11 {

namespace {

class OwnWindowFilter : public QObject {
public:
    OwnWindowFilter(QObject* parent, const std::function<void()>& changed)
        : QObject(parent)
        , changed_(changed)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWindowType())
            changed_();
        return false;
    }

private:
    // Refers to the function inside the watch, whose destructor therefore deletes the filter.
    const std::function<void()>& changed_;
};

} // namespace

X11EventWatch::X11EventWatch(int socket, std::function<void()> onEvents, std::function<void()> onOwnWindows,
    std::function<void()> onProbe)
    : socket_(socket)
    , onEvents_(std::move(onEvents))
    , onOwnWindows_(std::move(onOwnWindows))
    , onProbe_(std::move(onProbe))
{
    watch();
}

X11EventWatch::~X11EventWatch()
{
    // Null once the application has deleted them with its other children.
    delete notifier_.data();
    delete ownWindows_.data();
    delete probe_.data();
}

void X11EventWatch::watch()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Notifiers and timers belong to the thread that makes them; elsewhere this does nothing, and
    // a later call tries again.
    if (stopped_ || notifier_ || !app || QThread::currentThread() != app->thread())
        return;
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, app);
    posted_ = false;
    QObject::connect(
        notifier_.data(), &QSocketNotifier::activated, notifier_.data(), [this] { onEvents_(); });
    ownWindows_ = new OwnWindowFilter(app, onOwnWindows_);
    app->installEventFilter(ownWindows_.data());
    probe_ = new QTimer(app);
    QObject::connect(probe_.data(), &QTimer::timeout, probe_.data(), [this] { onProbe_(); });
    probe_->start(kProbeInterval);
}

void X11EventWatch::stop()
{
    stopped_ = true;
    // Only disabled, not deleted: stop() can be reached from the notifier's own signal.
    if (notifier_)
        notifier_->setEnabled(false);
    delete ownWindows_.data();
    delete probe_.data();
}

void X11EventWatch::post()
{
    watch();
    // One queued call serves all events that come before it runs.
    if (!notifier_ || posted_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(
        notifier_.data(),
        [this] {
            // Cleared before the handler, so that a call made within it can post anew.
            posted_ = false;
            onEvents_();
        },
        Qt::QueuedConnection);
}

} // namespace platform::desktop::x11
