/*
 * Turns packed bitmap data into a DIB section by checking the header, then the masks, then the
 * colour table, and only then copying the pixels. The position at moves past each part in turn and
 * becomes the start of the pixels unless the caller gives one. The file variant strips the file
 * header and passes its pixel offset on.
 */
#include "platform/gdi/PackedDib.h"

#include "platform/gdi/Bitmaps.h"

#include <cstring>

namespace platform::gdi {

namespace {

uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr DWORD BI_BITFIELDS = 3;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kFileHeaderBytes = 14;

// Bit-field masks that say no more than BI_RGB does at that depth.
bool plainMasks(WORD bpp, const uint8_t* masks)
{
    const uint32_t red = le32(masks), green = le32(masks + 4), blue = le32(masks + 8);
    if (bpp == 16)
        return red == 0x7C00 && green == 0x03E0 && blue == 0x001F;
    if (bpp == 32)
        return red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
    return false;
}

} // namespace

HBITMAP CreateDIBSectionFromPacked(std::span<const uint8_t> dib, std::optional<std::size_t> bitsOffset)
{
    if (dib.size() < kInfoHeaderBytes)
        return 0;
    const uint8_t* p = dib.data();
    const uint32_t headerBytes = le32(p);
    if (headerBytes < kInfoHeaderBytes || headerBytes > dib.size())
        return 0;
    BITMAPINFO info {};
    BITMAPINFOHEADER& h = info.bmiHeader;
    h.biWidth = static_cast<LONG>(le32(p + 4));
    h.biHeight = static_cast<LONG>(le32(p + 8));
    h.biPlanes = le16(p + 12);
    h.biBitCount = le16(p + 14);
    h.biCompression = le32(p + 16);
    h.biClrUsed = le32(p + 32);
    // INT32_MIN is refused because its positive counterpart does not fit the LONG that later
    // receives the row count.
    if (h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN)
        return 0;

    std::size_t at = headerBytes;
    if (h.biCompression == BI_BITFIELDS) {
        // A 40-byte header is followed by the three masks; longer headers
        // hold them inside.
        const std::size_t masks = headerBytes == kInfoHeaderBytes ? at : kInfoHeaderBytes;
        if (masks + 12 > dib.size() || !plainMasks(h.biBitCount, p + masks))
            return 0;
        if (headerBytes == kInfoHeaderBytes)
            at += 12;
        h.biCompression = BI_RGB;
    } else if (h.biCompression != BI_RGB) {
        return 0;
    }

    // Above 8 bits a colour table is only a hint for palette devices.
    const uint64_t tableCapacity = h.biBitCount <= 8 ? uint64_t(1) << h.biBitCount : 0;
    const uint64_t tableEntries = h.biClrUsed == 0 ? tableCapacity : static_cast<uint64_t>(h.biClrUsed);
    // Dividing the remaining bytes avoids overflow in tableEntries * 4. The checks so far keep at
    // within the data, so the subtraction cannot wrap.
    if (tableEntries > (dib.size() - at) / 4)
        return 0;
    if (tableCapacity != 0)
        std::memcpy(info.bmiColors, p + at, std::min(tableEntries, tableCapacity) * 4);
    // Skips the whole stored table, even the entries not copied. A 4-bit bitmap claiming 20
    // colours has 16 copied, yet at advances by 80 bytes.
    at += tableEntries * 4;
    // Zero stands for a full table at this depth; entries that the data did not supply stay zero
    // from the initialisation of info.
    h.biClrUsed = 0;

    const bool topDown = h.biHeight < 0;
    const int64_t rows = topDown ? -int64_t(h.biHeight) : h.biHeight;
    h.biHeight = static_cast<LONG>(rows);
    // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which gives (120 +
    // 31) / 32 * 4 = 16 bytes.
    const uint64_t stride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    const std::size_t start = bitsOffset.value_or(at);
    if (start > dib.size() || stride == 0 || uint64_t(rows) > (dib.size() - start) / stride)
        return 0;

    void* bits = nullptr;
    const HBITMAP section = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits);
    if (!section)
        return 0;
    auto* out = static_cast<uint8_t*>(bits);
    const uint8_t* in = p + start;
    for (int64_t row = 0; row < rows; ++row) {
        // The section's first row is the bottom one, so top-down data is read from its last row:
        // of three rows, output row 0 takes input row 2.
        const int64_t from = topDown ? rows - 1 - row : row;
        std::memcpy(out + row * stride, in + from * stride, stride);
    }
    return section;
}

HBITMAP CreateDIBSectionFromFile(std::span<const uint8_t> file)
{
    if (file.size() < kFileHeaderBytes || file[0] != 'B' || file[1] != 'M')
        return 0;
    const uint32_t pixels = le32(file.data() + 10);
    if (pixels < kFileHeaderBytes)
        return 0;
    // The stored offset counts from the start of the file, while the span passed on begins after
    // the file header, hence the subtraction.
    return CreateDIBSectionFromPacked(file.subspan(kFileHeaderBytes), pixels - kFileHeaderBytes);
}

} // namespace platform::gdi
