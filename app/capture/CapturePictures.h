#pragma once

#include "platform/core/VbError.h"

namespace platform::forms {
class Form;
class PictureBox;
} // namespace platform::forms
class FrozenOverlay;

// The picture boxes of the main window and of FrmPics that the screen copies
// draw into, as references to the windows' own members: a box that its
// window makes when it loads is seen from then on.
struct CapturePictures {
    platform::forms::PictureBox*& CapturedPic;
    platform::forms::PictureBox*& tmpPicBox;
    platform::forms::PictureBox*& DCPic;
    // The rectangle and ellipse overlay, and the freehand and polygon
    // overlay; none until they exist.
    FrozenOverlay* Overlay = nullptr;
    FrozenOverlay* RegionOverlay = nullptr;
    // The hidden form that scratch boxes are added to; none until it exists.
    platform::forms::Form* FrmPics = nullptr;
};

// The box, or error 91 while its window is not loaded.
inline platform::forms::PictureBox& loaded(platform::forms::PictureBox* box)
{
    if (!box)
        platform::core::raise(platform::core::vbErrObjectNotSet);
    return *box;
}
