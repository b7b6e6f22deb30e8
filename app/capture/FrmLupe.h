#pragma once

#include "platform/forms/Form.h"

namespace platform::forms {
class PictureBox;
class Timer;
} // namespace platform::forms
struct CaptureState;
struct CapturePictures;

// The magnifier: a round window beside the pointer that shows the screen
// around it enlarged twice, with a green cross at its centre.
class FrmLupe : public platform::forms::Form {
public:
    FrmLupe(CaptureState& state, CapturePictures& pictures);

    platform::forms::PictureBox* PicSkin = nullptr;
    platform::forms::Timer* Timer1 = nullptr;

private:
    CaptureState& state_;
    CapturePictures& pictures_;
};
