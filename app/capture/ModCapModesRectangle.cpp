#include "app/capture/FrmFullScreen.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/ModCapMouse.h"
#include "app/capture/ModMonitore.h"
#include "app/capture/SelectionWindows.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ui/Application.h"

using platform::forms::PictureBox;

namespace ModCapModes {

namespace {

// The rectangle and ellipse selection: freeze, show the overlay over the
// desktop extent, wait until it closes, judge the buffer.
void frozenSelection(CaptureSources& sources, int16_t fullMode)
{
    if (!sources.selection)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    FrmFullScreen& overlay = sources.selection->FullScreen;
    CaptureState& state = sources.state;
    const platform::desktop::RECT extent = ModMonitore::GetDesktopExtent(state);
    platform::ole::Picture frozen = FreezeDesktop(sources);

    overlay.FullMode = fullMode;
    state.FrozenSelectionActive = true;
    try {
        overlay.Load();
        const platform::forms::ScreenObject& screen = platform::forms::Screen();
        overlay.Move(0, 0, extent.right * screen.TwipsPerPixelX(), extent.bottom * screen.TwipsPerPixelY());
        PictureBox& picture1 = *overlay.Picture1;
        const bool severalMonitors = state.MonitorCount > 1;
        if (severalMonitors)
            picture1.AutoRedraw(true);
        picture1.Picture(frozen);
        if (severalMonitors)
            overlay.Move(0, 0);
        if (sources.CurrentMakro.CapMouse == 1)
            ModCapMouse::CapMouse(
                state, sources.CurrentMakro.Quelle, picture1, platform::desktop::GetDesktopWindow());
        overlay.Show();
        if (sources.CurrentMakro.ShowLupe == 1) {
            sources.selection->Lupe.Show(platform::forms::vbModeless, &overlay);
            // The readout was shown with the overlay's load, below it.
            RaiseCompanions(sources.selection->Lupe, sources.selection->Koordinaten);
        }
    } catch (...) {
        // No overlay may stay open, nor the flag set, behind a failure that
        // goes on to the capture run.
        overlay.Unload();
        state.FrozenSelectionActive = false;
        throw;
    }

    platform::core::resumeNext([&] {
        platform::ui::DoEventsWhile([&] { return state.FrozenSelectionActive; });
        // Only this overlay's close ends the wait; without an event loop
        // there is none to wait for.
        if (overlay.Loaded())
            overlay.Unload();
        state.FrozenSelectionActive = false;
        const PictureBox* buffer = sources.pictures.CapturedPic;
        if (!buffer || !platform::ole::hasPicture(buffer->Picture()))
            return;
        sources.run.State.CaptureOK = -1;
        frozen = nullptr;
    });
}

} // namespace

void CapRectangle(CaptureSources& sources)
{
    frozenSelection(sources, 0);
}

void CapEllipse(CaptureSources& sources)
{
    frozenSelection(sources, 1);
}

} // namespace ModCapModes
