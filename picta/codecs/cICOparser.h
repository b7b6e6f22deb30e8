#pragma once

#include "picta/codecs/modParsers.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace picta {

class c32bppDIB;

// Icons and cursors: the entry that best fits the wanted size and depth.
// Entries are numbered from 1. The caller's bytes are only read.
class cICOparser {
public:
    // True when the data is a usable icon or cursor file, also when no
    // picture is made. store may be null (the directory alone is read).
    // length 0 is replaced by the array's size; start is not used.
    bool LoadStream(std::span<const uint8_t> bytes, int32_t wantedWidth, int32_t wantedHeight,
        c32bppDIB* store, int32_t start, int32_t& length, int32_t wantedBitDepth, uint32_t gdiToken);
    // An icon or cursor handle into the store; true when it was filled.
    bool ConvertstdPicTo32bpp(platform::gdi::HICON handle, c32bppDIB& store);

    int32_t IconCount() const { return count_; }
    // 256 for a byte of 0.
    int32_t Width(int32_t index) const;
    int32_t Height(int32_t index) const;
    bool IsIconPNG(int32_t index) const;
    int32_t bitDepth(int32_t index) const;
    // Colour table entries of a bitmap entry of up to 8 bits, else 0.
    int32_t ColorCount(int32_t index) const;
    // Where the entry's colour bitmap rows begin.
    int64_t ColorByteOffset(int32_t index) const;

    // A directory entry as the reader keeps it.
    struct Entry {
        // The directory's byte (0 for 256), or an icon handle's size.
        uint32_t width = 0;
        uint32_t height = 0;
        // 1 for a bitmap entry, 255 for PNG data.
        uint16_t planes = 0;
        // From the entry's own data; 0 marks an unusable entry.
        uint16_t bitCount = 0;
        uint32_t bytesInResource = 0;
        uint32_t imageOffset = 0;
    };

private:
    int64_t MaskOffset(int32_t index) const;
    int64_t ColorBitsSize(int32_t index) const;
    int64_t MaskBitsSize(int32_t index) const;
    uint32_t headerSize(int32_t index) const;
    bool bitmapEntryInside(int32_t index) const;
    bool CheckPngEntry(int32_t index);
    int32_t BestIconEntry(int32_t wantedWidth, int32_t wantedHeight, int32_t wantedDepth) const;
    bool loadBitmapEntry(int32_t index, c32bppDIB& store);
    void ApplyIconAlpha(int32_t index, c32bppDIB& store);
    const Entry& entry(int32_t index) const { return entries_[size_t(index - 1)]; }
    Entry& entry(int32_t index) { return entries_[size_t(index - 1)]; }

    uint16_t reserved_ = 0;
    uint16_t type_ = 0;
    int32_t count_ = 0;
    std::vector<Entry> entries_;
    // The source bytes while a call reads them: the file, or the mask bytes
    // of an icon handle.
    std::span<const uint8_t> view_;
    std::vector<uint8_t> maskBytes_;
};

} // namespace picta
