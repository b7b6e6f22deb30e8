/*
 * Fetches the picture of an image control or of one array element, giving an empty picture where
 * there is none.
 */
#include "app/mainwindow/ModPanelPictures.h"

#include "platform/core/VbError.h"
#include "platform/forms/Image.h"

namespace ModPanelPictures {

platform::ole::Picture PictureOf(const platform::forms::Image* image)
{
    return image ? image->Picture() : nullptr;
}

platform::ole::Picture PictureOf(
    const platform::forms::ControlArray<platform::forms::Image>& images, int16_t index)
{
    // A run-time error from the element lookup ends in the handler, not at the caller.
    return platform::core::onRunTimeError([&] { return PictureOf(&images(index)); },
        [](const platform::core::VbError&) { return platform::ole::Picture(); });
}

} // namespace ModPanelPictures
