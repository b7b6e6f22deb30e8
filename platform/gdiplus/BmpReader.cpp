#include "platform/gdiplus/DibDecoder.h"

namespace platform::gdiplus {

DecodeStatus readBmp(std::span<const uint8_t> bytes, DecodedImage& out)
{
    constexpr size_t kFileHeader = 14;
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M')
        return notMine();
    if (bytes.size() < kFileHeader)
        return damaged("truncated bitmap file header");
    const std::span<const uint8_t> dib = bytes.subspan(kFileHeader);
    DibHeader header;
    if (DecodeStatus s = parseDibHeader(dib, header); s.status != Ok)
        return s;
    if (!sizeAllowed(header.width, header.height))
        return tooLarge();
    // The pixel offset of the file header wins; writers leave gaps before the pixels.
    const uint32_t offset = le32(bytes.data() + 10);
    if (offset < kFileHeader + header.end || offset > bytes.size())
        return damaged("pixel offset outside the file");
    auto surface = ArgbSurface::create(header.width, header.height);
    if (!surface)
        return noMemory();
    bool alpha = false;
    // In bitmap files the fourth byte of 32-bit pixels is padding; only bit
    // fields carry alpha.
    if (DecodeStatus s = decodeDibPixels(header, dib, bytes.subspan(offset), false, *surface, alpha);
        s.status != Ok)
        return s;
    out.rawFormat = RawFormat::BMP;
    out.pixelFormat = alpha     ? PixelFormat32bppARGB
        : header.bitCount == 32 ? PixelFormat32bppRGB
        : header.bitCount <= 8  ? PixelFormat8bppIndexed
                                : PixelFormat24bppRGB;
    out.pixels = std::move(*surface);
    return {};
}

} // namespace platform::gdiplus
