#include "platform/ui/TerminationRequest.h"

#include <QCoreApplication>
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
    if (request())
        request()();
}

bool install()
{
    if (!QCoreApplication::instance() || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto* notifier
        = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, requested);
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
