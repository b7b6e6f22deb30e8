#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

namespace platform::forms {
class ComboBox;
class FileListBox;
class Label;
} // namespace platform::forms
class rxbutton;

// The language chooser of the first start: it lists the language files and
// stores the chosen one in the settings however it is closed.
class FrmSelectLanguage : public platform::forms::Form {
public:
    explicit FrmSelectLanguage(FoundationState& state);

    platform::forms::FileListBox* File = nullptr;
    platform::forms::ComboBox* CoSprache = nullptr;
    platform::forms::Label* LSprache = nullptr;
    rxbutton* btnOK = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;
    void Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t& Cancel) override;

private:
    FoundationState& state_;
};
