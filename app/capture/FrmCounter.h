#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <cstdint>

namespace platform::forms {
class Label;
class Timer;
} // namespace platform::forms
class CaptureRun;
class clsMakro;

// The countdown before a capture: a small translucent window in the
// bottom-right corner of the primary screen counts the current profile's
// delay down second by second, then closes and starts the capture.
class FrmCounter : public platform::forms::Form {
public:
    FrmCounter(CaptureRun& run, const clsMakro& currentMakro, FoundationState& foundation);

    platform::forms::Label* LCounter = nullptr;
    platform::forms::Timer* Timer1 = nullptr;

    // Restarts the countdown from the current profile's delay; the argument
    // is not used.
    void Set_Counter(int16_t unused);
    // Seconds left.
    int16_t Count() const { return count_; }

    // Twips.
    static constexpr double kClientWidth = 2625;
    static constexpr double kClientHeight = 1860;
    static constexpr uint8_t kAlpha = 130;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;

private:
    void Timer1_Timer();
    // Its frame in the primary screen's bottom-right corner, above a task
    // bar along the bottom edge, around the design's client area.
    void placeInCorner();
    void showCount();

    CaptureRun& run_;
    const clsMakro& currentMakro_;
    FoundationState& foundation_;
    int16_t count_ = 0;
};
