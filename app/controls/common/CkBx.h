#pragma once

#include "platform/forms/UserControl.h"

#include <string>

// The check box, as far as the windows of the foundation and the hot-key
// dialog use it: Value 0 or 1, a caption in ForeColor and a check mark in
// the colour CheckColor names (0 red, 2 blue). A click toggles Value and
// raises Click.
class CkBx : public platform::forms::UserControl {
public:
    explicit CkBx(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "CkBx"; }

    int16_t Value() const { return value_; }
    // 0 or 1; other values raise 380.
    void Value(int16_t value);
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    int16_t CheckColor() const { return checkColor_; }
    void CheckColor(int16_t value);
    const platform::forms::PropertyTable& properties() const override;

protected:
    void UserControl_AmbientChanged(const std::string& PropertyName) override;
    void UserControl_Paint() override;
    void UserControl_Click() override;

private:
    int16_t value_ = 0;
    std::string caption_;
    int16_t checkColor_ = 0;
};
