#include "platform/gdiplus/DibDecoder.h"

#include <cstring>

namespace platform::gdiplus {

namespace {

constexpr size_t kDirHeader = 6;
constexpr size_t kDirEntry = 16;

struct Entry {
    uint32_t width;
    uint32_t height;
    uint32_t planes;
    uint32_t bitCount;
    uint32_t size;
    uint32_t offset;
};

Entry entryAt(const uint8_t* p)
{
    return { p[0] ? p[0] : 256u, p[1] ? p[1] : 256u, le16(p + 4), le16(p + 6), le32(p + 8), le32(p + 12) };
}

// The bitmap of an icon entry holds the colour rows (XOR) and then a 1-bit
// mask (AND) of the same height, so its header states twice the height.
DecodeStatus readBitmapEntry(std::span<const uint8_t> dib, ArgbSurface& out)
{
    DibHeader header;
    if (DecodeStatus s = parseDibHeader(dib, header); s.status != Ok)
        return s;
    if (header.compression != DibHeader::Rgb && header.compression != DibHeader::BitFields)
        return damaged("compressed icon bitmap");
    header.height /= 2;
    if (!sizeAllowed(header.width, header.height))
        return header.height == 0 ? damaged("icon without pixels") : tooLarge();
    auto surface = ArgbSurface::create(header.width, header.height);
    if (!surface)
        return noMemory();
    const std::span<const uint8_t> bits = dib.subspan(header.end);
    bool alpha = false;
    if (DecodeStatus s = decodeDibPixels(header, dib, bits, true, *surface, alpha); s.status != Ok)
        return s;

    bool anyAlpha = false;
    if (alpha) {
        for (size_t i = 0; i < surface->pixelCount() && !anyAlpha; ++i)
            anyAlpha = alphaOf(surface->pixels()[i]) != 0;
    }
    if (!anyAlpha) {
        // Without alpha of its own the mask decides: a set bit is transparent.
        const uint64_t colourBytes = header.stride() * header.height;
        const uint64_t maskStride = (uint64_t(header.width) + 31) / 32 * 4;
        if (colourBytes + maskStride * header.height > bits.size())
            return damaged("truncated icon mask");
        const uint8_t* mask = bits.data() + colourBytes;
        for (uint32_t r = 0; r < header.height; ++r) {
            ARGB* row = surface->row(header.topDown ? r : header.height - 1 - r);
            const uint8_t* m = mask + r * maskStride;
            for (uint32_t x = 0; x < header.width; ++x)
                row[x] = (m[x / 8] >> (7 - x % 8)) & 1 ? 0 : row[x] | 0xFF000000;
        }
    }
    out = std::move(*surface);
    return {};
}

// The directory of an icon file (type 1) or a cursor file (type 2), and the
// image of its largest entry: of equals the deepest icon, the first cursor.
// A cursor's entry holds its hot spot where an icon's holds planes and depth.
DecodeStatus readIconFile(std::span<const uint8_t> bytes, uint16_t type, DecodedImage& out, Entry& chosen)
{
    if (bytes.size() < kDirHeader || le16(bytes.data()) != 0 || le16(bytes.data() + 2) != type)
        return notMine();
    const uint32_t count = le16(bytes.data() + 4);
    if (count == 0)
        return notMine();
    if (bytes.size() < kDirHeader + size_t(count) * kDirEntry)
        return damaged("truncated icon directory");

    Entry best = entryAt(bytes.data() + kDirHeader);
    for (uint32_t i = 1; i < count; ++i) {
        const Entry e = entryAt(bytes.data() + kDirHeader + i * kDirEntry);
        const uint64_t area = uint64_t(e.width) * e.height, bestArea = uint64_t(best.width) * best.height;
        if (area > bestArea || (type == 1 && area == bestArea && e.bitCount > best.bitCount))
            best = e;
    }
    if (best.offset > bytes.size() || best.size > bytes.size() - best.offset)
        return damaged("icon entry outside the file");
    const std::span<const uint8_t> data = bytes.subspan(best.offset, best.size);

    static constexpr uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) {
        if (DecodeStatus s = readPng(data, out); s.status != Ok)
            return s.status == UnknownImageFormat ? damaged("damaged icon entry") : s;
    } else if (DecodeStatus s = readBitmapEntry(data, out.pixels); s.status != Ok) {
        return s;
    }
    out.rawFormat = RawFormat::Icon;
    out.pixelFormat = PixelFormat32bppARGB;
    chosen = best;
    return {};
}

} // namespace

DecodeStatus readIco(std::span<const uint8_t> bytes, DecodedImage& out)
{
    Entry chosen {};
    return readIconFile(bytes, 1, out, chosen);
}

DecodeStatus readCursor(std::span<const uint8_t> bytes, DecodedImage& out, uint32_t& hotX, uint32_t& hotY)
{
    Entry chosen {};
    const DecodeStatus s = readIconFile(bytes, 2, out, chosen);
    if (s.status == Ok) {
        hotX = chosen.planes;
        hotY = chosen.bitCount;
    }
    return s;
}

} // namespace platform::gdiplus
