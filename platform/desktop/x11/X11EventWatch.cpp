#include "platform/desktop/x11/X11EventWatch.h"

#include <QCoreApplication>
#include <QThread>

namespace platform::desktop::x11 {

X11EventWatch::X11EventWatch(int socket, std::function<void()> onEvents)
    : socket_(socket)
    , onEvents_(std::move(onEvents))
{
    watch();
}

X11EventWatch::~X11EventWatch()
{
    // Null once the application has deleted it with its other children.
    delete notifier_.data();
}

void X11EventWatch::watch()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (stopped_ || notifier_ || !app || QThread::currentThread() != app->thread())
        return;
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, app);
    posted_ = false;
    QObject::connect(
        notifier_.data(), &QSocketNotifier::activated, notifier_.data(), [this] { onEvents_(); });
}

void X11EventWatch::stop()
{
    stopped_ = true;
    if (notifier_)
        notifier_->setEnabled(false);
}

void X11EventWatch::post()
{
    watch();
    if (!notifier_ || posted_)
        return;
    posted_ = true;
    QMetaObject::invokeMethod(
        notifier_.data(),
        [this] {
            posted_ = false;
            onEvents_();
        },
        Qt::QueuedConnection);
}

} // namespace platform::desktop::x11
