// The tail of a capture run on a 1920x1080 capture, from the source's
// picture to the archive copy (drop shadow, caption strip, preview, JPEG
// file, archive), as the main window runs it, against the same routines
// called one after the other on the same buffer. Compare the two as a
// ratio; the aim is 1.3 at most.
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/run/ModCaptureRun.h"
#include "app/profiles/run/ModCaptureStages.h"
#include "app/profiles/run/ModOutput.h"
#include "app/writers/ModSaveFiles.h"
#include "bench/MainWindowHome.h"
#include "bench/RatioReporter.h"
#include "bench/WindowCapturePicture.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Application.h"
#include "tests/support/MainWindowParts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The main window with the first-run profiles, its current one set to a
// shadow, a caption and a JPEG file, and a source that hands over the picture.
struct MainWindow : capsilo::test::MainWindowParts {
    MainWindow()
    {
        window.Load();
        clsMakro& makro = *makros.CurrentMakro;
        makro.ToEditor = makro.ToClipboard = makro.ShowTray = makro.ShowWindow = 0;
        makro.OpenExplorer = makro.EffectInUse = makro.GrayScale = 0;
        makro.FileNameWithNumber = 1;
        makro.FileNameWithDate = 0;
        makro.ToFile = 1;
        makro.FileFormat = 0;
        makro.FileQuality = 85;
        makro.DropShadow = 1;
        makro.AddCaption = 1;
        makro.AddFileName = makro.AddDate = makro.AddTime = 1;
        makro.Quelle = 7;
        makro.Folder = folder + "/";
        settings.PlaySound = 0;
        window.Sources.ByQuelle[7] = [this] {
            window.CapturedPic->Picture(picture);
            window.State.CaptureOK = -1;
        };
    }
    ~MainWindow() { window.Unload(); }

    // The files of the last capture go: each run writes a new file, as a
    // user's runs do, into folders that do not fill up.
    void clear()
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::remove_all(settings.SettingsDataFolder + "/AllCaptures");
        fs::create_directories(settings.SettingsDataFolder + "/AllCaptures");
    }

    GlobalSettings& settings = mainState.Settings;
    FrmCapsilo& window = main;
    std::string folder = fs::temp_directory_path() / "capsilo-bench-captures";
    ole::Picture picture = windowCapturePicture(1920, 1080);
};

// Made in main, once the application exists, and gone before it ends.
MainWindow* g_window = nullptr;

MainWindow& mainWindow()
{
    return *g_window;
}

void BM_RunTail(benchmark::State& state)
{
    MainWindow& w = mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        w.clear();
        state.ResumeTiming();
        ModCaptureRun::CaptureIt(w.window.Output.Run);
    }
}
BENCHMARK(BM_RunTail)->Unit(benchmark::kMillisecond)->Iterations(8);

// The same stages and files, with nothing of the run around them.
void BM_RoutinesAlone(benchmark::State& state)
{
    MainWindow& w = mainWindow();
    CaptureRunHost& host = w.window.Output.Run;
    const clsMakro& makro = *w.makros.CurrentMakro;
    forms::PictureBox& buffer = *w.window.CapturedPic;
    for (auto _ : state) {
        state.PauseTiming();
        w.clear();
        buffer.BackColor(0xFF00FF);
        buffer.Width(15);
        buffer.Height(15);
        state.ResumeTiming();
        buffer.Picture(w.picture);
        ModCaptureStages::AddShadow(host.Stages, makro);
        buffer.BackColor(makro.CapBackColor);
        std::string name = ModSaveFiles::CreateFilename(host.Writers());
        ModCaptureStages::AddCaptionStrip(host.Stages, makro, name);
        host.View.ShowLastCapture(host.CapturedPicture());
        std::string path = w.folder + "/" + name;
        ModSaveFiles::SaveJPG(host.Writers(), path, makro.FileQuality, false);
        const std::string archive = ModOutput::DayFolder(host);
        ModOutput::MakeFolderWhenMissing(archive);
        fs::copy_file(path, archive + "/" + name + ".jpg");
    }
}
BENCHMARK(BM_RoutinesAlone)->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace

int main(int argc, char** argv)
{
    const fs::path home = useOwnHome("capsilo-bench-home");
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    {
        MainWindow window;
        g_window = &window;
        // The first run's one-time work (the encoder's tables, the
        // preview's first picture) is neither side's.
        window.clear();
        ModCaptureRun::CaptureIt(window.window.Output.Run);
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_window = nullptr;
    }
    reporter.printRatio("BM_RunTail/iterations:8", "BM_RoutinesAlone/iterations:8");
    std::fflush(stdout);
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
