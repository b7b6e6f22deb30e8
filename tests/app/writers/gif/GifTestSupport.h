#pragma once

// Pictures for the GIF route's tests, the route in the savers' order, and a
// reader of our files' structure and code stream (the outside decoders check
// the pixels; this one checks what they do not show: code widths, clear codes,
// the interlaced row order).
#include "app/writers/GifRouteState.h"
#include "app/writers/ModGifReduction.h"
#include "app/writers/ModGifWriter.h"
#include "app/writers/cDib1.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gif_test {

// A 32-bit picture object from 0xAARRGGBB pixels.
inline platform::ole::Picture picture32(int w, int h, const capsilo::test::PixelFunction& f)
{
    platform::ole::PICTDESC desc;
    desc.hbitmap = capsilo::test::makeBitmap(w, h, f);
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

// A paletted picture object (1, 4 or 8 bits) with the colour table colours
// (0x00RRGGBB) and the pixel indices index(x, y).
inline platform::ole::Picture pictureIndexed(
    int w, int h, int bpp, const std::vector<uint32_t>& colors, const std::function<int(int, int)>& index)
{
    using namespace platform::gdi;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    for (size_t i = 0; i < colors.size(); ++i)
        info.bmiColors[i] = RGBQUAD { static_cast<BYTE>(colors[i]), static_cast<BYTE>(colors[i] >> 8),
            static_cast<BYTE>(colors[i] >> 16), 0 };
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const size_t stride = (static_cast<size_t>(w) * bpp + 31) / 32 * 4;
    auto* rows = static_cast<uint8_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int bit = x * bpp;
            uint8_t& byte = rows[y * stride + bit / 8];
            const int shift = 8 - bpp - bit % 8;
            byte = static_cast<uint8_t>(byte | (index(x, y) << shift));
        }
    platform::ole::PICTDESC desc;
    desc.hbitmap = bitmap;
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

// The route as the picture savers run it, ending in WriteGif.
inline void saveGif(GifRouteState& state, const platform::ole::Picture& picture, int paletteType,
    int ditherMethod, const std::filesystem::path& path, bool interlaced = true, int16_t transparent = -1,
    const std::string& comment = {})
{
    ModGifWriter::GifInitMasks();
    ModGifReduction::InitDitherTables(state);
    ModGifReduction::SetPaletteType(state, paletteType);
    ModGifReduction::SetDitherMethod(state, ditherMethod);
    cDib1 loaded;
    loaded.CreateFromStdPicture(picture, false);
    ModGifReduction::PrepareGif(state, loaded);
    ModGifWriter::WriteGif(
        path.string(), state.GifImageDib, state.GifPalette, transparent, interlaced, comment);
}

// The number of the run-time error that step raises, 0 when it raises none.
inline int raisedNumber(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

// The 8-bit picture's indices, top row first.
inline std::vector<uint8_t> indicesOf(const cDib1& dib)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < dib.Height(); ++y)
        out.insert(out.end(), dib.scanline(y), dib.scanline(y) + dib.Width());
    return out;
}

inline std::vector<uint8_t> bytesOf(const std::filesystem::path& path)
{
    const std::string s = capsilo::test::readFile(path);
    return { s.begin(), s.end() };
}

// One GIF file of our writer, taken apart.
struct GifFile {
    std::string signature; // "GIF87a" or "GIF89a"
    int width = 0, height = 0;
    uint8_t screenFlags = 0;
    std::vector<uint8_t> colourTable;
    std::vector<std::vector<uint8_t>> extensions; // label byte, then the data bytes
    std::vector<uint8_t> extensionBytes; // everything between the table and the image separator
    uint8_t imageFlags = 0;
    int minCodeSize = 0;
    std::vector<int> subBlockSizes;
    std::vector<uint8_t> data; // the sub-blocks' bytes, joined
    size_t trailerOffset = 0;

    struct Code {
        int value;
        int width;
    };
    std::vector<Code> codes; // as a decoder reads them, end code included
    std::vector<uint8_t> pixels; // in stream order
};

inline GifFile parseGif(const std::vector<uint8_t>& b)
{
    GifFile g;
    size_t p = 0;
    const auto need = [&](size_t n) {
        if (p + n > b.size())
            throw std::runtime_error("truncated GIF");
    };
    const auto u8 = [&] {
        need(1);
        return b[p++];
    };
    const auto u16 = [&] {
        const int lo = u8();
        return lo | u8() << 8;
    };
    need(6);
    g.signature.assign(b.begin(), b.begin() + 6);
    p = 6;
    g.width = u16();
    g.height = u16();
    g.screenFlags = u8();
    u8();
    u8();
    const size_t tableBytes = 3u << ((g.screenFlags & 7) + 1);
    need(tableBytes);
    g.colourTable.assign(b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + tableBytes));
    p += tableBytes;
    const size_t extensionsStart = p;
    while (u8() == 0x21) {
        std::vector<uint8_t> ext { u8() };
        for (int n = u8(); n != 0; n = u8()) {
            need(static_cast<size_t>(n));
            ext.insert(ext.end(), b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + n));
            p += static_cast<size_t>(n);
        }
        g.extensions.push_back(ext);
    }
    g.extensionBytes.assign(
        b.begin() + static_cast<long>(extensionsStart), b.begin() + static_cast<long>(p - 1));
    if (b[p - 1] != 0x2C)
        throw std::runtime_error("no image separator");
    for (int i = 0; i < 4; ++i)
        u16();
    g.imageFlags = u8();
    g.minCodeSize = u8();
    for (int n = u8(); n != 0; n = u8()) {
        need(static_cast<size_t>(n));
        g.subBlockSizes.push_back(n);
        g.data.insert(g.data.end(), b.begin() + static_cast<long>(p), b.begin() + static_cast<long>(p + n));
        p += static_cast<size_t>(n);
    }
    g.trailerOffset = p;
    if (u8() != 0x3B)
        throw std::runtime_error("no trailer");

    // The code stream, read with a decoder's width rules.
    const int clear = 1 << g.minCodeSize;
    int width = g.minCodeSize + 1;
    int next = clear + 2;
    size_t bit = 0;
    std::vector<std::vector<uint8_t>> table;
    const auto reset = [&] {
        table.assign(static_cast<size_t>(clear + 2), {});
        for (int i = 0; i < clear; ++i)
            table[static_cast<size_t>(i)] = { static_cast<uint8_t>(i) };
        width = g.minCodeSize + 1;
        next = clear + 2;
    };
    reset();
    int previous = -1;
    while (bit + static_cast<size_t>(width) <= g.data.size() * 8) {
        int code = 0;
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((g.data[bit / 8] >> (bit % 8)) & 1) << i;
        g.codes.push_back({ code, width });
        if (code == clear) {
            reset();
            previous = -1;
            continue;
        }
        if (code == clear + 1)
            break;
        std::vector<uint8_t> entry;
        if (code < static_cast<int>(table.size()) && !table[static_cast<size_t>(code)].empty())
            entry = table[static_cast<size_t>(code)];
        else if (code == next && previous >= 0) {
            entry = table[static_cast<size_t>(previous)];
            entry.push_back(entry.front());
        } else
            throw std::runtime_error("bad code " + std::to_string(code));
        if (previous >= 0 && next < 4096) {
            std::vector<uint8_t> added = table[static_cast<size_t>(previous)];
            added.push_back(entry.front());
            table.push_back(added);
            ++next;
            if (next == (1 << width) && width < 12)
                ++width;
        }
        g.pixels.insert(g.pixels.end(), entry.begin(), entry.end());
        previous = code;
    }
    return g;
}

// Rows of the interlaced order for a picture of h rows.
inline std::vector<int> interlacedRows(int h)
{
    std::vector<int> rows;
    for (const auto& [start, step] : { std::pair { 0, 8 }, { 4, 8 }, { 2, 4 }, { 1, 2 } })
        for (int y = start; y < h; y += step)
            rows.push_back(y);
    return rows;
}

// RGB bytes of a file as ImageMagick decodes it.
inline std::string magickRgb(const std::filesystem::path& file, int* exitCode = nullptr)
{
    return capsilo::test::runCommand("convert '" + file.string() + "' -depth 8 rgb:- 2>/dev/null", exitCode);
}

// RGB bytes of a file as giflib's gif2rgb decodes it.
inline std::string giflibRgb(const std::filesystem::path& file, int* exitCode = nullptr)
{
    const std::filesystem::path out = file.string() + ".rgb";
    capsilo::test::runCommand("gif2rgb -1 -o '" + out.string() + "' '" + file.string() + "' 2>&1", exitCode);
    return std::filesystem::exists(out) ? capsilo::test::readFile(out) : std::string {};
}

// RGB bytes of the 8-bit picture's pixels through its palette.
inline std::string expectedRgb(const cDib1& dib, const cPal8bpp& palette)
{
    std::string out;
    for (const uint8_t i : indicesOf(dib)) {
        out.push_back(static_cast<char>(palette.rgbR(i)));
        out.push_back(static_cast<char>(palette.rgbG(i)));
        out.push_back(static_cast<char>(palette.rgbB(i)));
    }
    return out;
}

} // namespace gif_test
