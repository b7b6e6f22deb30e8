#pragma once

#include <QPointer>
#include <QSocketNotifier>

#include <functional>

namespace platform::desktop::x11 {

// Runs a handler on the application's event loop when the connection's
// socket has data, so that a waiting DoEvents wakes for it. The notifier is
// the application's child: the backend may end after the application.
class X11EventWatch {
public:
    X11EventWatch(int socket, std::function<void()> onEvents);
    ~X11EventWatch();
    X11EventWatch(const X11EventWatch&) = delete;
    X11EventWatch& operator=(const X11EventWatch&) = delete;

    // Starts watching once an application exists.
    void watch();
    // For good: the connection is gone, and its socket would stay readable.
    void stop();
    // Runs the handler from the event loop soon: for events that were read
    // along with a reply and so never show on the socket.
    void post();

private:
    int socket_;
    std::function<void()> onEvents_;
    QPointer<QSocketNotifier> notifier_;
    bool posted_ = false;
    bool stopped_ = false;
};

} // namespace platform::desktop::x11
