#pragma once

#include <cstdint>

class QWidget;

namespace platform::forms {

class Form;

// What holds controls: a form, a frame, a picture box or a user control.
// Positions of the controls inside are in its scale mode's units.
class ControlContainer {
public:
    virtual ~ControlContainer() = default;
    virtual Form& containerForm() = 0;
    // vbTwips or vbPixels.
    virtual int16_t containerScaleMode() const = 0;
    // The widget that the controls inside are children of (platform only).
    virtual QWidget* childArea() const = 0;
};

} // namespace platform::forms
