#pragma once

#include "picta/codecs/modParsers.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <span>

namespace picta {

class c32bppDIB;

// Icons and cursors: the entry that best fits the wanted size and depth.
class cICOparser {
public:
    // store may be null (the directory alone is read). length 0 is replaced
    // by the array's size.
    bool LoadStream(std::span<const uint8_t> bytes, int32_t wantedWidth, int32_t wantedHeight,
        c32bppDIB* store, int32_t start, int32_t& length, int32_t wantedBitDepth, uint32_t gdiToken);
    bool ConvertstdPicTo32bpp(platform::gdi::HICON handle, c32bppDIB& store);

    int32_t IconCount() const { return iconCount_; }
    int32_t Width(int32_t index) const;
    int32_t Height(int32_t index) const;
    int32_t bitDepth(int32_t index) const;

private:
    int32_t iconCount_ = 0;
};

} // namespace picta
