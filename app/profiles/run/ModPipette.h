#pragma once

#include "platform/desktop/DesktopBackend.h"

class clsMakro;
namespace platform::forms {
class PictureBox;
}

// The screen colour pipette: the main window samples the screen pixel under
// the pointer while the pipette is on.
namespace ModPipette {

// The pipette step of a tmrKeyBoard tick. While the pipette is on and the
// cursor has moved since the last sample, the screen pixel under it becomes
// the swatch's BackColor and the profile's CapBackColor. False when the
// tick ends here: the pipette on and the cursor still at LastPipettePos.
bool PipetteStep(bool PipetteActive, platform::forms::PictureBox& PicColor, clsMakro& makro,
    platform::desktop::POINT& LastPipettePos);

} // namespace ModPipette
