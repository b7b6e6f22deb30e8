// A dialog's load, show and unload on the offscreen platform: the PDF
// options with their frame, colours and language texts, against a form with
// the same controls and fields and none of the three, in the same run.
#include "RatioReporter.h"

#include "app/capture/CaptureRun.h"
#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/foundation/ModSkin.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/Store.h"
#include "platform/ui/Application.h"
#include "tests/support/RecordedMainWindowServices.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// DialogContext needs a CaptureRun, and these empty overrides let one be built whose capture calls
// do nothing.
class IdleRun : public CaptureRun {
public:
    explicit IdleRun(CaptureRunState& state)
        : CaptureRun(state)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override { }
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { }
    void SetMakroChanged(bool) override { }
    void Arrange_Makros() override { }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }
};

// The PDF options' controls with their design captions, filled from the
// profile the same way, as a plain form.
class BarePdfForm : public platform::forms::Form {
public:
    // Keeps a reference to the profile, which therefore has to outlive the form.
    explicit BarePdfForm(clsMakro& makro)
        : Form("BarePdfForm")
        , makro_(makro)
    {
        BorderStyle(platform::forms::vbFixedDialog);
        ClientSize(5280, 3420);
    }
    // The control pointers are null until createControls has run, and Form_Load uses three of them
    // without a test, so the controls have to exist before it is called.
    CkBx* ckOpenAcrobat = nullptr;
    platform::forms::Label* LOrientation = nullptr;
    platform::forms::ComboBox* coOrientation = nullptr;
    platform::forms::Label* LVerzeichnis = nullptr;
    platform::forms::TextBox* TPath = nullptr;
    rxbutton* btnPath = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

private:
    void createControls() override
    {
        using platform::forms::field;
        // Each row ties a control to the member that points to it, followed by left, top, width
        // and height. The right edges line up 240 units inside the client width of 5280: the check
        // box ends at 240 + 4800 = 5040 and the Cancel button at 3600 + 1440 = 5040. The table is
        // static, so repeated loads do not build it anew.
        static const platform::forms::ControlRow<BarePdfForm> rows[] = {
            { "ckOpenAcrobat", field<&BarePdfForm::ckOpenAcrobat>, "", 240, 720, 4800, 300, 0, "Aufnahme" },
            { "LOrientation", field<&BarePdfForm::LOrientation>, "", 240, 1170, 2400, 240, 0, "Format" },
            { "coOrientation", field<&BarePdfForm::coOrientation>, "", 240, 1410, 2400, 315 },
            { "LVerzeichnis", field<&BarePdfForm::LVerzeichnis>, "", 240, 1890, 4800, 240, 0, "Ordner:" },
            { "TPath", field<&BarePdfForm::TPath>, "", 240, 2130, 4320, 315 },
            { "btnPath", field<&BarePdfForm::btnPath>, "", 4680, 2115, 360, 345 },
            { "btnOK", field<&BarePdfForm::btnOK>, "", 2160, 2760, 1335, 420, 0, "OK" },
            { "btnCancel", field<&BarePdfForm::btnCancel>, "", 3600, 2760, 1440, 420, 0, "Abbrechen" },
        };
        platform::forms::makeControls(*this, rows);
    }
    void Form_Load() override
    {
        // Both entries go in before ListIndex picks one of them by the profile's orientation.
        coOrientation->AddItem("Hochformat");
        coOrientation->AddItem("Querformat");
        coOrientation->ListIndex(static_cast<int16_t>(makro_.PDFOrientation));
        // Only the value 1 ticks the box; any other PDFShow leaves it clear.
        ckOpenAcrobat->Value(makro_.PDFShow == 1 ? 1 : 0);
        TPath->Text(makro_.Folder);
    }

    clsMakro& makro_;
};

// The order of the members is their order of construction: makros takes foundation, run takes
// runState, and context takes references from those before it. Moving context up would hand it
// objects not yet built.
struct Dialogs {
    FoundationState foundation;
    MakroState makros { foundation };
    DialogsState dialogs;
    CaptureRunState runState;
    IdleRun run { runState };
    RecordedMainWindowServices main;
    DialogContext context { foundation, makros, dialogs, run, main };
};

// Benchmark functions receive nothing but their State, so main leaves the shared objects here
// while the benchmarks run.
Dialogs* g_dialogs = nullptr;

// Shows and unloads one form object over and over; its construction lies outside the timing. No
// event loop runs here, so objects given to deleteLater would pile up from one iteration to the
// next. Sending the DeferredDelete events frees them and counts that work in the time, for both
// forms alike.
template <class F> void cycle(benchmark::State& bench, F& form)
{
    for (auto _ : bench) {
        form.Show();
        form.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void BM_OptionsPDF(benchmark::State& bench)
{
    FrmOptionsPDF pdf { g_dialogs->context };
    cycle(bench, pdf);
}

void BM_BarePdfForm(benchmark::State& bench)
{
    // CurrentMakro is followed without a test, so Read_Makros has to have run before.
    BarePdfForm bare { *g_dialogs->makros.CurrentMakro };
    cycle(bench, bare);
}

} // namespace

BENCHMARK(BM_OptionsPDF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePdfForm)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // mkdtemp writes the name it chose over the X characters in place, so pattern holds the real
    // path from then on.
    std::string pattern = (fs::temp_directory_path() / "capsilo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 2;
    const fs::path folder = pattern;
    // Qt picks its platform when the application is made, so this has to be set before
    // ensureApplication. The final 1 replaces a value set by the user, as it does for the home and
    // data folders below.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", pattern.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    platform::registry::Store::instance().setPath(folder / "registry.db");
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    platform::ui::ensureApplication();
    {
        // The inner block ends the life of these objects before the store leaves its database and
        // the folder is removed.
        Dialogs dialogs;
        g_dialogs = &dialogs;
        dialogs.foundation.LanguageFile = "german.dll";
        dialogs.foundation.SkinStyle = ModSkin::SkinBlue;
        ModSkin::ApplySkin(dialogs.foundation.Skin, dialogs.foundation.SkinStyle);
        ModMakros::Read_Makros(dialogs.makros);
        // Set after the profiles are read, so that the reading cannot replace it.
        dialogs.makros.CurrentMakro->Folder = "/home/u/PDFs/";
        benchmark::Initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.printRatio("BM_OptionsPDF", "BM_BarePdfForm");
        benchmark::Shutdown();
        // The forms go while the state they refer to still exists.
        platform::forms::UnloadAllForms();
        g_dialogs = nullptr;
    }
    platform::registry::Store::instance().setPath({});
    std::error_code ec;
    // With the error code a failed removal does not throw, and the exit status stays 0.
    fs::remove_all(folder, ec);
    return 0;
}
