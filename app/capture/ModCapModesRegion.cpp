#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/FrmRegion.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/ModCapMouse.h"
#include "app/capture/ModMonitore.h"
#include "app/capture/SelectionWindows.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/ui/Application.h"

using namespace platform::desktop;

namespace ModCapModes {

namespace {

// The freehand and the polygon source, which differ only in their flag.
// Whatever ends the source, a failure included, unloads the overlay and
// leaves the flag False, so that no later selection or magnifier sees it set.
void regionSource(CaptureSources& sources, bool CaptureState::*flag)
{
    if (!sources.selection)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    CaptureState& state = sources.state;
    FrmRegion& region = sources.selection->Region;
    struct Closing {
        CaptureState& state;
        bool CaptureState::*flag;
        FrmRegion& region;
        ~Closing()
        {
            platform::core::resumeNext([this] { region.Unload(); });
            state.*flag = false;
        }
    } closing { state, flag, region };

    const RECT extent = ModMonitore::GetDesktopExtent(state);
    state.*flag = true;
    platform::ole::Picture frozen = FreezeDesktop(sources);
    region.Load();
    region.Move(0, 0);
    const double tppx = platform::forms::Screen().TwipsPerPixelX();
    const double tppy = platform::forms::Screen().TwipsPerPixelY();
    region.Move(0, 0, extent.right * tppx, extent.bottom * tppy);
    if (state.MonitorCount > 1)
        region.Picture1->AutoRedraw(true);
    region.Picture1->Picture(frozen);
    if (state.MonitorCount > 1)
        region.Move(0, 0);
    region.Show();
    region.TopMost(true);
    // The companions were shown with the overlay's load; raising the overlay
    // must not bury them, as owned windows stay above their owner.
    RaiseCompanions(sources.selection->Lupe, sources.selection->Koordinaten);
    if (sources.CurrentMakro.CapMouse == 1)
        ModCapMouse::CapMouse(state, sources.CurrentMakro.Quelle, *region.Picture1, GetDesktopWindow());
    platform::ui::DoEventsWhile([&] { return state.*flag; });
    region.Unload();
    if (!platform::ole::hasPicture(loaded(sources.pictures.CapturedPic).Picture()))
        return;
    sources.run.State.CaptureOK = -1;
}

} // namespace

void CapFreehand(CaptureSources& sources)
{
    regionSource(sources, &CaptureState::FreehandSelectionActive);
}

void CapPolygon(CaptureSources& sources)
{
    regionSource(sources, &CaptureState::PolygonSelectionActive);
}

} // namespace ModCapModes
