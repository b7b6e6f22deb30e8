#pragma once

#include "platform/forms/Control.h"
#include "platform/ole/StdPicture.h"

namespace platform::forms {

// The image control: shows a picture, windowless. Without Stretch it takes
// the picture's size; with Stretch the picture fills it.
class Image : public Control {
public:
    explicit Image(const ControlPlace& place);
    std::string TypeName() const override { return "Image"; }
    const PropertyTable& properties() const override;

    const ole::Picture& Picture() const { return picture_; }
    void Picture(ole::Picture picture);
    bool Stretch() const { return stretch_; }
    void Stretch(bool value);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t value);

protected:
    AccessibleRole ownAccessibleRole() const override { return AccessibleRole::Graphic; }

private:
    void show();

    ole::Picture picture_;
    bool stretch_ = false;
    int16_t borderStyle_ = 0;
};

} // namespace platform::forms
