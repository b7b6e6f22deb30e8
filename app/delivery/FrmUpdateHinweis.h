#pragma once

#include "app/delivery/UpdateNotice.h"
#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <cstdint>
#include <functional>

class rxbutton;
namespace platform::forms {
class Image;
class Label;
class Timer;
} // namespace platform::forms

// The toast that a newer version is there: it rises at the primary screen's
// bottom right, 50 twips each 10 ms, stays topmost for 10 s and sinks out
// again. OK opens the update window, Later only closes it.
class FrmUpdateHinweis : public platform::forms::Form, public UpdateNotice {
public:
    FrmUpdateHinweis(FoundationState& foundation, std::function<void()> showUpdate);

    // Loads it, places its left edge at the screen's width less its own, its
    // top at the screen's bottom, topmost, and shows it modeless.
    void ShowNotice() override;

    platform::forms::Label* LUpdateHinweis = nullptr;
    platform::forms::Image* ILogo = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnLater = nullptr;
    platform::forms::Timer* TLoad = nullptr;
    platform::forms::Timer* TWarten = nullptr;
    platform::forms::Timer* TAusblenden = nullptr;

    // Twips above the screen's bottom edge.
    int32_t Offset() const { return offset_; }

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void TLoad_Timer();
    void TWarten_Timer();
    void TAusblenden_Timer();
    // Topmost again (over docks raised meanwhile), neither moved nor sized.
    void stayOnTop();

    FoundationState& foundation_;
    std::function<void()> showUpdate_;
    int32_t offset_ = 0;
};
