// The program's start on a private Xvfb without a window manager, timed
// from the spawn of the process to the first map of its main window (the
// MapNotify on the root), with 10 and with 200 capture profiles in its
// settings store; as the reference a bare Qt window's start to its first map
// in the same run (the aim is at most 3 times its time with 10 profiles).
// The program runs with its splash's fixed 2.5 s wait cut short
// (start_program); the real program, with that wait, follows once for
// comparison. A table of the ratios follows the benchmark output.
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/profiles/ModMakros.h"
#include "bench/PrivateServer.h"
#include "bench/RatioReporter.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Store.h"

#include <benchmark/benchmark.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <poll.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::core::Variant;
using platform::registry::HKEY_CURRENT_USER;

fs::path g_folder;
Display* g_display = nullptr;

// A HOME whose store holds the language, no update check and n profiles: the
// ten first-run ones, for more copies of them under indexes of their own.
fs::path seededHome(long profiles)
{
    const fs::path home = g_folder / ("home" + std::to_string(profiles));
    if (fs::exists(home))
        return home;
    for (const char* sub : { ".local/share", ".config", "runtime" })
        fs::create_directories(home / sub);
    fs::permissions(home / "runtime", fs::perms::owner_all);
    platform::registry::Store::instance().setPath(home / ".config/Capsilo3SE/registry.db");
    clsRegistry registry;
    registry.WriteSetting(HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Language", Variant("german.dll"));
    registry.WriteSetting(
        HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "CheckForUpdates", Variant(int32_t(0)));
    MakroState state;
    state.LanguageFile = "german.dll";
    state.PicturesFolder = (home / "Pictures/").string();
    ModMakros::Read_Makros(state);
    const long firstRun = state.MakroCollection.Count();
    for (long i = firstRun; i < profiles; ++i) {
        auto copy = std::make_shared<clsMakro>(*state.MakroCollection.Item(i % firstRun + 1));
        copy->Index = "{BENCH-" + std::to_string(i) + "}";
        copy->MakroName += " " + std::to_string(i);
        state.MakroCollection.Add(copy);
    }
    ModMakros::SaveGroups(state);
    ModMakros::SaveAllMakros(state);
    platform::registry::Store::instance().close();
    return home;
}

std::string windowName(Window window)
{
    const Atom names[] = { XInternAtom(g_display, "_NET_WM_NAME", False), XA_WM_NAME };
    for (const Atom name : names) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(g_display, window, name, 0, 256, False, AnyPropertyType, &type, &format,
                &count, &after, &data)
                == Success
            && data) {
            std::string text(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (!text.empty())
                return text;
        }
    }
    return {};
}

// Seconds from the spawn of the program to the first map of its window of
// that name; negative when it did not map within 30 s. The program is killed
// after.
double startToFirstMap(const std::string& program, const fs::path& home, const std::string& title)
{
    XSync(g_display, False);
    while (XPending(g_display)) {
        XEvent drained;
        XNextEvent(g_display, &drained);
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_") && !entry.starts_with("DBUS_"))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    env.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = { path.data(), nullptr };

    const auto started = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    double seconds = -1;
    const auto until = started + std::chrono::seconds(30);
    while (seconds < 0 && std::chrono::steady_clock::now() < until) {
        if (!XPending(g_display)) {
            pollfd fd { ConnectionNumber(g_display), POLLIN, 0 };
            poll(&fd, 1, 50);
            if (!XPending(g_display))
                continue;
        }
        XEvent event;
        XNextEvent(g_display, &event);
        if (event.type == MapNotify && windowName(event.xmap.window) == title)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return seconds;
}

void timeStarts(benchmark::State& bench, const std::string& program, const fs::path& home, const char* title)
{
    for (auto _ : bench) {
        const double seconds = startToFirstMap(program, home, title);
        if (seconds < 0) {
            bench.SkipWithError("the window did not map");
            break;
        }
        bench.SetIterationTime(seconds);
    }
}

void BM_BareQtWindow(benchmark::State& bench)
{
    timeStarts(bench, START_BARE_WINDOW, seededHome(10), "Bare window");
}

void BM_ProgramStart(benchmark::State& bench)
{
    const fs::path home = seededHome(bench.range(0));
    // The first start of a HOME makes its data folders.
    startToFirstMap(START_PROGRAM, home, "Capsilo 3 SE");
    timeStarts(bench, START_PROGRAM, home, "Capsilo 3 SE");
}

void BM_ProgramWithSplash(benchmark::State& bench)
{
    timeStarts(
        bench, std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se", seededHome(bench.range(0)), "Capsilo 3 SE");
}

// One start a repetition, the repetitions of all cases taking turns (see
// main): each ratio is best against best on a machine that others share.
BENCHMARK(BM_BareQtWindow)->Iterations(1)->Repetitions(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramStart)
    ->Arg(10)
    ->Arg(200)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramWithSplash)
    ->Arg(10)
    ->Iterations(1)
    ->Repetitions(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    PrivateServer server("1280x1024x24");
    if (!server.ready() || !(g_display = XOpenDisplay(nullptr))) {
        std::fprintf(stderr, "bench_start: no private X server\n");
        return 1;
    }
    XSelectInput(g_display, DefaultRootWindow(g_display), SubstructureNotifyMask);
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    std::string pattern = (fs::temp_directory_path() / "bench-start-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    g_folder = pattern;

    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string bare = "BM_BareQtWindow/iterations:1/repeats:9/manual_time";
    reporter.printRatio("BM_ProgramStart/10/iterations:1/repeats:9/manual_time", bare);
    reporter.printRatio("BM_ProgramStart/200/iterations:1/repeats:9/manual_time", bare);
    reporter.printRatio("BM_ProgramWithSplash/10/iterations:1/repeats:2/manual_time", bare);
    benchmark::Shutdown();

    XCloseDisplay(g_display);
    platform::registry::Store::instance().close();
    fs::remove_all(g_folder);
    return 0;
}
