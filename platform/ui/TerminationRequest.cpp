#include "platform/ui/TerminationRequest.h"

#include "platform/ui/internal/NestedWaits.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::ui {

namespace {

// The handler only writes a byte here; the loop reads it (the self-pipe).
int g_signalPipe[2] = { -1, -1 };

std::function<void()>& request()
{
    static std::function<void()> r;
    return r;
}

void onSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void requested()
{
    char bytes[64];
    while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) { }
    // Run inside a wait, the shut-down would pull the windows and state away
    // from under the code that waits: it runs once every wait has ended.
    runAtTheTop([] {
        if (request())
            request()();
    });
}

// The session manager's end of the session reaches the application as a
// Quit event, sent from inside its own message handling; left to Qt it would
// close every window, which hides a window that keeps the program in the
// tray. Its checkpoints (commitDataRequest) come without telling whether the
// session ends, so the end is taken here.
class SessionEnd : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        onSignal(0);
        return true;
    }
};

bool install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, requested);
    app->installEventFilter(new SessionEnd(app));
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(signal, &action, nullptr);
    return true;
}

} // namespace

namespace {

bool& installed()
{
    static bool done = false;
    return done;
}

} // namespace

void onTerminationRequest(std::function<void()> r)
{
    request() = std::move(r);
    if (!installed())
        installed() = install();
}

void applicationMade()
{
    if (request() && !installed())
        installed() = install();
}

} // namespace platform::ui
