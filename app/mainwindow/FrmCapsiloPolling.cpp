/*
 * Feeds the drag-out and the colour pipette from two timers and from the drag panel's mouse event.
 * connectDragOut must run once the timers and DragPanel exist, as it uses them untested; from then
 * on the handlers work on the one DragOut.State.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/profiles/MakroState.h"
#include "app/profiles/run/ModPipette.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "platform/ui/DoEvents.h"

namespace {

constexpr platform::ole::DISPID kPreviewMouseDown = 3;

} // namespace

void FrmCapsilo::connectDragOut()
{
    tMousePos->TimerEvent = [this] { tMousePos_Timer(); };
    tmrKeyBoard->TimerEvent = [this] { tmrKeyBoard_Timer(); };
    // The polling ticks act on the pointer, the buttons and the windows
    // under them alone, so an idle desktop lets them rest.
    for (platform::forms::Timer* polling : { tMousePos, tmrKeyBoard, tmrHandle })
        polling->RestWhileDesktopIdle(true);
    Output.ReportBoardCreation(DragOut.State.DragActionboard);
    dragPanelEvents_ = platform::ole::EventConnection(
        DragPanel->object(), [this](platform::ole::DISPID event, std::vector<platform::core::Variant>& args) {
            // Other events, and a press that brings no arguments, are ignored, so args[0] is there
            // to read.
            if (event == kPreviewMouseDown && !args.empty())
                ModDragOut::DragPanel_MouseDown(DragOut, DragOut.State, platform::core::CInt(args[0]));
        });
}

void FrmCapsilo::tMousePos_Timer()
{
    platform::core::resumeNext([this] { ModDragOut::tMousePos_Timer(DragOut, DragOut.State); });
}

void FrmCapsilo::tmrKeyBoard_Timer()
{
    platform::core::resumeNext([this] {
        // Waiting messages are handled first, so a button release that ends the pipette has
        // already cleared PipetteActive when the next line reads it.
        platform::ui::DoEvents();
        // A false result ends the tick before the drag-out's step.
        if (!ModPipette::PipetteStep(main_.PipetteActive, *PicColor, *makros_.CurrentMakro, LastPipettePos))
            return;
        ModDragOut::DragStateStep(DragOut, DragOut.State);
    });
}
