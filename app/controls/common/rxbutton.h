#pragma once

#include "platform/forms/UserControl.h"

#include <string>

// The image button, as far as the windows of the foundation use it: a
// caption in the button's colours (the hover colour while the pointer is
// over it), an optional picture at its left, and Click.
class rxbutton : public platform::forms::UserControl {
public:
    explicit rxbutton(const platform::forms::ControlPlace& place);
    std::string TypeName() const override { return "rxbutton"; }

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    uint32_t ForeColorHover() const { return foreColorHover_; }
    void ForeColorHover(uint32_t value);
    const platform::ole::Picture& ButtonPicture() const { return picture_; }
    void ButtonPicture(platform::ole::Picture picture);
    bool hovered() const { return hovered_; }
    const platform::forms::PropertyTable& properties() const override;

protected:
    void UserControl_Paint() override;
    void UserControl_Click() override;
    void UserControl_Hover(bool Inside) override;

private:
    std::string caption_;
    uint32_t foreColorHover_ = 0xFFFF80;
    platform::ole::Picture picture_;
    bool hovered_ = false;
};
