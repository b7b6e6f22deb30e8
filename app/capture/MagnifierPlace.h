#pragma once

#include "app/capture/CaptureState.h"
#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class Form;
class PictureBox;
} // namespace platform::forms
class FrmLupe;
class FrmKoordinaten;

// Where the magnifier and the coordinate readout go beside the pointer, as
// both selection overlays place them. Positions are twips unless named
// pixels.

// Twips: the area the pair is kept inside, from the screen's origin.
struct ScreenExtent {
    int32_t ExtentWidth = 0;
    int32_t ExtentHeight = 0;
};

// Refreshes MonitorCount and MonitorList and gives the desktop extent.
ScreenExtent VirtualScreenExtent(CaptureState& state);

// The selection frame of the rectangle and ellipse overlay.
struct SelectionFrame {
    double Left = 0;
    double Top = 0;
};

// Placement 0 to 4 for the pointer (pixels); selectionShowing is true only
// while the rectangle overlay shows its frame.
int16_t ChooseMagnifierPlace(platform::desktop::POINT cursor, const ScreenExtent& extent,
    bool selectionShowing, const FrmLupe& lupe, const FrmKoordinaten& koordinaten);

// Moves the magnifier, then the readout. polygon: the polygon overlay's
// wider offsets. selection is read by placement 4 only.
void PlaceMagnifier(int16_t placement, platform::desktop::POINT cursor, bool polygon, FrmLupe& lupe,
    FrmKoordinaten& koordinaten, const SelectionFrame& selection = {});

// What the two companions share. Before its first load the form is a
// borderless, override-redirect, topmost window outside the task bar on
// white, of the size (twips) that its skin will give it.
void dressCompanion(platform::forms::Form& form, double width, double height);
// The box, hidden and borderless, takes the skin picture res/<file>. A
// missing file leaves the form without skin and without shape.
void loadSkin(platform::forms::Form& form, platform::forms::PictureBox& box, const std::string& file);
// Shapes and sizes the form after the box, its top-left colour transparent.
void shapeCompanion(platform::forms::Form& form, platform::forms::PictureBox& box);

namespace platform::forms {
class Form;
}

// A selection overlay's window: no border, no task bar entry, topmost,
// placed by its source, and above every window with the pointer and the
// keyboard its own, so that no other window takes a click or a key of the
// selection. Set before the overlay loads.
void DressOverlay(platform::forms::Form& overlay);

// Shows the readout, then the magnifier, owned by the overlay and above it.
void ShowCompanions(platform::forms::Form& overlay, FrmLupe& lupe, FrmKoordinaten& koordinaten);
// Puts the companions that show back above their overlay once it shows
// itself, the readout first, so that the disc lies in its opening.
void RaiseCompanions(FrmLupe& lupe, FrmKoordinaten& koordinaten);
