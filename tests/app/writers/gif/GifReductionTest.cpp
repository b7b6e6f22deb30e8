/*
 * Checks how a picture becomes 8-bit indices and a palette, before a GIF is written. Several tests
 * go through reduce, which sets up a GifRouteState, loads a 32-bit picture and runs PrepareGif;
 * the indices are returned, while the palette and the source copy stay in the state for further
 * checks. Palette type and dither method must be set before the conversion that reads them. The
 * other tests read the tables directly, send paletted pictures through PrepareGif, or call
 * ConvertTo8Bit itself.
 */
#include "GifTestSupport.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

using namespace gif_test;

namespace {

uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The route up to the 8-bit picture, for a 32-bit picture of w x h.
std::vector<uint8_t> reduce(
    GifRouteState& s, int type, int dither, int w, int h, const capsilo::test::PixelFunction& f)
{
    ModGifReduction::InitDitherTables(s);
    ModGifReduction::SetPaletteType(s, type);
    ModGifReduction::SetDitherMethod(s, dither);
    cDib1 loaded;
    loaded.CreateFromStdPicture(picture32(w, h, f), false);
    ModGifReduction::PrepareGif(s, loaded);
    return indicesOf(s.GifImageDib);
}

TEST(GifReduction, TablesRoundHalvesToEven)
{
    GifRouteState s;
    const GifConversionTables& t = s.tables;
    struct Share {
        int e, one, three, five, seven;
    };
    // The shares are e * k / 16 for k = 1, 3, 5, 7. For e = 8 that is 0.5, 1.5, 2.5 and 3.5, which
    // go to the even neighbours 0, 2, 2 and 4. Negative errors mirror the positive ones.
    for (const Share& c :
        { Share { 8, 0, 2, 2, 4 }, Share { 24, 2, 4, 8, 10 }, Share { 255, 16, 48, 80, 112 },
            Share { -8, 0, -2, -2, -4 }, Share { -255, -16, -48, -80, -112 } }) {
        EXPECT_EQ(t.share(t.ErrorShare1, c.e), c.one) << c.e;
        EXPECT_EQ(t.share(t.ErrorShare3, c.e), c.three) << c.e;
        EXPECT_EQ(t.share(t.ErrorShare5, c.e), c.five) << c.e;
        EXPECT_EQ(t.share(t.ErrorShare7, c.e), c.seven) << c.e;
    }
    // Cube levels are 51 apart, so level 1 starts at 26. Dithering can push a value out of 0 to
    // 255, hence -51 and 280, which must clamp to the end levels.
    for (const auto& [v, level] :
        { std::pair { 25, 0 }, { 26, 1 }, { 76, 1 }, { 77, 2 }, { -51, 0 }, { 280, 5 } })
        EXPECT_EQ(t.CubeLevel(v), level) << v;
    for (const auto& [v, level] : { std::pair { 8, 0 }, { 9, 1 }, { -8, 0 }, { 262, 15 } })
        EXPECT_EQ(t.GridLevel(v), level) << v;
    EXPECT_EQ(t.CubeIndex(5, 3, 0), 23);
}

TEST(GifReduction, BrowserPaletteMapsToTheCube)
{
    GifRouteState s;
    // Red 255 is level 5, green 128 / 51 = 2.51 rounds to 3, blue is 0: index 5 + 3 * 6 + 0 * 36 =
    // 23.
    EXPECT_EQ(reduce(s, ipBrowser, idmNone, 1, 1, [](int, int) { return rgb(255, 128, 0); }),
        std::vector<uint8_t> { 23 });
    EXPECT_EQ(s.GifPalette.Entries(), 216);
    EXPECT_EQ(s.GifImageDib.BPP(), 8);

    for (const int dither : { idmNone, idmOrdered, idmFloydSteinberg }) {
        const auto white = reduce(s, ipBrowser, dither, 9, 7, [](int, int) { return rgb(255, 255, 255); });
        EXPECT_EQ(white, std::vector<uint8_t>(63, 215)) << "dither " << dither;
    }

    // Grey 128 lies between the levels 2 (102) and 3 (153): ordered dithering
    // makes a checkerboard of them.
    const auto grey = reduce(s, ipBrowser, idmOrdered, 8, 8, [](int, int) { return rgb(128, 128, 128); });
    // A grey of level n has the index n * (1 + 6 + 36): 129 for 153 where x + y is even, else 86
    // for 102.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(grey[static_cast<size_t>(y * 8 + x)], (x + y) % 2 == 0 ? 3 * 43 : 2 * 43)
                << x << "," << y;
}

TEST(GifReduction, DiffusionPassesErrorsOfFourAndMore)
{
    struct Case {
        const char* name;
        uint32_t first;
        uint8_t second;
    };
    // The second pixel's red of 76 is the last value of level 1. A first pixel of 53, 52, 52 maps
    // to 51 with errors 2, 1, 1; 7/16 of the red error is 0.875, rounded to 1, and lifts 76 to 77,
    // which is level 2.
    for (const Case& c : { Case { "a total error of 3 stays", rgb(52, 52, 52), 1 },
             Case { "a total error of 4 moves on", rgb(53, 52, 52), 2 } }) {
        GifRouteState s;
        const auto out = reduce(s, ipBrowser, idmFloydSteinberg, 2, 1,
            [&](int x, int) { return x == 0 ? c.first : rgb(76, 0, 0); });
        EXPECT_EQ(out[1], c.second) << c.name;
    }

    // Diffusion keeps the mean: a 50 % grey field averages 128 through the palette.
    GifRouteState s;
    const auto field
        = reduce(s, ipBrowser, idmFloydSteinberg, 64, 64, [](int, int) { return rgb(128, 128, 128); });
    long sum = 0;
    for (const uint8_t i : field)
        sum += s.GifPalette.rgbG(i);
    EXPECT_NEAR(double(sum) / field.size(), 128.0, 2.0);
    // The green byte of pixel 10 in row 10: diffused errors must be carried beside the picture,
    // not written back into it.
    EXPECT_EQ(s.GifSourceDib.scanline(10)[4 * 10 + 1], 128) << "the source stays unchanged";
}

TEST(GifReduction, OptimalPaletteComesFromACopyOfAtMost150Pixels)
{
    // Red and green columns in turn: shrinking by half keeps one of them.
    const auto stripes = [](int x, int) { return x % 2 ? rgb(0, 255, 0) : rgb(255, 0, 0); };
    GifRouteState s;
    reduce(s, ipOptimal, idmNone, 300, 10, stripes);
    EXPECT_EQ(s.GifPalette.Entries(), 1);
    // The limit of 150 is on the side, not the pixel count: 100 x 60 is taken unshrunk and keeps
    // both colours. The state is reused, so this run must replace the one-entry palette.
    const auto own = reduce(s, ipOptimal, idmNone, 100, 60, stripes);
    ASSERT_EQ(s.GifPalette.Entries(), 2);
    EXPECT_EQ(s.GifPalette.rgbR(own[0]), 255);
    EXPECT_EQ(s.GifPalette.rgbG(own[1]), 255);
}

TEST(GifReduction, OptimalPaletteHoldsTheColoursOfAFewColourPicture)
{
    // Colours on the 16-level grid map to themselves with every dither method.
    const uint32_t colours[]
        = { rgb(0, 0, 0), rgb(255, 255, 255), rgb(17, 34, 51), rgb(204, 0, 119), rgb(85, 170, 255) };
    const auto picture = [&](int x, int y) { return colours[(x / 3 + y) % 5]; };
    for (const int dither : { idmNone, idmOrdered, idmFloydSteinberg }) {
        GifRouteState s;
        const auto out = reduce(s, ipOptimal, dither, 30, 20, picture);
        ASSERT_EQ(s.GifPalette.Entries(), 5);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const uint8_t i = out[static_cast<size_t>(y * 30 + x)];
                // Compared by colour, because the test does not fix the order of the palette's
                // entries.
                const uint32_t got = rgb(s.GifPalette.rgbR(i), s.GifPalette.rgbG(i), s.GifPalette.rgbB(i));
                ASSERT_EQ(got, picture(x, y)) << "dither " << dither << " at " << x << "," << y;
            }
    }
}

TEST(GifReduction, PalettedPicturesKeepTheirTableAndIndices)
{
    struct Case {
        const char* name;
        int bpp;
        std::vector<uint32_t> colours;
    };
    std::vector<uint32_t> sixteen;
    for (uint32_t i = 0; i < 16; ++i)
        sixteen.push_back(0x101010u * i + 0x000307u);
    for (const Case& c : { Case { "1 bit", 1, { 0xFFFFFF, 0x204080 } }, Case { "4 bits", 4, sixteen } }) {
        const int n = 1 << c.bpp;
        // Indices must stay below n, since pictureIndexed ORs them into the packed bytes without a
        // mask. A row of 13 pixels ends inside a byte at both depths.
        const auto index = [n](int x, int y) { return (x * 7 + y * 3) % n; };
        const auto picture = pictureIndexed(13, 6, c.bpp, c.colours, index);
        for (const int type : { ipBrowser, ipOptimal })
            for (const int dither : { idmNone, idmOrdered, idmFloydSteinberg }) {
                GifRouteState s;
                ModGifReduction::SetPaletteType(s, type);
                ModGifReduction::SetDitherMethod(s, dither);
                cDib1 loaded;
                // The returned bit depth proves that the picture was loaded as paletted; at 32
                // bits the test would take the other route.
                ASSERT_EQ(loaded.CreateFromStdPicture(picture, false), c.bpp);
                ModGifReduction::PrepareGif(s, loaded);
                ASSERT_EQ(s.GifPalette.Entries(), n) << c.name;
                EXPECT_EQ(s.GifPalette.rgbB(1), c.colours[1] & 0xFF) << c.name;
                EXPECT_EQ(s.GifSourceDib.hDIB(), 0u) << c.name;
                const auto out = indicesOf(s.GifImageDib);
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < 13; ++x)
                        ASSERT_EQ(out[static_cast<size_t>(y * 13 + x)], index(x, y))
                            << c.name << " " << x << "," << y;
            }
    }
}

TEST(GifReduction, ConversionNeedsAThirtyTwoBitSource)
{
    GifRouteState s;
    cDib1 source, target;
    cPal8bpp palette;
    source.Create(4, 4, 24);
    EXPECT_THROW(ModGifReduction::ConvertTo8Bit(s, source, target, palette), platform::core::VbError);

    ModGifReduction::SetPaletteType(s, 7);
    source.Create(4, 4, 32);
    source.Cls(0xFFFFFF);
    palette.CreateHalfTone(4);
    ModGifReduction::ConvertTo8Bit(s, source, target, palette);
    // Sixteen zeros mean that the target got the source's size but no converted pixel; through the
    // browser cube, white would be 215.
    EXPECT_EQ(indicesOf(target), std::vector<uint8_t>(16, 0)) << "an unknown palette type converts nothing";
}

} // namespace
