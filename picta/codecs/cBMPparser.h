#pragma once

#include "picta/codecs/modParsers.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <span>

namespace picta {

class c32bppDIB;

// 32-bit uncompressed bitmap files by itself, everything else through the
// system's picture loader.
class cBMPparser {
public:
    // True when the store was filled.
    bool LoadStream(std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length);
    // A picture object (bitmap, icon or metafile kinds), or with no picture a
    // bitmap handle, into 32-bit pixels.
    bool ConvertstdPicTo32bpp(const platform::ole::Picture& picture, platform::gdi::HBITMAP handle,
        c32bppDIB& store, int32_t bitCountHint);
};

} // namespace picta
