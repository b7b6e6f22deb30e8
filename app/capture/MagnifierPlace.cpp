/*
 * Places the magnifier and the coordinate readout beside the pointer and gives the selection
 * overlays and their companions their window properties. ChooseMagnifierPlace turns the pointer
 * and the extent from VirtualScreenExtent into a placement number, and PlaceMagnifier turns that
 * number into positions, so the numbers 0 to 4 must mean the same in both. For a companion,
 * loadSkin has to run before shapeCompanion, which takes the shape from the picture in the box.
 * Pointer positions arrive in pixels and are converted to twips before any comparison or move.
 */
#include "app/capture/MagnifierPlace.h"

#include "app/capture/FrmKoordinaten.h"
#include "app/capture/FrmLupe.h"
#include "app/capture/ModMonitore.h"
#include "app/foundation/ModSkinWindow.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"

using platform::desktop::POINT;
using platform::forms::Screen;

namespace {

// A half goes to the even neighbour: 1234.5 gives 1234 and 1235.5 gives 1236.
int32_t wholeTwips(double twips)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(twips));
}

// Twips between the pointer and the pair. The polygon overlay keeps the pair
// 200 twips further away horizontally, clear of its own cross-hair.
struct PlaceOffsets {
    double lupe;
    double koordinaten;
};
constexpr PlaceOffsets kNearOffsets { 330, 250 };
constexpr PlaceOffsets kPolygonOffsets { 530, 450 };

} // namespace

ScreenExtent VirtualScreenExtent(CaptureState& state)
{
    // Must come before the test of MonitorCount, which this call refreshes. At 15 twips per pixel
    // an extent of 1920 by 1080 pixels becomes 28800 by 16200 twips.
    const platform::desktop::RECT extent = ModMonitore::GetDesktopExtent(state);
    // The extent lists the monitors only when there are several.
    if (state.MonitorCount <= 1)
        ModMonitore::GetMonitors(state.MonitorList);
    return { wholeTwips(extent.right * Screen().TwipsPerPixelX()),
        wholeTwips(extent.bottom * Screen().TwipsPerPixelY()) };
}

int16_t ChooseMagnifierPlace(POINT cursor, const ScreenExtent& extent, bool selectionShowing,
    const FrmLupe& lupe, const FrmKoordinaten& koordinaten)
{
    const double x = cursor.x * Screen().TwipsPerPixelX();
    const double y = cursor.y * Screen().TwipsPerPixelY();
    // Left is measured with the magnifier's width, the other three sides with the readout's size.
    // At 15 twips per pixel and a magnifier 3000 wide, there is no room left up to pixel 222,
    // since 3330 - 3000 - 330 is 0.
    const bool noRoomLeft = x - lupe.Width() - 330 <= 0;
    const bool noRoomAbove = y - koordinaten.Height() - 50 <= 0;
    const bool noRoomBelow = y + koordinaten.Height() >= extent.ExtentHeight;
    const bool noRoomRight = x + koordinaten.Width() >= extent.ExtentWidth;

    // Later conditions win over earlier ones: a corner over its edges, the
    // right edge over the bottom one.
    if (noRoomRight && noRoomAbove)
        return 0;
    if (noRoomLeft && noRoomBelow)
        return 2;
    if (noRoomLeft && noRoomAbove)
        return 3;
    if (noRoomRight)
        return selectionShowing ? 4 : 1;
    if (noRoomBelow)
        return 2;
    if (noRoomAbove)
        return 0;
    if (noRoomLeft)
        return 3;
    return 0;
}

void PlaceMagnifier(int16_t placement, POINT cursor, bool polygon, FrmLupe& lupe, FrmKoordinaten& koordinaten,
    const SelectionFrame& selection)
{
    const double x = cursor.x * Screen().TwipsPerPixelX();
    const double y = cursor.y * Screen().TwipsPerPixelY();
    const PlaceOffsets d = polygon ? kPolygonOffsets : kNearOffsets;
    const double lw = lupe.Width();
    const double lh = lupe.Height();
    const double kw = koordinaten.Width();
    const double kh = koordinaten.Height();

    struct Place {
        double lupeLeft, lupeTop, koordinatenLeft, koordinatenTop;
    };
    // Example for placement 0 with near offsets: pointer pixel (1000, 500) at 15 twips is (15000,
    // 7500). A magnifier 3000 wide goes to (11670, 7870) and a readout 2500 wide to (12250, 7550),
    // so their right edges end 330 and 250 twips left of the pointer.
    Place place {};
    switch (placement) {
    case 0: // below left of the pointer
        place = { x - lw - d.lupe, y + 370, x - kw - d.koordinaten, y + 50 };
        break;
    case 1: // above left
        place = { x - lw - d.lupe, y - lh - 470, x - kw - d.koordinaten, y - kh - 50 };
        break;
    case 2: // above right
        place = { x + d.lupe, y - lh - 470, x + d.koordinaten, y - kh - 50 };
        break;
    case 3: // below right
        place = { x + d.lupe, y + 370, x + d.koordinaten, y + 50 };
        break;
    case 4: // above left of the selection, which grows away from the pair
        place
            = { selection.Left - lw - 70, selection.Top - lh - 450, selection.Left - kw, selection.Top - kh };
        break;
    // An unknown placement moves neither window.
    default:
        return;
    }
    lupe.Move(place.lupeLeft, place.lupeTop);
    koordinaten.Move(place.koordinatenLeft, place.koordinatenTop);
}

void dressCompanion(platform::forms::Form& form, double width, double height)
{
    using namespace platform::forms;
    form.BorderStyle(vbBSNone);
    form.ShowInTaskbar(false);
    form.BackColor(0xFFFFFF);
    form.TopMost(true);
    // Placed and raised by the overlay, which keeps the input: a click on
    // a companion is the overlay's.
    form.OverrideRedirect(true);
    form.PassesInput(true);
    form.Width(width);
    form.Height(height);
}

void loadSkin(platform::forms::Form& form, platform::forms::PictureBox& box, const std::string& file)
{
    box.Visible(false);
    box.BorderStyle(0);
    box.AutoSize(true);
    // Both assignments share one guarded block, so a failed load skips both and the box and the
    // form do not end up with different skins. AutoSize is on by then, so the hidden box takes the
    // size of the picture.
    platform::core::resumeNext([&] {
        const platform::ole::Picture skin
            = platform::forms::LoadPicture(platform::core::programFolder() + "/res/" + file);
        box.Picture(skin);
        form.Picture(skin);
    });
}

void shapeCompanion(platform::forms::Form& form, platform::forms::PictureBox& box)
{
    // An empty box is an ordinary case, because loadSkin drops load errors; the form then keeps
    // the size given by dressCompanion.
    if (!platform::ole::hasPicture(box.Picture()))
        return;
    int32_t transparent = 0;
    ShapeWindowFromPicture(form, box, transparent);
}

void DressOverlay(platform::forms::Form& overlay)
{
    using namespace platform::forms;
    overlay.BorderStyle(vbBSNone);
    overlay.ControlBox(false);
    overlay.ShowInTaskbar(false);
    // Manual start-up keeps the position the caller sets instead of centring the window.
    overlay.StartUpPosition(vbStartUpManual);
    overlay.TopMost(true);
    overlay.OverrideRedirect(true);
    overlay.GrabsInput(true);
}

void ShowCompanions(platform::forms::Form& overlay, FrmLupe& lupe, FrmKoordinaten& koordinaten)
{
    // Modeless, so the call returns and the selection can go on in the overlay.
    koordinaten.Show(platform::forms::vbModeless, &overlay);
    koordinaten.TopMost(true);
    lupe.Show(platform::forms::vbModeless, &overlay);
    lupe.TopMost(true);
}

void RaiseCompanions(FrmLupe& lupe, FrmKoordinaten& koordinaten)
{
    // The magnifier stands last because the window raised last lies on top; swapping the two would
    // put the readout over it.
    for (platform::forms::Form* companion :
        { static_cast<platform::forms::Form*>(&koordinaten), static_cast<platform::forms::Form*>(&lupe) })
        if (companion->Loaded())
            companion->TopMost(true);
}
