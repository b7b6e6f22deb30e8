/*
 * Builds a complete BMP file in memory from an image. WriteBmp turns the ARGB pixels into padded,
 * bottom-up rows of 1 or 24 bits and fills a header; BmpFileBytes then puts the file header, info
 * header, colour table and rows into one buffer. The put helpers write integers byte by byte,
 * which keeps the file little-endian on any host.
 */
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/ImageWriters.h"
#include "platform/gdiplus/internal/BmpFile.h"

#include <new>

namespace platform::gdiplus {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> BmpFileBytes(
    const gdi::BITMAPINFOHEADER& header, std::span<const gdi::RGBQUAD> colors, std::span<const uint8_t> bits)
{
    constexpr uint32_t kFileHeader = 14, kInfoHeader = 40;
    // Pixels start right after the colour table: at 14 + 40 = 54 with no colours, at 62 with two.
    const uint32_t offBits = kFileHeader + kInfoHeader + uint32_t(colors.size() * 4);
    std::vector<uint8_t> out;
    out.reserve(offBits + bits.size());
    out.push_back('B');
    out.push_back('M');
    put32(out, uint32_t(offBits + bits.size()));
    put32(out, 0);
    put32(out, offBits);
    // The size written is that of the 40 bytes serialised here, not a field of the header
    // argument.
    put32(out, kInfoHeader);
    put32(out, uint32_t(header.biWidth));
    put32(out, uint32_t(header.biHeight));
    put16(out, header.biPlanes);
    put16(out, header.biBitCount);
    put32(out, header.biCompression);
    put32(out, uint32_t(bits.size()));
    put32(out, uint32_t(header.biXPelsPerMeter));
    put32(out, uint32_t(header.biYPelsPerMeter));
    put32(out, header.biClrUsed);
    put32(out, header.biClrImportant);
    for (const gdi::RGBQUAD& c : colors) {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        out.push_back(c.rgbReserved);
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

GpStatus WriteBmp(const GpImage& image, std::vector<uint8_t>& out)
{
    const ArgbSurface& pixels = image.pixels();
    const uint32_t width = pixels.width(), height = pixels.height();
    const bool bilevel = isBilevel(image.pixelFormat());
    // Readers of 40-byte headers take no alpha from 32-bit pixels, so colours go in 24 bits.
    const uint32_t bitCount = bilevel ? 1 : 24;
    // Rows are rounded up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // = 4 units, 16 bytes.
    const size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
    try {
        // The zero filling matters: padding stays 0, and black bilevel pixels are not written at
        // all.
        std::vector<uint8_t> bits(stride * height);
        for (uint32_t y = 0; y < height; ++y) {
            const ARGB* in = pixels.row(y);
            uint8_t* row = bits.data() + stride * (height - 1 - y); // bottom-up
            for (uint32_t x = 0; x < width; ++x) {
                const ARGB c = in[x];
                if (bitCount == 1) {
                    // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. A set
                    // bit picks entry 1 of blackWhite, which is white.
                    if (isWhite(c))
                        row[x / 8] |= uint8_t(0x80 >> (x % 8));
                } else {
                    uint8_t* p = row + x * 3;
                    p[0] = uint8_t(blueOf(c));
                    p[1] = uint8_t(greenOf(c));
                    p[2] = uint8_t(redOf(c));
                }
            }
        }
        gdi::BITMAPINFOHEADER header;
        header.biWidth = int32_t(width);
        header.biHeight = int32_t(height);
        header.biBitCount = gdi::WORD(bitCount);
        const gdi::RGBQUAD blackWhite[2] = { { 0, 0, 0, 0 }, { 255, 255, 255, 0 } };
        header.biClrUsed = bilevel ? 2 : 0;
        // out is replaced only once the file is complete, so running out of memory leaves its old
        // content.
        out = BmpFileBytes(header,
            bilevel ? std::span<const gdi::RGBQUAD>(blackWhite) : std::span<const gdi::RGBQUAD>(), bits);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

} // namespace platform::gdiplus
