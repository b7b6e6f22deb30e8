#pragma once

#include "platform/gdiplus/VectorTypes.h"

#include <string>

namespace platform::gdiplus {

// An installed family, found through the layer's one mapping of face names.
class GpFontFamily {
public:
    explicit GpFontFamily(std::string installed)
        : installed(std::move(installed))
    {
    }
    std::string installed;
};

class GpFont {
public:
    GpFont(std::string family, float emPixels, int32_t style)
        : family(std::move(family))
        , emPixels(emPixels)
        , style(style)
    {
    }
    std::string family;
    // The em size in device pixels (points at 96 dpi already converted).
    float emPixels;
    int32_t style; // FontStyle bits
};

class GpStringFormat {
public:
    StringAlignment align = StringAlignmentNear;
};

} // namespace platform::gdiplus
