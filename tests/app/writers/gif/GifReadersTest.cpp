// Our files as giflib's tools and ImageMagick read them.
#include "GifTestSupport.h"

#include <gtest/gtest.h>

using namespace gif_test;
namespace fs = std::filesystem;
using capsilo::test::runCommand;

namespace {

// Packs an opaque 0xAARRGGBB pixel. The parts are not masked, so each must lie in 0 to 255 or it
// spills into its neighbour; rgb(51, 102, 204) gives 0xFF3366CC.
uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Something like a screen: a title bar gradient, a window with text-like
// specks, a photo-like corner, flat areas.
uint32_t screenish(int x, int y)
{
    if (y < 12)
        return rgb(10 + x % 200, 60, 160 + y * 4);
    if (x > 70 && y > 40)
        return rgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x + y) * 3) & 0xFF);
    if ((x * 13 + y * 7) % 29 == 0)
        return rgb(0, 0, 0);
    return x < 20 ? rgb(240, 240, 240) : rgb(255, 255, 255);
}

std::string giftext(const fs::path& file, int* exitCode)
{
    return runCommand("giftext '" + file.string() + "' 2>&1", exitCode);
}

class GifReaders : public ::testing::Test {
protected:
    capsilo::test::TempDir dir;
};

TEST_F(GifReaders, EveryPaletteAndDitherReadsAsTheChosenColours)
{
    // 71 rows do not divide by 8, so the interlace passes have 9, 9, 18 and 35 rows. 113 one-byte
    // pixels leave padding at the end of a DIB row, which must not reach the file.
    const auto picture = picture32(113, 71, screenish);
    for (const int type : { ipBrowser, ipOptimal })
        for (const int dither : { idmNone, idmOrdered, idmFloydSteinberg })
            for (const bool interlaced : { true, false }) {
                const std::string name = "palette " + std::to_string(type) + " dither "
                    + std::to_string(dither) + (interlaced ? " interlaced" : " plain");
                const fs::path file = dir
                    / (std::to_string(type) + std::to_string(dither) + std::to_string(interlaced) + ".gif");
                GifRouteState state;
                saveGif(state, picture, type, dither, file, interlaced);
                // Read after saveGif, which fills the picture and palette in state. The decoders
                // are held to the reduced colours, not to the source, so losses through palette
                // and dithering do not count.
                const std::string expected = expectedRgb(state.GifImageDib, state.GifPalette);

                int code = -1;
                const std::string text = giftext(file, &code);
                EXPECT_EQ(code, 0) << name << "\n" << text;
                EXPECT_NE(text.find("Width = 113, Height = 71"), std::string::npos) << name << "\n" << text;
                // Neither phrase contains the other, so the search cannot match the wrong case.
                EXPECT_NE(text.find(interlaced ? "Image is Interlaced" : "Image is Non Interlaced"),
                    std::string::npos)
                    << name << "\n"
                    << text;
                EXPECT_EQ(giflibRgb(file, &code), expected) << name;
                EXPECT_EQ(code, 0) << name;
                EXPECT_EQ(magickRgb(file, &code), expected) << name;
                EXPECT_EQ(code, 0) << name;
            }
}

TEST_F(GifReaders, NoiseWithClearCodesDecodesToItsIndices)
{
    constexpr int kSide = 512;
    cDib1 dib;
    ASSERT_TRUE(dib.Create(kSide, kSide, 8));
    uint32_t seed = 2024;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The product wraps at 32 bits, and the top byte is used because the low bits of such
            // a sequence repeat soon. The first step gives 87935527, so the first pixel is 5.
            seed = seed * 1664525 + 1013904223;
            dib.scanline(y)[x] = static_cast<uint8_t>(seed >> 24);
        }
    // 256 different colours, so that each decoded colour names one index.
    std::vector<uint8_t> table(1024);
    // Entries are stored blue, green, red, unused. Index 10 becomes blue 10, green 245 and red 370
    // mod 256 = 114; blue alone gives back the index.
    for (int i = 0; i < 256; ++i) {
        table[static_cast<size_t>(i) * 4] = static_cast<uint8_t>(i);
        table[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(255 - i);
        table[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(i * 37);
    }
    cPal8bpp palette;
    palette.SetPalette(table);

    for (const bool interlaced : { false, true }) {
        const fs::path file = dir / (interlaced ? "noise-interlaced.gif" : "noise.gif");
        ModGifWriter::WriteGif(file.string(), dib, palette, -1, interlaced, "");
        // Code 256 is the clear code for 8-bit data. The 12-bit table takes 4096 - 258 = 3838 new
        // strings, and noise needs nearly one code per pixel, so 262144 pixels fill it about 68
        // times; the bound of 50 leaves room for repeated pairs.
        int clears = 0;
        for (const auto& c : parseGif(bytesOf(file)).codes)
            clears += c.value == 256;
        EXPECT_GT(clears, 50);

        int code = -1;
        for (const std::string& decoded : { giflibRgb(file, &code), magickRgb(file) }) {
            // A decoder that fails gives an empty or short string; stopping here keeps the reads
            // at i + 1 and i + 2 in range.
            ASSERT_EQ(decoded.size(), size_t { 3 } * kSide * kSide) << interlaced;
            std::vector<uint8_t> indices;
            for (size_t i = 0; i < decoded.size(); i += 3)
                indices.push_back(static_cast<uint8_t>(decoded[i + 2]));
            ASSERT_EQ(indices, indicesOf(dib)) << interlaced;
            for (size_t i = 0; i < decoded.size(); i += 3)
                ASSERT_EQ(static_cast<uint8_t>(decoded[i + 1]), 255 - static_cast<uint8_t>(decoded[i + 2]));
        }
    }
}

TEST_F(GifReaders, OneColourPictureIsSaved)
{
    // 51, 102 and 204 are multiples of 51 and thus levels of the browser cube, so both palettes
    // must give the exact colour, with no error to diffuse.
    for (const int type : { ipOptimal, ipBrowser }) {
        const fs::path file = dir / ("one" + std::to_string(type) + ".gif");
        GifRouteState state;
        saveGif(state, picture32(40, 30, [](int, int) { return rgb(51, 102, 204); }), type, idmFloydSteinberg,
            file);
        ASSERT_TRUE(fs::exists(file)) << type;
        const GifFile g = parseGif(bytesOf(file));
        // A GIF colour table has at least two entries, so the single colour is followed by a black
        // filler.
        if (type == ipOptimal) {
            EXPECT_EQ(state.GifPalette.Entries(), 1);
            EXPECT_EQ(g.colourTable, (std::vector<uint8_t> { 51, 102, 204, 0, 0, 0 }));
        }
        std::string expected;
        for (int i = 0; i < 40 * 30; ++i)
            expected += std::string { char(51), char(102), char(204) };
        int code = -1;
        EXPECT_EQ(giflibRgb(file, &code), expected) << type;
        EXPECT_EQ(magickRgb(file, &code), expected) << type;
        EXPECT_EQ(code, 0);
    }
}

TEST_F(GifReaders, PalettedPicturesKeepTheirColours)
{
    std::vector<uint32_t> colours;
    for (uint32_t i = 0; i < 16; ++i)
        colours.push_back(0x0F1F2Fu * i % 0xFFFFFF);
    const auto index = [](int x, int y) { return (x / 2 + y) % 16; };
    const fs::path file = dir / "four.gif";
    GifRouteState state;
    // Colours such as 0x0F1F2F lie off the browser cube, so mapping or dithering them would show;
    // expected comes straight from the colour table.
    saveGif(state, pictureIndexed(21, 9, 4, colours, index), ipBrowser, idmOrdered, file);
    std::string expected;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 21; ++x) {
            const uint32_t c = colours[static_cast<size_t>(index(x, y))];
            expected += std::string { char(c >> 16), char(c >> 8), char(c) };
        }
    EXPECT_EQ(giflibRgb(file), expected);
    EXPECT_EQ(magickRgb(file), expected);
    // 0xF3 sets the global table flag and holds 3 in its low three bits: a table of 2 << 3 = 16
    // entries, not one widened to 256.
    EXPECT_EQ(parseGif(bytesOf(file)).screenFlags, 0xF3);
}

TEST_F(GifReaders, CommentAndTransparencyAreUnderstood)
{
    const fs::path file = dir / "extensions.gif";
    GifRouteState state;
    const auto halves = [](int x, int) { return x < 4 ? rgb(255, 255, 255) : rgb(255, 0, 0); };
    // White has the cube levels 5, 5, 5 and so the index 5 + 5 * 6 + 5 * 36 = 215, which is passed
    // as the transparent one.
    saveGif(state, picture32(8, 8, halves), ipBrowser, idmNone, file, false, 215, "Aufnahme vom Büro");
    int code = -1;
    const std::string text = giftext(file, &code);
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find("GIF89 comment"), std::string::npos) << text;
    EXPECT_NE(text.find("Transparent Index: 215"), std::string::npos) << text;
    const std::string comment = runCommand("identify -format '%c' '" + file.string() + "'");
    EXPECT_EQ(comment,
        "Aufnahme vom B\xFC"
        "ro")
        << "the comment is in the ANSI code page";
    const std::string pixels = runCommand(
        "convert '" + file.string() + "' -depth 8 -format '%[fx:p{1,1}.a] %[fx:p{6,1}.a]' info:");
    EXPECT_EQ(pixels, "0 1") << "white is transparent, red is not";
}

} // namespace
