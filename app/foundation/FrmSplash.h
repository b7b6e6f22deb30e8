#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

namespace platform::forms {
class Image;
class Label;
class PictureBox;
class Timer;
} // namespace platform::forms

// The splash window: shown at start-up; its one-shot timer shows the main
// window (or leaves it hidden in the tray) and ends the splash.
class FrmSplash : public platform::forms::Form {
public:
    // The main window is loaded, shown or hidden by the timer.
    FrmSplash(FoundationState& state, platform::forms::Form& mainWindow);

    platform::forms::PictureBox* PicLS = nullptr;
    platform::forms::Image* ILogo = nullptr;
    platform::forms::Label* LVersion = nullptr;
    platform::forms::Label* LNotice = nullptr;
    platform::forms::Timer* Timer = nullptr;

    // The delay of the timer in milliseconds, unless the environment
    // variable sets another (tests that do not watch the splash).
    static constexpr int32_t kTimerInterval = 2500;
    static constexpr const char* kDelayVariable = "CAPSILO_SPLASH_MS";

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void Timer_Timer();

    FoundationState& state_;
    platform::forms::Form& mainWindow_;
};
