// Pictures and fonts as the object values of properties set and read by name.
#pragma once

#include "platform/core/PropertyTable.h"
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

// So that property tables take pictures and fonts like any other value.
template <> struct platform::core::PropertyValue<platform::ole::Picture> {
    static Variant toVariant(const platform::ole::Picture& v) { return platform::ole::pictureVariant(v); }
    static platform::ole::Picture fromVariant(const Variant& v) { return platform::ole::pictureOf(v); }
};
template <> struct platform::core::PropertyValue<platform::ole::Font> {
    static Variant toVariant(const platform::ole::Font& v) { return platform::ole::fontVariant(v); }
    static platform::ole::Font fromVariant(const Variant& v) { return platform::ole::fontOf(v); }
};
