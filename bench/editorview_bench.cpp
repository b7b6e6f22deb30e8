// The editor page on the offscreen platform: the editor ribbon's update pass
// over every control, which shows the mirror, after the canvas reported a
// selection.
#include "OffscreenMainWindow.h"

#include "app/canvas/MorvDraw.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonControls.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Valid only inside the callback in main, which sets it before the benchmarks run and clears it
// after them.
capsilo::test::MainWindowParts* g_window = nullptr;

void BM_SelectionThenUpdatePass(benchmark::State& bench)
{
    FrmCapsilo& main = g_window->main;
    auto& canvas = dynamic_cast<MorvDraw&>(*main.Draw);
    canvas.NewProject();
    for (int i = 0; i < 2; ++i) {
        CanvasObject o;
        o.tObjectType = KindRectangle;
        // The rectangles lie side by side: the first spans 20 to 120, the second 220 to 320.
        o.tLeft = 20.f + 200 * i, o.tTop = 20, o.TWidth = 100, o.THeight = 80;
        canvas.AddObject(o);
    }
    platform::ribbon::RibbonControl* lineColour = main.RibbonEdit->findControl(6017);
    int32_t expected = 0;
    for (auto _ : bench) {
        // Selecting the objects and noting the colour the mirror should show are kept out of the
        // time; the update pass and the events it leaves are what is measured.
        bench.PauseTiming();
        canvas.SelectAllObjects();
        expected = main.ObjectMirror.BorderColor;
        bench.ResumeTiming();
        main.RibbonEdit->UpdateControls();
        QCoreApplication::processEvents();
    }
    // Checks the state left by the last pass, and also catches a ribbon without control 6017, for
    // which findControl gave null.
    if (!lineColour || lineColour->Color() != expected)
        bench.SkipWithError("the update pass did not show the mirror");
}

} // namespace

BENCHMARK(BM_SelectionThenUpdatePass)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // The window exists only during this call, so the benchmarks have to run inside it.
    return withOffscreenMainWindow([&](capsilo::test::MainWindowParts& window) {
        g_window = &window;
        window.main.ShowEditorView();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_window = nullptr;
    });
}
