#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/ImageList.h"

namespace platform::forms {
class PictureBox;
}

// The hidden window that holds shared pictures: its picture box DCPic gives
// the screen copies their reference device context, and picture boxes are
// added to it and removed by name. Its load fills the program's icons from
// <program folder>/res/icons/: the image arrays by capture source (ICap48,
// ICap32: 0 .. 14) and by output target code (IZiel 16 pixels, IZiel3232
// 32 pixels: 0 .. 12, element 0 without a picture), the changed marker, the
// pipette cursor and the command image list. An icon file that cannot be read
// leaves its element without a picture; the image list then ends before it,
// so that no item number names another item's picture.
class FrmPics : public platform::forms::Form {
public:
    FrmPics();
    platform::forms::PictureBox* DCPic = nullptr;

    platform::forms::ControlArray<platform::forms::Image> ICap48 { Controls(), "ICap48" };
    platform::forms::ControlArray<platform::forms::Image> ICap32 { Controls(), "ICap32" };
    platform::forms::ControlArray<platform::forms::Image> IZiel { Controls(), "IZiel" };
    platform::forms::ControlArray<platform::forms::Image> IZiel3232 { Controls(), "IZiel3232" };
    // 16 x 16, for a profile button's fourth icon slot.
    platform::forms::Image* IChanged = nullptr;
    // 32 x 32; the pipette's tip is the top-left pixel, the hot spot of a
    // picture used as a custom mouse pointer.
    platform::forms::Image* IPipette = nullptr;
    // 41 icons of 32 x 32, items counted from 1.
    platform::forms::ImageList IconList { 32, 32 };

protected:
    void createControls() override;
};
