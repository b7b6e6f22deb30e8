#pragma once

#include "platform/forms/Controls.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>

namespace platform::forms {
class Image;
}

// The side panel's pictures from the hidden picture form, where an icon
// that is missing or not loaded yet is an empty picture.
namespace ModPanelPictures {

platform::ole::Picture PictureOf(const platform::forms::Image* image);
platform::ole::Picture PictureOf(
    const platform::forms::ControlArray<platform::forms::Image>& images, int16_t index);

} // namespace ModPanelPictures
