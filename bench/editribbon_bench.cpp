// The editor ribbon built by MRibbonDraw into a fresh frame on the editor
// page, its update pass included, against plain Qt combo boxes on a widget
// of that page's size given the same entries as the ribbon's six lists.
// Compare the two as a ratio of one run; the aim is 2 at most.
#include "app/mainwindow/FrmCapsilo.h"
#include "bench/MainWindowHome.h"
#include "bench/RatioReporter.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Controls.h"
#include "platform/forms/PictureBox.h"
#include "platform/ribbon/CommandBarsFrame.h"
#include "platform/ribbon/RibbonBar.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ui/Application.h"
#include "tests/support/MainWindowParts.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The canvas sizes, line widths and styles, fonts and font sizes.
constexpr int32_t kLists[] = { 6058, 6057, 6026, 6054, 6029, 6034 };

// Loads the main window and copies the entries of its ribbon lists, so that the Qt side gets the
// same texts. A control that is not found still adds an empty list, which keeps lists as long as
// kLists and in the same order.
struct MainWindow : capsilo::test::MainWindowParts {
    MainWindow()
    {
        main.Load();
        for (int32_t id : kLists) {
            std::vector<std::string> items;
            if (platform::ribbon::RibbonControl* c = main.EditRibbonBar->Find(id))
                for (int32_t i = 0; i < c->ListCount(); ++i)
                    items.push_back(c->List(i));
            lists.push_back(std::move(items));
        }
    }
    ~MainWindow() { main.Unload(platform::forms::vbAppWindows); }
    std::vector<std::vector<std::string>> lists;
};
MainWindow* g_window = nullptr;

// Points main.RibbonEdit at a new frame for each iteration, lets MRibbonDraw fill it and sends the
// posted events within the time. Removing the frame is left out of it. The counter gives each
// frame a name of its own: BenchRibbon0, BenchRibbon1 and so on.
void BM_MRibbonDraw(benchmark::State& state)
{
    FrmCapsilo& main = g_window->main;
    platform::ribbon::CommandBarsFrame* original = main.RibbonEdit;
    int n = 0;
    for (auto _ : state) {
        const std::string name = "BenchRibbon" + std::to_string(n++);
        main.RibbonEdit = &dynamic_cast<platform::ribbon::CommandBarsFrame&>(
            main.Controls().Add("Bench.CommandBarsFrame", name, &main.Tab1(1)));
        main.MRibbonDraw();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        main.Controls().Remove(name);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    // The frames made here are gone, so the window gets its own ribbon back; otherwise the pointer
    // would lead to a removed control.
    main.RibbonEdit = original;
}
BENCHMARK(BM_MRibbonDraw)->Unit(benchmark::kMillisecond);

// Does the same round with plain widgets: build, fill, lay out, show and send the events, with the
// deletion outside the time.
void BM_QtComboBoxes(benchmark::State& state)
{
    FrmCapsilo& main = g_window->main;
    QWidget* page = main.Tab1(1).widget();
    for (auto _ : state) {
        auto* row = new QWidget(page);
        auto* layout = new QHBoxLayout(row);
        for (const auto& items : g_window->lists) {
            auto* box = new QComboBox(row);
            for (const std::string& item : items)
                box->addItem(QString::fromStdString(item));
            layout->addWidget(box);
        }
        row->resize(page->size());
        // A child added to a page that is already visible stays hidden until it is shown itself.
        row->show();
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        // Takes the layout and the combo boxes along, as they are children of the row.
        delete row;
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QtComboBoxes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes before the application and the window are made, so that neither starts out with the
    // user's home. The folder is removed at the end.
    const fs::path home = useOwnHome("capsilo-bench-editribbon");
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();
    // A frame made at run time, so that each run's goes again.
    platform::forms::registerControlClass(
        "Bench.CommandBarsFrame", [](const platform::forms::ControlPlace& place) {
            return std::make_unique<platform::ribbon::CommandBarsFrame>(place);
        });
    // Takes the library's own options out of argv; whatever it does not know ends the program with
    // status 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    {
        // The window is unloaded at the end of this block, before its home folder is removed.
        MainWindow window;
        g_window = &window;
        window.main.Show();
        window.main.ShowEditorView();
        // Printed so that a run with empty lists can be noticed: the combo boxes would then have
        // little to do and the ratio would say nothing.
        std::size_t entries = 0;
        for (const auto& items : window.lists)
            entries += items.size();
        std::printf("list entries: %zu\n", entries);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_window = nullptr;
    }
    reporter.printRatio("BM_MRibbonDraw", "BM_QtComboBoxes");
    std::fflush(stdout);
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
