#include "app/profiles/run/ModCaptureRun.h"

#include "app/imaging/KeyColor.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/CaptureRunHost.h"
#include "app/profiles/run/ModCaptureStages.h"
#include "app/profiles/run/ModOutput.h"
#include "app/writers/ModSaveFiles.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/PumpingWait.h"

#include <string>

namespace ModCaptureRun {

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kSourceWindow = 4;

// The window picker, then the window it picked.
void captureChosenWindow(CaptureRunHost& host)
{
    host.State.WindowSelection = kTrue;
    host.State.WindowSelectionCancelled = false;
    if (!host.ShowWindowPicker()) {
        host.State.WindowSelection = 0;
        return;
    }
    // Cut short by the program's end: nothing is picked.
    if (!platform::ui::DoEventsWhile([&host] { return host.State.WindowSelection != 0; })) {
        host.State.WindowSelection = 0;
        return;
    }
    platform::ui::DoEvents();
    // Escape on the picker is a cancel, not the window picked last time.
    if (host.State.WindowSelectionCancelled)
        return;
    platform::ui::SetFocus(host.State.WindowCapHWND);
    host.CapChosenWindow(host.State.WindowCapHWND);
}

void capture(CaptureRunHost& host, int16_t quelle)
{
    if (quelle == kSourceWindow && host.Options().SelectWindow == 1)
        captureChosenWindow(host);
    else
        host.CaptureSource(quelle);
}

} // namespace

void CaptureIt(CaptureRunHost& host)
{
    // Held also when a stage raises.
    const platform::ui::WaitGuard running(host.State.CaptureRunning);
    if (!running.entered())
        return;
    // Every value is read as its stage comes: a source's wait may change it.
    const clsMakro& makro = *host.Makros().CurrentMakro;
    const GlobalSettings& options = host.Options();
    platform::forms::PictureBox& buffer = host.Stages.CapturedPic();
    buffer.AutoRedraw(true);
    host.State.CaptureOK = 0;
    const std::string TargetFolder = options.UseGlobalFolder ? options.GlobalFolder : makro.Folder;
    ModOutput::MakeFolderWhenMissing(ModOutput::DayFolder(host));
    buffer.BackColor(KeyColor);
    buffer.Width(1);
    buffer.Height(1);
    if (makro.ShowTray == 1)
        host.View.RemoveTrayIcon();
    capture(host, makro.Quelle);
    // A selection that the program's end cut short is no capture.
    if (host.State.CaptureOK == 0 || platform::ui::ProgramEnding())
        return;
    if (options.PlaySound == 1)
        ModCaptureStages::PlayCaptureSound();
    ModCaptureStages::AddEdgeEffects(host.Stages, makro);
    ModCaptureStages::AddShadow(host.Stages, makro);
    buffer.BackColor(makro.CapBackColor);
    if (host.State.AddWatermark)
        ModCaptureStages::DrawWatermark(host.Stages);
    if (makro.GrayScale == 1)
        ModCaptureStages::AddGrayscale(host.Stages);
    std::string CaptureFileName = ModSaveFiles::CreateFilename(host.Writers());
    if (makro.AddCaption == 1)
        ModCaptureStages::AddCaptionStrip(host.Stages, makro, CaptureFileName);
    ModOutput::DeliverCapture(host, TargetFolder, CaptureFileName);
}

} // namespace ModCaptureRun
