// Screen copies on a private Xvfb of 1920 x 1080 and 3840 x 2160 showing 30
// windows: the desktop layer's copy of the root into a 32-bit picture against
// XShmGetImage of the root into shared memory on a connection of the same
// process (the floor: no copy of the screen is cheaper), XGetImage beside it
// for reference, and the whole run of the copy-only driver desktop_copy_root
// against `xwd -root -silent` (median of 5). At 1920 x 1080, also the window
// map of 8-pixel cells built from one snapshot of the tree against its
// 32 400 points resolved one by one (the aim is 0.02 of the time at most). A
// table of the ratios follows the benchmark output.
#include "bench/PrivateServer.h"
#include "platform/desktop/WindowSnapshot.h"
#include "platform/desktop/internal/X11Desktop.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Gives each of two screen sizes a server and a set of windows of its own, times the ways of
// copying the root there, and keeps the lines of figures until the end. The in-process benchmarks
// connect to the display named by the environment, so the server and its windows have to be up
// before they run. RecordingReporter links the measurements to the table: it files seconds under a
// benchmark's name, and main looks them up by the same name. The environment declared here is
// handed to the spawned programs, so that they look for the same display.
extern char** environ;

namespace {

// Finds the program through PATH, waits for it and gives true only if it exited by itself with
// status 0. A program that could not be started, or that a signal ended, gives false. With quiet
// set, its standard output goes to /dev/null, which keeps the picture that xwd writes there out of
// the benchmark's own output.
bool run(const std::vector<std::string>& args, bool quiet)
{
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which therefore have to stay unchanged until the
    // spawn is done.
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;
    int status = 0;
    // A signal can interrupt waitpid, which then returns -1, and the wait is taken up again. Going
    // on at once would read the status while it is still 0, which looks like a successful exit.
    while (waitpid(pid, &status, 0) < 0)
        ;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void ourCopy(benchmark::State& state)
{
    auto desktop = platform::desktop::X11Desktop::open({});
    if (!desktop) {
        state.SkipWithError("no display");
        return;
    }
    const auto size = desktop->screenSize();
    // One 32-bit value per pixel, with the product formed in size_t. At 1920 x 1080 that is 2 073
    // 600 values, and the row length given to copyScreen is 1920 * 4 = 7680 bytes. The vector
    // zeroes its elements, so the memory has been written to before the first timed copy.
    std::vector<std::uint32_t> pixels(std::size_t(size.cx) * size.cy);
    for (auto _ : state)
        if (!desktop->copyScreen({ 0, 0, size.cx, size.cy }, pixels.data(), std::size_t(size.cx) * 4))
            state.SkipWithError("the copy failed");
    state.counters["shm"] = desktop->sharesMemory();
}

// XGetImage makes a new image at each call, so allocating and freeing it are part of the time
// here, unlike in the two copies that reuse their memory.
void plainXGetImage(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        state.SkipWithError("no display");
        return;
    }
    const int width = DisplayWidth(d, DefaultScreen(d)), height = DisplayHeight(d, DefaultScreen(d));
    for (auto _ : state) {
        XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image) {
            state.SkipWithError("XGetImage failed");
            break;
        }
        benchmark::DoNotOptimize(image->data);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
}

// One shared segment is set up before the loop and reused, so an iteration is just the server's
// copy and its reply. The set-up has a fixed order: the image's row length gives the size of the
// segment, the segment is mapped before XShmAttach announces it, and it is marked for removal only
// once the server has attached.
void shmGetImage(benchmark::State& state)
{
    Display* d = XOpenDisplay(nullptr);
    if (!d || !XShmQueryExtension(d)) {
        state.SkipWithError("no display with shared memory");
        if (d)
            XCloseDisplay(d);
        return;
    }
    const int screen = DefaultScreen(d);
    const unsigned width = DisplayWidth(d, screen), height = DisplayHeight(d, screen);
    XShmSegmentInfo segment {};
    XImage* image = XShmCreateImage(
        d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr, &segment, width, height);
    if (image) {
        // The size comes from bytes_per_line because a row may be padded. With 32 bits a pixel,
        // 1920 x 1080 needs 7680 * 1080 = 8 294 400 bytes.
        segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
        segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = False;
        XShmAttach(d, &segment);
        // Xlib only queues the attach; XSync sends it and waits until the server has dealt with
        // it.
        XSync(d, False);
        // From here the kernel frees the segment when its last mapping goes, so nothing stays
        // behind even if the process dies inside the loop.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        for (auto _ : state) {
            if (!XShmGetImage(d, DefaultRootWindow(d), image, 0, 0, AllPlanes)) {
                state.SkipWithError("XShmGetImage failed");
                break;
            }
            benchmark::DoNotOptimize(image->data);
        }
        // Taken down in reverse: the server lets go first, XSync waits for that, and then this
        // side unmaps.
        XShmDetach(d, &segment);
        XSync(d, False);
        shmdt(segment.shmaddr);
        // The pixels belonged to the segment, which is no longer mapped, so the image is destroyed
        // without a pointer to them.
        image->data = nullptr;
        XDestroyImage(image);
    } else {
        state.SkipWithError("XShmCreateImage failed");
    }
    XCloseDisplay(d);
}

void driverRun(benchmark::State& state)
{
    for (auto _ : state)
        if (!run({ DESKTOP_COPY_ROOT }, false))
            state.SkipWithError("desktop_copy_root failed");
}

void xwdRun(benchmark::State& state)
{
    for (auto _ : state)
        if (!run({ "xwd", "-root", "-silent" }, true))
            state.SkipWithError("xwd failed");
}

// 30 overlapping windows of a client of the bench's own, each with two
// children; they live as long as it does.
class MappedWindows {
public:
    // Lays the windows out in five rows of six, each row shifted by 20 pixels and each column
    // lowered by 10. Window 0 is at 0, 0 and window 1 at 300, 10; at 420 pixels wide they overlap
    // by 120. Without a display nothing is made and ready() gives false.
    MappedWindows()
        : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        const Window root = DefaultRootWindow(display_);
        for (int i = 0; i < 30; ++i) {
            const Window w = XCreateSimpleWindow(display_, root, (i % 6) * 300 + (i / 6) * 20,
                (i / 6) * 200 + (i % 6) * 10, 420, 300, 1, 0, 0xffffff);
            for (int c = 0; c < 2; ++c)
                XMapWindow(
                    display_, XCreateSimpleWindow(display_, w, 20 + c * 200, 40, 160, 120, 0, 0, 0x808080));
            XMapWindow(display_, w);
        }
        // Until the server has handled the queued requests, the windows may be missing for the
        // other connections that the benchmarks open.
        XSync(display_, False);
    }
    ~MappedWindows()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    // A copy would close the same connection a second time.
    MappedWindows(const MappedWindows&) = delete;
    MappedWindows& operator=(const MappedWindows&) = delete;
    bool ready() const { return display_ != nullptr; }

private:
    Display* display_;
};

// On false the benchmark is already marked as skipped and its caller just returns. On true the
// caller has to take the backend out again with setBackend(nullptr).
bool useServerDesktop(benchmark::State& state)
{
    auto desktop = platform::desktop::X11Desktop::open({});
    if (!desktop) {
        state.SkipWithError("no display");
        return false;
    }
    platform::desktop::setBackend(std::move(desktop));
    return true;
}

void windowMapFromSnapshot(benchmark::State& state)
{
    if (!useServerDesktop(state))
        return;
    for (auto _ : state) {
        // The snapshot is taken inside the loop, so its cost counts towards the map.
        const auto map
            = platform::desktop::buildWindowMap(platform::desktop::WindowSnapshot::take(), 8, 1920, 1080);
        benchmark::DoNotOptimize(map.cells.data());
    }
    platform::desktop::setBackend(nullptr);
}

void windowMapPointByPoint(benchmark::State& state)
{
    if (!useServerDesktop(state))
        return;
    std::vector<platform::desktop::Hwnd> cells(240 * 135);
    for (auto _ : state) {
        // A cell is resolved at its upper left corner. The last one, row 134 and column 239, asks
        // for the point 1912, 1072 and is stored at 134 * 240 + 239 = 32 399.
        for (int r = 0; r < 135; ++r)
            for (int c = 0; c < 240; ++c)
                cells[r * 240 + c] = platform::desktop::WindowFromPoint({ c * 8, r * 8 });
        benchmark::DoNotOptimize(cells.data());
    }
    platform::desktop::setBackend(nullptr);
}

// The time per iteration of every benchmark (the median where repeated).
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // A repeated benchmark is filed by its median alone, and one without repetitions by
            // its single run. Mean, deviation and the separate repetitions are passed over, as
            // they would overwrite the entry of the same name.
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if ((median || (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) && r.iterations > 0)
                seconds[r.run_name.function_name]
                    = r.real_accumulated_time / static_cast<double>(r.iterations);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    const char* sizes[] = { "1920x1080", "3840x2160" };
    std::vector<std::string> lines;
    for (const char* size : sizes) {
        // Server and windows live for one pass of the loop. The windows are declared later and so
        // close their connection before the server object goes.
        PrivateServer server(std::string(size) + "x24");
        if (!server.ready()) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return 2;
        }
        // Otherwise the second size would run the benchmarks of the first again.
        benchmark::ClearRegisteredBenchmarks();
        const std::string s = size;
        // Every row copies a screen with windows on it, as a user's is.
        const MappedWindows windows;
        if (!windows.ready()) {
            std::fprintf(stderr, "the windows could not be made\n");
            return 2;
        }
        benchmark::RegisterBenchmark(("desktop_copy/" + s).c_str(), ourCopy)->UseRealTime();
        benchmark::RegisterBenchmark(("XShmGetImage/" + s).c_str(), shmGetImage)->UseRealTime();
        benchmark::RegisterBenchmark(("XGetImage/" + s).c_str(), plainXGetImage)->UseRealTime();
        // The time goes by in a child process, so the wall clock is measured; this process's own
        // CPU time would leave the child's work out.
        benchmark::RegisterBenchmark(("desktop_copy_root process/" + s).c_str(), driverRun)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
        benchmark::RegisterBenchmark(("xwd -root process/" + s).c_str(), xwdRun)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
        if (s == "1920x1080") {
            benchmark::RegisterBenchmark("window map from a snapshot", windowMapFromSnapshot)->UseRealTime();
            benchmark::RegisterBenchmark("window map point by point", windowMapPointByPoint)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly();
        }
        benchmark::RunSpecifiedBenchmarks(&reporter);
        auto& t = reporter.seconds;
        // The map keeps its entries from one size to the next, hence the test of the size. The
        // count is tested too because a filter on the command line can leave the benchmark out.
        if (s == "1920x1080" && t.count("window map point by point")) {
            char map[200];
            std::snprintf(map, sizeof map,
                "window map of 8-pixel cells, 30 windows: snapshot %.2f ms / point by point %.1f ms = %.4f",
                t["window map from a snapshot"] * 1e3, t["window map point by point"] * 1e3,
                t["window map from a snapshot"] / t["window map point by point"]);
            lines.push_back(map);
        }
        char line[300];
        std::snprintf(line, sizeof line,
            "%-10s copy %.2f ms / XShmGetImage %.2f ms = %.3f (XGetImage %.2f ms);  process %.1f ms / xwd "
            "%.1f "
            "ms = %.3f",
            size, t["desktop_copy/" + s] * 1e3, t["XShmGetImage/" + s] * 1e3,
            t["desktop_copy/" + s] / t["XShmGetImage/" + s], t["XGetImage/" + s] * 1e3,
            t["desktop_copy_root process/" + s] * 1e3, t["xwd -root process/" + s] * 1e3,
            t["desktop_copy_root process/" + s] / t["xwd -root process/" + s]);
        lines.push_back(line);
    }
    std::printf("\n");
    for (const std::string& l : lines)
        std::printf("%s\n", l.c_str());
    benchmark::Shutdown();
    return 0;
}
