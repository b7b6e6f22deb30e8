// The idle cost of the main window's pointer polling on a private X server:
// the process's CPU time, its wake-ups (context switches) and the X requests
// it sends over 30 s of an idle main window with its polling timers
// (tMousePos 10 ms, tmrKeyBoard and tmrHandle 20 ms) running, shown and
// hidden, against the shown window with them switched off, in the same run.
// The aim: below 0.3 % of a core and below 50 wake-ups a second. Settings
// live in a temporary folder of its own.
#include "app/mainwindow/FrmCapsilo.h"
#include "bench/PrivateServer.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/MainWindowParts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

// Qt's headers come before Xlib's, whose macros they would not survive.
#include "tests/support/XRequestCounter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kIdleMs = 30000;

struct Usage {
    double cpu = 0;
    long switches = 0;
};

Usage usage()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return { u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
        u.ru_nvcsw + u.ru_nivcsw };
}

struct Idle {
    double cpuPercent = 0;
    double wakeUps = 0; // a second
    double requests = 0; // a second; negative when not counted
};

Idle idleFor(int ms, const capsilo::test::XRequestCounter& requests)
{
    const Usage before = usage();
    const long sent = requests.count();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const Usage after = usage();
    const double seconds = wall.elapsed() / 1000.0;
    return { 100.0 * (after.cpu - before.cpu) / seconds, (after.switches - before.switches) / seconds,
        requests.works() ? (requests.count() - sent) / seconds : -1 };
}

void print(const char* what, const Idle& idle)
{
    std::printf("  %-34s %6.2f %% of a core  %7.1f wake-ups/s  %7.1f X requests/s\n", what, idle.cpuPercent,
        idle.wakeUps, idle.requests);
}

} // namespace

int main()
{
    PrivateServer server("1280x1024x24");
    if (!server.ready()) {
        std::fprintf(stderr, "bench_polling: Xvfb did not start\n");
        return 1;
    }
    char folder[] = "/tmp/bench_polling.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" })
        setenv(name, folder, 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("CAPSILO_DESKTOP");
    platform::ui::ensureApplication();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });

    {
        capsilo::test::MainWindowParts parts;
        FrmCapsilo& main = parts.main;
        main.Load();
        main.Show();
        capsilo::test::XRequestCounter requests;
        // The start's one-shot work settles first.
        idleFor(2000, requests);

        platform::forms::Timer* const timers[] = { main.tMousePos, main.tmrKeyBoard, main.tmrHandle };
        std::printf("idle over %d s on a private X server (%s):\n", kIdleMs / 1000,
            requests.works() ? "requests counted by RECORD" : "no RECORD: requests not counted");
        const Idle shown = idleFor(kIdleMs, requests);
        print("window shown, polling timers on", shown);
        main.Hide();
        idleFor(500, requests);
        const Idle hidden = idleFor(kIdleMs, requests);
        print("window hidden, polling timers on", hidden);
        main.Show();
        idleFor(500, requests);
        for (platform::forms::Timer* timer : timers)
            timer->Enabled(false);
        const Idle quiet = idleFor(kIdleMs, requests);
        print("window shown, polling timers off", quiet);
        std::printf(
            "polling costs %.2f %% of a core and %.1f wake-ups/s shown (%.2f x the window without it)\n",
            shown.cpuPercent - quiet.cpuPercent, shown.wakeUps - quiet.wakeUps,
            quiet.cpuPercent > 0 ? shown.cpuPercent / quiet.cpuPercent : 0.0);
        for (platform::forms::Timer* timer : timers)
            timer->Enabled(true);
        main.Unload();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
