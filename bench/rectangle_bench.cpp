// Pointer ticks of the rectangle overlay while a frame is dragged (the
// cross-hair, the frame, the companions and the repaint they cause), each
// against one full repaint of the frozen picture at the same size, on the
// in-memory desktop and Qt's offscreen platform. Report: tick_ms,
// full_repaint_ms and their ratio.
#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/profiles/clsMakro.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/Application.h"
#include "tests/app/capture/sources/IdleRun.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using Action = platform::forms::Control::MouseAction;

// Supplies the picture boxes the overlay's pictures point to. Both pointers are null until
// createControls() has run, so the bench calls Load() before it reads them.
class Boxes : public platform::forms::Form {
public:
    Boxes()
        : Form("Boxes")
    {
    }
    platform::forms::PictureBox* CapturedPic = nullptr;
    platform::forms::PictureBox* Other = nullptr;

protected:
    void createControls() override
    {
        CapturedPic = &add<platform::forms::PictureBox>("CapturedPic");
        CapturedPic->Visible(false);
        Other = &add<platform::forms::PictureBox>("Other");
        Other->Visible(false);
    }
};

// A frozen picture of w x h that is not uniform, made through a box.
platform::ole::Picture frozenPicture(platform::forms::PictureBox& box, int w, int h)
{
    // Line() is given pixels, while Width and Height take twips at 15 to the pixel: 1920 pixels
    // become 28800.
    box.ScaleMode(platform::forms::vbPixels);
    box.BorderStyle(0);
    box.AutoRedraw(true);
    box.Width(w * 15.0);
    box.Height(h * 15.0);
    // Filled bars of 8 rows start every 16 rows (0 to 7, 16 to 23), and the rows between keep the
    // background. The unsigned product wraps at 32 bits and the mask keeps 24 of them, so y = 16
    // gives 0x779B10.
    for (int y = 0; y < h; y += 16)
        box.Line(0, y, w - 1, y + 7, (y * 2654435761u) & 0xFFFFFF, platform::forms::LineBox::BF);
    return box.Image();
}

// Averages the elapsed time over count, so the repaint loop and the tick loop both yield
// milliseconds per run and can be divided by each other.
double msSince(Clock::time_point start, int count)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / count;
}

void BM_RectangleTick(benchmark::State& bench)
{
    const int w = static_cast<int>(bench.range(0)), h = static_cast<int>(bench.range(1));
    auto fake = std::make_unique<platform::desktop::FakeDesktop>();
    // The reference is taken before ownership moves to setBackend(), because the loop below still
    // has to set the pointer on this desktop.
    platform::desktop::FakeDesktop& desktop = *fake;
    platform::desktop::setBackend(std::move(fake));
    desktop.setMonitors({ platform::desktop::Monitor { "primary", { 0, 0, w, h }, { 0, 0, w, h }, true } });

    Boxes boxes;
    boxes.Load();
    CaptureState state;
    CapturePictures pictures { boxes.CapturedPic, boxes.Other, boxes.Other };
    capsilo::test::IdleRun run;
    clsMakro makro;
    makro.ShowLupe = 1;
    FrmLupe lupe(state, pictures);
    FrmKoordinaten koordinaten;
    FrmFullScreen overlay(state, pictures, run, makro, lupe, koordinaten);
    // The overlay's constructor takes pictures, so this back pointer can only be filled in
    // afterwards; it is set before Load().
    pictures.Overlay = &overlay;
    overlay.Load();
    // With both timers off, processEvents() cannot run their handlers, and the work measured comes
    // from the loop alone.
    overlay.tMousMove->Enabled(false);
    overlay.Timer1->Enabled(false);
    overlay.Move(0, 0, w * 15.0, h * 15.0);
    overlay.Picture1->Picture(frozenPicture(*boxes.Other, w, h));
    overlay.Show();
    // Handles the events left over from Show() before the baseline is timed.
    QCoreApplication::processEvents();

    constexpr int kRepaints = 20;
    auto start = Clock::now();
    // Painted at once, the whole box.
    for (int i = 0; i < kRepaints; ++i)
        overlay.Picture1->widget()->repaint();
    const double full = msSince(start, kRepaints);

    // The button goes down at (100, 100) and is not released, so each Move below continues one
    // drag.
    overlay.Picture1->widgetMouse(Action::Down, platform::forms::vbLeftButton, 0, 100, 100);
    int ticks = 0;
    start = Clock::now();
    for (auto _ : bench) {
        // The pointer stays right of and below the starting point, so the frame has an extent on
        // every tick. At 1920 x 1080, x could run from 101 to 1820 and y from 101 to 980; y wraps
        // first, and tick 880 lands on (981, 101).
        const int x = 101 + ticks % (w - 200), y = 101 + ticks % (h - 200);
        desktop.setPointer({ x, y });
        overlay.TrackCursor();
        overlay.Picture1->widgetMouse(Action::Move, platform::forms::vbLeftButton, 0, x, y);
        // Runs inside the timed loop so that repaints queued by the move count towards the tick.
        QCoreApplication::processEvents();
        ++ticks;
    }
    const double tick = msSince(start, ticks);
    bench.counters["tick_ms"] = tick;
    bench.counters["full_repaint_ms"] = full;
    bench.counters["ratio"] = tick / full;
    // The overlay goes first, since it was built on the pictures that refer to the boxes.
    overlay.Unload();
    boxes.Unload();
}

BENCHMARK(BM_RectangleTick)
    ->Args({ 1920, 1080 })
    ->Args({ 3840, 2160 })
    ->Iterations(1000)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads both variables while the application is created, so they are set before
    // ensureApplication(); the final 1 replaces a value from the caller's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    platform::ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
