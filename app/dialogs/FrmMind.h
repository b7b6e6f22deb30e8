#pragma once

#include "app/dialogs/DialogForm.h"
#include "app/dialogs/MindInsertDialog.h"
#include "platform/forms/Controls.h"

class Button;
class rxbutton;
namespace platform::forms {
class Label;
}

// How a picture goes into the mind map: each of the five buttons answers
// its insert mode 1 to 5, Cancel 100; the close box answers nothing. Every
// way of closing ends the caller's wait.
class FrmMind : public DialogForm, public MindInsertDialog {
public:
    explicit FrmMind(DialogContext& context);

    platform::forms::Label* LInfo = nullptr;
    platform::forms::ControlArray<Button> btnSelect { Controls(), "btnSelect" };
    rxbutton* btnCancel = nullptr;

    // Shown modeless; the answer goes into MindInsert.
    void Show(int16_t& MindInsert) override;
    bool Loaded() const override { return Form::Loaded(); }

private:
    void createDialogControls() override;
    void Dialog_Load() override;
    void Dialog_Unload() override;
    void answer(int16_t mode);

    int16_t* MindInsert_ = nullptr;
};
