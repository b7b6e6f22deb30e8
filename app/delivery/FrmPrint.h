#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

#include <cstdint>

class rxbutton;
namespace platform::forms {
class ComboBox;
class Label;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// The print options window: whether the capture is fitted to the page (0)
// or to the page's width (1). Modeless; OK stores the choice, Cancel keeps
// the one before, and however it closes the waiting print goes on.
class FrmPrint : public platform::forms::Form {
public:
    explicit FrmPrint(FoundationState& foundation);

    // Shows the window, which writes its OK's choice into optionValue.
    void Open(int16_t& optionValue);
    // True from Open until the window closes.
    bool ShowPrinterOptions = false;

    platform::ribbon::CommandBars* Ribbon = nullptr;
    platform::forms::Label* LOptionen = nullptr;
    platform::forms::ComboBox* CoOptionen = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_Unload(int16_t& Cancel) override;

private:
    FoundationState& foundation_;
    int16_t* optionValue_ = nullptr;
};
