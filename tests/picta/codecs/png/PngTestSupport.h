#pragma once

// PNG files made by hand, libpng as the reference reader, and the store's
// pixels as a reader must leave them.
#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/GdiplusStartup.h"

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace png_test {

using Bytes = std::vector<uint8_t>;

inline Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void appendBE32(Bytes& out, uint32_t v)
{
    for (const int shift : { 24, 16, 8, 0 })
        out.push_back(uint8_t(v >> shift));
}

inline Bytes chunk(const std::string& type, const Bytes& data)
{
    Bytes out;
    appendBE32(out, uint32_t(data.size()));
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    appendBE32(out,
        uint32_t(
            crc32(crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4), data.data(), uInt(data.size()))));
    return out;
}

inline Bytes ihdr(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0)
{
    Bytes d;
    appendBE32(d, width);
    appendBE32(d, height);
    for (const int b : { depth, colourType, 0, 0, interlace })
        d.push_back(uint8_t(b));
    return d;
}

// A PNG of the raw rows (each with its filter byte): IHDR, the chunks given
// (PLTE, tRNS, ...), one IDAT, IEND.
inline Bytes makePng(
    const Bytes& header, const Bytes& rows, const std::vector<Bytes>& chunks = {}, bool withEnd = true)
{
    Bytes out { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };
    const auto add = [&](const Bytes& c) { out.insert(out.end(), c.begin(), c.end()); };
    add(chunk("IHDR", header));
    for (const auto& c : chunks)
        add(c);
    uLongf size = compressBound(uLong(rows.size()));
    Bytes compressed(size);
    compress2(compressed.data(), &size, rows.data(), uLong(rows.size()), 9);
    compressed.resize(size);
    add(chunk("IDAT", compressed));
    if (withEnd)
        add(chunk("IEND", {}));
    return out;
}

// A picture as 8-bit red, green, blue, alpha rows, top row first.
struct Rgba {
    uint32_t width = 0;
    uint32_t height = 0;
    Bytes pixels;
};

// libpng's reading: palette and grey expanded, 16-bit samples to their high
// byte, tRNS to alpha, grey to RGB, opaque alpha added.
inline bool readWithLibpng(const Bytes& file, Rgba& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Reader {
        const Bytes* file;
        size_t at;
    } reader { &file, 0 };
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, png_size_t n) {
        auto* r = static_cast<Reader*>(png_get_io_ptr(p));
        if (r->at + n > r->file->size())
            png_error(p, "short");
        std::memcpy(data, r->file->data() + r->at, n);
        r->at += n;
    });
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    std::vector<png_bytep> rows(out.height);
    for (uint32_t y = 0; y < out.height; ++y)
        rows[y] = out.pixels.data() + size_t(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The store's bytes for such a picture: blue, green, red, alpha,
// premultiplied by truncation, bottom row first; alpha 0 is all 0.
inline Bytes storeBytes(const Rgba& p)
{
    Bytes out(p.pixels.size());
    for (uint32_t y = 0; y < p.height; ++y)
        for (uint32_t x = 0; x < p.width; ++x) {
            const uint8_t* s = &p.pixels[(size_t(y) * p.width + x) * 4];
            uint8_t* d = &out[(size_t(p.height - 1 - y) * p.width + x) * 4];
            const uint32_t a = s[3];
            if (a == 0)
                continue;
            d[0] = uint8_t(s[2] * a / 255);
            d[1] = uint8_t(s[1] * a / 255);
            d[2] = uint8_t(s[0] * a / 255);
            d[3] = uint8_t(a);
        }
    return out;
}

inline Bytes storePixels(const picta::c32bppDIB& store)
{
    const auto px = store.Pixels();
    return { px.begin(), px.end() };
}

// GDI+ absent while it lives, so that the own decoder reads.
struct GdiplusAbsent {
    GdiplusAbsent() { platform::gdiplus::setGdiplusPresent(false); }
    ~GdiplusAbsent() { platform::gdiplus::setGdiplusPresent(true); }
    GdiplusAbsent(const GdiplusAbsent&) = delete;
    GdiplusAbsent& operator=(const GdiplusAbsent&) = delete;
};

// Where the store looks for zlib: the system's, or a name that loads nothing.
inline void useZlib(picta::c32bppDIB& store, bool present)
{
    if (!present)
        store.zlibNames({ "libz-not-installed.so.1" });
}

} // namespace png_test
