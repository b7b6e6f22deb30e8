// Pictures and fonts as the object values of properties set and read by name.
#pragma once

#include "platform/core/Variant.h"
#include "platform/ole/StdFont.h"
#include "platform/ole/StdPicture.h"

namespace platform::ole {

// An empty picture is Nothing.
core::Variant pictureVariant(const Picture& picture);
// Nothing and Empty give no picture; anything but a picture object raises 13.
Picture pictureOf(const core::Variant& value);
core::Variant fontVariant(const Font& font);
// Anything but a font object, Nothing included, raises 13.
Font fontOf(const core::Variant& value);

} // namespace platform::ole
