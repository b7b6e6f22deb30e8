#pragma once

#include "app/controls/common/cLongScroll.h"
#include "platform/forms/Event.h"
#include "platform/forms/UserControl.h"

#include <string>

namespace platform::forms {
class TextBox;
class VScrollBar;
} // namespace platform::forms

// A spin field for a number from 0 to 100 with one decimal: the text box
// tValue to type it, the arrows of VScroll1 to step it by 0.1 (the upper
// one down, the lower one up). Text and number follow the user's locale:
// its decimal separator is the one character besides the digits and
// backspace that the field takes. The control keeps nothing in its host's
// bag.
class ucSelector : public platform::forms::UserControl {
public:
    explicit ucSelector(const platform::forms::ControlPlace& place);
    ~ucSelector() override;
    std::string TypeName() const override { return "ucSelector"; }
    const platform::forms::PropertyTable& properties() const override;

    double Wert() const { return tenths_ / 10; }
    // Limited to 0 .. 100. A value that moves the arrows' position (a whole
    // number of tenths) rewrites the text and raises Changed once for the
    // whole tenths, then once more for the value as set; one that leaves
    // it keeps its exact value and the text.
    void Wert(double value);

    // The new value; a handler's change to it has no effect.
    platform::forms::Event<double&> Changed;

    platform::forms::TextBox* tValue = nullptr;
    platform::forms::VScrollBar* VScroll1 = nullptr;

private:
    void raiseChanged();
    void setPosition(double tenths);
    void VScroll1_Change();
    void tValue_Change();
    void tValue_KeyPress(int16_t& KeyAscii);

    // V: the value in tenths.
    double tenths_ = 0;
    cLongScroll scroll_;
    // The text of the last run of tValue_Change that read a number; what a
    // text that is none is put back to.
    std::string lastNumberText_ = "0";
};
