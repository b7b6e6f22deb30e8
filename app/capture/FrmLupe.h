#pragma once

#include "app/capture/ModCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"

#include <optional>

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

    // Twips, as the skin's shape gives them.
    static constexpr double kWidth = 2235;
    static constexpr double kHeight = 2250;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    void Timer1_Timer();
    // The picture the selection shows under the pointer, 0 for none.
    platform::gdi::HDC source() const;

    CaptureState& state_;
    CapturePictures& pictures_;
    // The live screen, while loaded.
    std::optional<ModCapture::WindowDC> desktopDC_;
};
