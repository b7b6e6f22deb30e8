#pragma once

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <functional>

namespace platform::desktop::x11 {

// Runs a handler on the application's event loop when the connection's
// socket has data, so that a waiting DoEvents wakes for it; another when
// one of the program's own windows is shown or hidden, which the server
// tells the layer's connection only later; and a probe every kProbeInterval.
// They are the application's children: the backend may end after it.
class X11EventWatch {
public:
    static constexpr int kProbeInterval = 250; // milliseconds
    X11EventWatch(int socket, std::function<void()> onEvents, std::function<void()> onOwnWindows,
        std::function<void()> onProbe);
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
    std::function<void()> onOwnWindows_;
    std::function<void()> onProbe_;
    QPointer<QSocketNotifier> notifier_;
    QPointer<QObject> ownWindows_;
    QPointer<QTimer> probe_;
    bool posted_ = false;
    bool stopped_ = false;
};

} // namespace platform::desktop::x11
