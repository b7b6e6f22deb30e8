#pragma once

#include "platform/forms/Form.h"

namespace platform::forms {
class PictureBox;
}

// The hidden window that holds shared pictures: its picture box DCPic gives
// the screen copies their reference device context, and picture boxes are
// added to it and removed by name.
class FrmPics : public platform::forms::Form {
public:
    FrmPics();
    platform::forms::PictureBox* DCPic = nullptr;

protected:
    void createControls() override;
};
