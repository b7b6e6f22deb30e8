#pragma once

#include "platform/forms/SurfaceControl.h"

namespace platform::forms {

// The picture box: a surface control with a border (3-D by default), and a
// container of other controls.
class PictureBox : public SurfaceControl {
public:
    explicit PictureBox(const ControlPlace& place);
    std::string TypeName() const override { return "PictureBox"; }
};

} // namespace platform::forms
