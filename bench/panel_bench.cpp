// The main window's profile panel on the offscreen platform: rebuilding and
// laying out the buttons of 10 and of 200 profiles, and the layout pass on
// its own, against loading the same profiles from the registry (which makes
// their buttons too).
#include "OffscreenMainWindow.h"
#include "RatioReporter.h"

#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/ModMakros.h"
#include "platform/forms/PictureBox.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using Window = capsilo::test::MainWindowParts;

// main lends the window to the benchmarks through this pointer, which is valid only inside the
// callback of withOffscreenMainWindow. Every benchmark first calls storeProfiles, outside its
// timed loop, to replace the window's profiles with a known set. The timed calls then work on that
// shared window, so each run starts from the state storeProfiles leaves and not from that of the
// run before.
Window* g_window = nullptr;

// n profiles in two groups, stored, loaded and laid out in the design's frame.
void storeProfiles(long n)
{
    MakroState& makros = g_window->makros;
    makros.GroupCollection = {};
    makros.MakroCollection = {};
    for (const char* guid : { "{G1}", "{G2}" }) {
        auto group = std::make_shared<clsGroup>();
        group->GroupGuid = guid;
        group->GroupName = guid;
        makros.GroupCollection.Add(group);
    }
    // Even numbers go to {G2} and odd ones to {G1}, so 10 profiles make 5 in each group. Quelle
    // cycles through 0 to 11: profile 13 gets 1.
    for (long i = 0; i < n; ++i) {
        auto makro = std::make_shared<clsMakro>();
        makro->Index = "{PROFILE-" + std::to_string(i) + "}";
        makro->MakroName = "Profil " + std::to_string(i);
        makro->GroupIndex = i % 2 ? "{G1}" : "{G2}";
        makro->GroupName = makro->GroupIndex;
        makro->Quelle = static_cast<int16_t>(i % 12);
        makro->ToFile = 1;
        makros.MakroCollection.Add(makro);
    }
    ModMakros::SaveGroups(makros);
    ModMakros::SaveAllMakros(makros);
    // Loads what was just saved, so the buttons exist before BM_Arrange times the layout alone.
    ModMakros::LoadMakros(makros);
    g_window->main.Frame_Makros->Move(0, 0, 9090, 4515);
}

void BM_LoadMakros(benchmark::State& bench)
{
    storeProfiles(bench.range(0));
    for (auto _ : bench)
        ModMakros::LoadMakros(g_window->makros);
    // Counts profiles, not passes: 50 passes over 200 profiles are 10000 items, which makes the
    // rates of both sizes comparable.
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_RedrawAndArrange(benchmark::State& bench)
{
    storeProfiles(bench.range(0));
    for (auto _ : bench) {
        g_window->main.Redraw_Makro_Buttons();
        g_window->main.Arrange_Makros();
    }
    // Checked after the timing, so that a rebuild whose highest button index differs from the
    // number of profiles is reported as an error instead of a time.
    if (g_window->main.MButton.UBound() != bench.range(0))
        bench.SkipWithError("buttons missing");
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_Arrange(benchmark::State& bench)
{
    storeProfiles(bench.range(0));
    for (auto _ : bench)
        g_window->main.Arrange_Makros();
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

} // namespace

// Each Arg is appended to the name, as in BM_LoadMakros/10; main builds the same names for its
// ratios.
BENCHMARK(BM_LoadMakros)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAndArrange)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Arrange)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return withOffscreenMainWindow([&](Window& window) {
        g_window = &window;
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        for (const char* n : { "10", "200" })
            reporter.printRatio(std::string("BM_RedrawAndArrange/") + n, std::string("BM_LoadMakros/") + n);
        benchmark::Shutdown();
        g_window = nullptr;
    });
}
