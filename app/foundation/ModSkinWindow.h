#pragma once

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

#include <cstdint>

// Gives the borderless form the outline of the box's picture: every pixel
// but those of the transparent colour (0x00BBGGRR). A colour below 1 stands
// for the colour of the picture's top-left pixel, which is handed back.
void ShapeWindowFromPicture(
    platform::forms::Form& form, platform::forms::PictureBox& box, int32_t& transparentColor);
