#pragma once

#include "app/dialogs/ProfileDialog.h"

namespace platform::forms {
class ComboBox;
class Label;
} // namespace platform::forms
class rxbutton;

// The palette and the dithering of the current profile's GIF files. OK
// marks the profile changed; it reaches the store with the profile's next
// save.
class FrmGifOptions : public ProfileDialog {
public:
    explicit FrmGifOptions(DialogContext& context);

    platform::forms::Label* LQuality = nullptr;
    platform::forms::ComboBox* CoGifOpt1 = nullptr;
    platform::forms::Label* LRaster = nullptr;
    platform::forms::ComboBox* CoGifOpt2 = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void btnOK_Click();
};
