/*
 * Turns a device-independent bitmap into ARGB pixels in two steps. parseDibHeader reads and
 * validates the header into a DibHeader, and decodeDibPixels then relies on those checks to read
 * the palette and either expand run-length data or unpack rows. The caller allocates the surface
 * in between from the parsed size, as readBmp does. Damaged input ends in a status, and pixels
 * decoded before the fault may already be in the surface.
 */
#include "platform/gdiplus/DibDecoder.h"

#include <bit>

namespace platform::gdiplus {

namespace {

constexpr size_t kCoreHeader = 12;
constexpr size_t kInfoHeader = 40;

// Admits just the pairs decodeDibPixels has a branch for; its switch on bitCount has no default,
// so another depth would leave the rows unwritten.
bool validDepth(uint16_t bits, uint32_t compression)
{
    switch (compression) {
    case DibHeader::Rgb:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case DibHeader::Rle8:
        return bits == 8;
    case DibHeader::Rle4:
        return bits == 4;
    case DibHeader::BitFields:
    case DibHeader::AlphaBitFields:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

// One colour channel of a bit-field pixel, widened to 8 bits by repeating its
// bits (5 bits abcde give abcdeabc), so full intensity stays 255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // bits spans the lowest to the highest set bit of the mask. A zero mask gets shift 0, since
    // countr_zero gives 32 there and a shift by 32 is undefined. The initialisers build on each
    // other, so the fields must stay declared in the order mask, shift, bits.
    explicit Channel(uint32_t m)
        : mask(m)
        , shift(m ? std::countr_zero(m) : 0)
        , bits(std::bit_width(m >> shift))
    {
    }
    uint32_t operator()(uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits; a 10-bit 1023 gives 1023 >> 2 = 255.
        if (bits >= 8)
            return v >> (bits - 8);
        uint32_t out = 0;
        // Each pass places a copy lower, the last one cut off at bit 0. For 5 bits and v = 22, pos
        // 3 gives 176 and pos -2 gives 5, together 181.
        for (int pos = 8 - bits;; pos -= bits) {
            out |= pos >= 0 ? v << pos : v >> -pos;
            if (pos <= 0)
                break;
        }
        return out & 0xFF;
    }
};

// Run-length data: pairs of (count, value) and escapes (0 then 0 end of row,
// 1 end of picture, 2 a move by the next two bytes, n >= 3 a literal run of n
// pixels padded to 16 bits). Pixels outside the picture are dropped; pixels the
// data skips stay transparent.
DecodeStatus decodeRle(
    const DibHeader& h, std::span<const uint8_t> bits, const ARGB* palette, ArgbSurface& out)
{
    const bool four = h.compression == DibHeader::Rle4;
    uint64_t x = 0, y = 0; // y counts from the bottom row
    auto put = [&](uint32_t index) {
        if (x < h.width && y < h.height)
            out.at(uint32_t(x), uint32_t(h.height - 1 - y))
                = index < h.paletteCount ? palette[index] : 0xFF000000;
        ++x;
    };
    size_t pos = 0;
    while (pos + 2 <= bits.size()) {
        const uint8_t count = bits[pos], value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            // In 4-bit runs the value holds two pixels that alternate, high half first: count 3
            // with 0x12 gives 1, 2, 1.
            for (uint32_t i = 0; i < count; ++i)
                put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return {};
        } else if (value == 2) {
            if (pos + 2 > bits.size())
                break;
            x += bits[pos];
            y += bits[pos + 1];
            pos += 2;
        } else {
            const size_t bytes = four ? (value + 1u) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (pos + bytes > bits.size())
                break;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t b = bits[pos + (four ? i / 2 : i)];
                put(four ? (i & 1 ? b & 0x0F : b >> 4) : b);
            }
            // The last padding byte may be absent at the end of the data; the step is capped so
            // that pos never passes bits.size().
            pos += std::min(padded, bits.size() - pos);
        }
        // Once the rows are full, an absent end-of-picture code is no error.
        if (y >= h.height)
            return {};
    }
    return damaged("truncated run-length data");
}

} // namespace

DecodeStatus parseDibHeader(std::span<const uint8_t> dib, DibHeader& h)
{
    if (dib.size() < 4)
        return damaged("truncated bitmap header");
    const uint32_t size = le32(dib.data());
    // After this check the fixed offsets read below lie within dib, since each branch reads only
    // inside its own header size; the masks have a check of their own.
    if (size < kCoreHeader || dib.size() < size)
        return damaged("truncated bitmap header");
    const uint8_t* p = dib.data();
    uint32_t colorsUsed = 0;
    if (size == kCoreHeader) {
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        h.bitCount = le16(p + 10);
        h.compression = DibHeader::Rgb;
        h.paletteEntrySize = 3;
        h.paletteOffset = kCoreHeader;
    } else if (size >= kInfoHeader) {
        const auto width = int32_t(le32(p + 4));
        const auto height = int32_t(le32(p + 8));
        if (width <= 0 || height == 0)
            return damaged("bitmap without pixels");
        h.width = uint32_t(width);
        h.topDown = height < 0;
        // Widened before negating, because the lowest int32 has no positive counterpart.
        h.height = h.topDown ? uint32_t(-int64_t(height)) : uint32_t(height);
        h.bitCount = le16(p + 14);
        h.compression = le32(p + 16);
        colorsUsed = le32(p + 32);
        h.paletteOffset = size;
        const bool fields
            = h.compression == DibHeader::BitFields || h.compression == DibHeader::AlphaBitFields;
        if (fields) {
            // The masks stand at offset 40: after a 40-byte header, inside larger ones.
            const size_t count = h.compression == DibHeader::AlphaBitFields || size >= 56 ? 4 : 3;
            // Only here do the masks lie between header and palette: three masks move the palette
            // from 40 to 52.
            if (size == kInfoHeader)
                h.paletteOffset += count * 4;
            if (dib.size() < kInfoHeader + count * 4)
                return damaged("truncated bit-field masks");
            for (size_t i = 0; i < count; ++i)
                h.masks[i] = le32(p + kInfoHeader + 4 * i);
        }
    } else {
        return damaged("unknown bitmap header");
    }
    if (h.width == 0 || h.height == 0)
        return damaged("bitmap without pixels");
    if (!validDepth(h.bitCount, h.compression))
        return damaged("unsupported bit depth or compression");
    if (h.topDown && (h.compression == DibHeader::Rle8 || h.compression == DibHeader::Rle4))
        return damaged("run-length data must be bottom-up");
    if (h.bitCount <= 8) {
        const uint32_t most = 1u << h.bitCount;
        // Zero means a full table and an excessive count is cut to it, so paletteCount fits the
        // 256-entry array in decodeDibPixels; 300 colours at 8 bits become 256.
        h.paletteCount = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
    }
    h.end = h.paletteOffset + size_t(h.paletteCount) * h.paletteEntrySize;
    if (h.end > dib.size())
        return damaged("truncated colour table");
    return {};
}

DecodeStatus decodeDibPixels(const DibHeader& h, std::span<const uint8_t> dib, std::span<const uint8_t> bits,
    bool alphaIn32BitRgb, ArgbSurface& out, bool& hasAlpha)
{
    ARGB palette[256] = {};
    for (uint32_t i = 0; i < h.paletteCount; ++i) {
        const uint8_t* e = dib.data() + h.paletteOffset + i * h.paletteEntrySize;
        palette[i] = makeArgb(255, e[2], e[1], e[0]);
    }
    hasAlpha = false;
    if (h.compression == DibHeader::Rle8 || h.compression == DibHeader::Rle4)
        return decodeRle(h, bits, palette, out);

    const uint64_t stride = h.stride();
    // One check covers the reads of all rows below, the padding of the last one included.
    if (stride * h.height > bits.size())
        return damaged("truncated pixel data");
    const bool fields = h.compression == DibHeader::BitFields || h.compression == DibHeader::AlphaBitFields;
    uint32_t masks[4] = { h.masks[0], h.masks[1], h.masks[2], h.masks[3] };
    if (!fields && h.bitCount == 16) {
        // Plain 16-bit pixels are 5-5-5 with the top bit ignored; going through masks lets them
        // share the bit-field path.
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    hasAlpha = (h.bitCount == 32 && !fields && alphaIn32BitRgb) || ((fields || h.bitCount == 16) && masks[3]);

    for (uint32_t r = 0; r < h.height; ++r) {
        const uint8_t* in = bits.data() + r * stride;
        ARGB* o = out.row(h.topDown ? r : h.height - 1 - r);
        switch (h.bitCount) {
        case 1:
        case 4:
        case 8: {
            const uint32_t perByte = 8 / h.bitCount, mask = (1u << h.bitCount) - 1;
            for (uint32_t x = 0; x < h.width; ++x) {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 reads byte 1 with
                // shift 8 - 4 * 2 = 0, the low half.
                const uint32_t shift = 8 - h.bitCount * (x % perByte + 1);
                const uint32_t index = (in[x / perByte] >> shift) & mask;
                o[x] = index < h.paletteCount ? palette[index] : 0xFF000000;
            }
            break;
        }
        case 16:
        case 32:
            if (h.bitCount == 32 && !fields) {
                for (uint32_t x = 0; x < h.width; ++x, in += 4)
                    o[x] = makeArgb(alphaIn32BitRgb ? in[3] : 255, in[2], in[1], in[0]);
                break;
            }
            for (uint32_t x = 0; x < h.width; ++x) {
                const uint32_t px = h.bitCount == 16 ? le16(in + 2 * x) : le32(in + 4 * x);
                // An absent alpha mask would yield 0, fully transparent, so 255 takes its place.
                o[x] = makeArgb(masks[3] ? alpha(px) : 255, red(px), green(px), blue(px));
            }
            break;
        case 24:
            for (uint32_t x = 0; x < h.width; ++x, in += 3)
                o[x] = makeArgb(255, in[2], in[1], in[0]);
            break;
        }
    }
    return {};
}

} // namespace platform::gdiplus
