#pragma once

#include "app/dialogs/DialogForm.h"
#include "app/dialogs/SlideDialog.h"

#include <string>

namespace platform::forms {
class ComboBox;
class Image;
class Label;
} // namespace platform::forms
class rxbutton;

// The slide dialog: the slide numbers to choose from, a button that pastes
// on the chosen one and one that pastes on a new last slide.
class FrmFolie : public DialogForm, public SlideDialog {
public:
    explicit FrmFolie(DialogContext& context);

    void Show(int32_t SlideCount, int16_t& PowerPointSlide, std::function<void(int32_t)> AddSlide) override;
    bool SlideSelection() const override { return SlideSelection_; }
    bool Chosen() const override { return chosen_; }

    platform::forms::Label* LFolie = nullptr;
    platform::forms::ComboBox* CoFolien = nullptr;
    rxbutton* btnInsertNew = nullptr;
    rxbutton* btnOK = nullptr;
    platform::forms::Image* ILogo = nullptr;

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void Dialog_Unload() override;
    void btnOK_Click();
    void btnInsertNew_Click();

    bool SlideSelection_ = false;
    bool chosen_ = false;
    int32_t SlideCount_ = 0;
    int16_t* PowerPointSlide_ = nullptr;
    std::function<void(int32_t)> AddSlide_;
};
