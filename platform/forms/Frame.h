/*
 * Declares a control that is a container as well: one widget is both the frame itself and the area
 * in which its children are made.
 */
#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/ControlContainer.h"

namespace platform::forms {

// The frame: a captioned box that holds controls (in the form's units).
class Frame : public Control, public ControlContainer {
public:
    explicit Frame(const ControlPlace& place);
    std::string TypeName() const override { return "Frame"; }
    const PropertyTable& properties() const override;

    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    int16_t BorderStyle() const { return borderStyle_; }
    void BorderStyle(int16_t value);

    Form& containerForm() override { return Parent(); }
    int16_t containerScaleMode() const override;
    // The children's pixels count from the group box's corner, and they move and hide with it.
    QWidget* childArea() const override { return widget(); }

private:
    std::string caption_;
    // 0 is flat, 1 framed.
    int16_t borderStyle_ = 1;
};

} // namespace platform::forms
