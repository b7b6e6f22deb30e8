#include "app/capture/FrmMCBM.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/SelectionWindows.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/Application.h"

namespace ModCapModes {

void CapMultiObject(CaptureSources& sources)
{
    if (!sources.selection || !sources.selection->MCBM)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    FrmMCBM& overlay = *sources.selection->MCBM;
    CaptureState& state = sources.state;
    state.FrozenSelectionCancelled = false;
    try {
        overlay.Move(0, 0);
        overlay.Show();
    } catch (...) {
        overlay.Unload();
        throw;
    }
    state.FrozenSelectionActive = true;
    platform::ui::DoEventsWhile([&] { return state.FrozenSelectionActive && !EscapeHeld(); });
    // Still open: Escape is held, or there is no event loop to wait in.
    if (state.FrozenSelectionActive)
        state.FrozenSelectionCancelled = true;
    if (overlay.Loaded())
        overlay.Unload();
    state.FrozenSelectionActive = false;
    if (state.FrozenSelectionCancelled)
        return;
    platform::forms::PictureBox& canvas = loaded(sources.pictures.CapturedPic);
    canvas.Picture(canvas.Image());
    // A finish before any paste leaves an empty canvas: nothing was captured.
    if (platform::ole::hasPicture(canvas.Picture()))
        sources.run.State.CaptureOK = -1;
}

} // namespace ModCapModes
