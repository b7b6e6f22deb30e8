#pragma once

#include "platform/forms/Control.h"

class QAbstractButton;

namespace platform::forms {

// What the command button, check box and option button share: a caption
// and a Click that the widget reports.
class ButtonControl : public Control {
public:
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    const PropertyTable& properties() const override;
    std::string accessibleCaption() const override { return caption_; }

protected:
    ButtonControl(const ControlPlace& place, QAbstractButton* button);
    QAbstractButton* button() const;

private:
    std::string caption_;
};

class CommandButton : public ButtonControl {
public:
    explicit CommandButton(const ControlPlace& place);
    std::string TypeName() const override { return "CommandButton"; }
    // Enter presses the default button of the form, Escape the cancel one.
    bool Default() const { return default_; }
    void Default(bool value);
    bool Cancel() const { return cancel_; }
    void Cancel(bool value) { cancel_ = value; }

private:
    bool default_ = false;
    bool cancel_ = false;
};

// Value vbUnchecked, vbChecked or vbGrayed; a change raises Click, also one
// made in code.
class CheckBox : public ButtonControl {
public:
    explicit CheckBox(const ControlPlace& place);
    std::string TypeName() const override { return "CheckBox"; }
    const PropertyTable& properties() const override;
    int16_t Value() const;
    void Value(int16_t value);
};

// The option buttons of one container exclude each other. Becoming true
// raises Click, also in code.
class OptionButton : public ButtonControl {
public:
    explicit OptionButton(const ControlPlace& place);
    std::string TypeName() const override { return "OptionButton"; }
    const PropertyTable& properties() const override;
    bool Value() const;
    void Value(bool value);
};

} // namespace platform::forms
