/*
 * Passes the placement to SurfaceControl with true as second argument.
 */
#include "platform/forms/PictureBox.h"

namespace platform::forms {

PictureBox::PictureBox(const ControlPlace& place)
    : SurfaceControl(place, true)
{
}

} // namespace platform::forms
