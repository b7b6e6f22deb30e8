// The idle cost of the main window's pointer polling: the process's CPU time
// over 10 s of an idle main window with its polling timers (tMousePos 10 ms,
// tmrKeyBoard and tmrHandle 20 ms) running, against the same window with
// them switched off, in the same run. Runs on the display it finds (an X
// server when DISPLAY is set, else offscreen), with settings in a temporary
// folder of its own.
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/MainWindowParts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kIdleMs = 10000;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Percent of one core over an idle wait.
double idlePercent(int ms = kIdleMs)
{
    const double before = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    return 100.0 * (cpuSeconds() - before) / (wall.elapsed() / 1000.0);
}

} // namespace

int main()
{
    char folder[] = "/tmp/bench_polling.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    for (const char* name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" })
        setenv(name, folder, 1);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::ui::ensureApplication();
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::setMsgBoxHandler([](const std::string&, int, const std::string&) { return 1; });

    capsilo::test::MainWindowParts parts;
    FrmCapsilo& main = parts.main;
    main.Load();
    main.Show();
    // The start's one-shot work settles first.
    idlePercent(2000);

    platform::forms::Timer* const timers[] = { main.tMousePos, main.tmrKeyBoard, main.tmrHandle };
    const char* const names[] = { "tMousePos", "tmrKeyBoard", "tmrHandle" };
    const double polling = idlePercent();
    for (platform::forms::Timer* timer : timers)
        timer->Enabled(false);
    const double quiet = idlePercent();
    std::printf("idle CPU over %d s: %.2f %% of a core with the polling timers, %.2f %% without (%s)\n",
        kIdleMs / 1000, polling, quiet, std::getenv("DISPLAY") ? "X11" : "offscreen");
    std::printf("polling costs %.2f %% of a core\n", polling - quiet);
    for (int i = 0; i < 3; ++i) {
        timers[i]->Enabled(true);
        std::printf("  %s alone: %.2f %%\n", names[i], idlePercent(kIdleMs / 2) - quiet);
        timers[i]->Enabled(false);
    }
    main.Unload();
    std::filesystem::remove_all(folder);
    return 0;
}
