/*
 * Declares the dialog that turns a profile's modifier flags and key name into controls and back.
 * The base form drives it through the two overridden hooks, and the profile is reached through the
 * shared state.
 */
#pragma once

#include "app/foundation/FoundationState.h"
#include "platform/forms/Form.h"

class CaptureRun;
class CkBx;
class MakroState;
class rxbutton;
namespace platform::forms {
class ComboBox;
class Label;
} // namespace platform::forms
namespace platform::ribbon {
class CommandBars;
}

// Edits the current profile's hot-key combination; it neither saves the
// profile nor registers the combination.
class FrmHotkey : public platform::forms::Form {
public:
    FrmHotkey(FoundationState& foundation, MakroState& makros, CaptureRun& run);

    // The control pointers are null until createControls has run.
    platform::ribbon::CommandBars* Ribbon = nullptr;
    CkBx* ckAlt = nullptr;
    CkBx* ckCtrl = nullptr;
    CkBx* ckShift = nullptr;
    platform::forms::Label* Label1 = nullptr;
    platform::forms::Label* Label31 = nullptr;
    platform::forms::Label* Label32 = nullptr;
    platform::forms::ComboBox* CoTasten = nullptr;
    platform::forms::Label* LHotkey = nullptr;
    rxbutton* btnOK = nullptr;
    rxbutton* btnCancel = nullptr;

protected:
    void createControls() override;
    void Form_Load() override;

private:
    void btnOK_Click();

    // Held by reference, so these three objects must outlive the form.
    FoundationState& foundation_;
    MakroState& makros_;
    CaptureRun& run_;
};
