/*
 * Tests cPal8bpp against colours worked out by hand: the fixed palettes, the search for the
 * nearest colour and the palettes derived from a picture. fill32 turns a function into a 32-bit
 * section for CreateOptimal, and entry() reads a palette entry back as a tuple that can be
 * compared and sorted. One order matters: a table passed to SetPalette, or a changed entry,
 * reaches ClosestIndex only after BuildLogicalPalette, while CreateOptimal leaves the search ready
 * by itself.
 */
#include "GifTestSupport.h"

#include "app/writers/cPal8bpp.h"
#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace gif_test;

namespace {

using Rgb = std::tuple<int, int, int>;

// Slots past Entries() can be read as well; the tests expect black there, as in slot 216 of a
// palette with 216 entries.
Rgb entry(const cPal8bpp& p, int i)
{
    const auto e = static_cast<uint8_t>(i);
    return { p.rgbR(e), p.rgbG(e), p.rgbB(e) };
}

// A 32-bit section from 0x00RRGGBB pixels.
void fill32(cDib1& dib, int w, int h, const std::function<uint32_t(int, int)>& f)
{
    // The alpha byte is set to opaque, and false keeps the picture's own 32 bits, the depth
    // CreateOptimal works on.
    dib.CreateFromStdPicture(picture32(w, h, [&](int x, int y) { return 0xFF000000 | f(x, y); }), false);
}

TEST(cPal8bpp, FixedPalettes)
{
    cPal8bpp p;
    // Level 4 gives 6 steps per channel and 6 x 6 x 6 = 216 entries; levels 1 and 3 give 3 and 5
    // steps. Red runs fastest, so the index is red + 6 x green + 36 x blue: entry 5 is full red, 6
    // the first green step and 36 the first blue step.
    p.CreateHalfTone(4);
    EXPECT_EQ(p.Entries(), 216);
    EXPECT_EQ(entry(p, 0), Rgb(0, 0, 0));
    EXPECT_EQ(entry(p, 5), Rgb(255, 0, 0));
    EXPECT_EQ(entry(p, 6), Rgb(0, 51, 0));
    EXPECT_EQ(entry(p, 36), Rgb(0, 0, 51));
    EXPECT_EQ(entry(p, 215), Rgb(255, 255, 255));
    EXPECT_EQ(entry(p, 216), Rgb(0, 0, 0));

    p.CreateHalfTone(1);
    EXPECT_EQ(p.Entries(), 27);
    EXPECT_EQ(entry(p, 1), Rgb(128, 0, 0));
    EXPECT_EQ(entry(p, 26), Rgb(255, 255, 255));
    p.CreateHalfTone(3);
    EXPECT_EQ(p.Entries(), 125);
    // 192 is three steps of 64, not 255 x 3 / 4 = 191.25. A fourth step would reach 256, so the
    // top entry is 255.
    EXPECT_EQ(entry(p, 3), Rgb(192, 0, 0));
    EXPECT_EQ(entry(p, 4), Rgb(255, 0, 0));
    p.CreateHalfTone(2);
    EXPECT_EQ(entry(p, 2), Rgb(170, 0, 0));
    EXPECT_EQ(raisedNumber([&] { p.CreateHalfTone(5); }), platform::core::vbErrInvalidCall);

    p.CreateWebsafe();
    EXPECT_EQ(p.Entries(), 256);
    EXPECT_EQ(entry(p, 7), Rgb(192, 192, 192));
    EXPECT_EQ(entry(p, 8), Rgb(51, 0, 0));
    EXPECT_EQ(entry(p, 215), Rgb(204, 255, 255));
    EXPECT_EQ(entry(p, 216), Rgb(0, 0, 0));
    // A grey ramp in steps of 8 starts at 216: entry 247 is (247 - 216) x 8 = 248.
    EXPECT_EQ(entry(p, 217), Rgb(8, 8, 8));
    EXPECT_EQ(entry(p, 247), Rgb(248, 248, 248));
    EXPECT_EQ(entry(p, 248), Rgb(128, 128, 128));
    EXPECT_EQ(entry(p, 255), Rgb(255, 255, 255));
    EXPECT_FALSE(p.isGreyscale());

    p.CreateEGA();
    EXPECT_EQ(p.Entries(), 16);
    EXPECT_EQ(entry(p, 1), Rgb(128, 0, 0));
    EXPECT_EQ(entry(p, 13), Rgb(255, 0, 255));

    p.CreateGreyScale(1);
    EXPECT_EQ(p.Entries(), 16);
    // 16 levels lie 255 / 15 = 17 apart, so entry 3 is 51.
    EXPECT_EQ(entry(p, 3), Rgb(51, 51, 51));
    EXPECT_TRUE(p.isGreyscale());
    // The failing call also wipes the 16 greys of the call before, so the palette is empty
    // afterwards.
    EXPECT_EQ(raisedNumber([&] { p.CreateGreyScale(3); }), platform::core::vbErrDivisionByZero);
    EXPECT_EQ(p.Entries(), 0);
    EXPECT_FALSE(p.isGreyscale());
}

TEST(cPal8bpp, NearestColoursComeFromTheBuiltPalette)
{
    cPal8bpp p;
    EXPECT_EQ(raisedNumber([&] { p.lpPalette(); }), platform::core::vbErrSubscript);
    std::vector<uint8_t> table(16 * 4);
    for (int i = 0; i < 16; ++i)
        table[static_cast<size_t>(i) * 4 + 2] = static_cast<uint8_t>(i * 16); // reds
    p.SetPalette(table);
    EXPECT_EQ(p.Entries(), 16);
    EXPECT_EQ(entry(p, 16), Rgb(0, 0, 0));
    // SetPalette fills the entries but does not prepare the search, which is refused until
    // BuildLogicalPalette has run.
    EXPECT_EQ(raisedNumber([&] { p.ClosestIndex(1, 2, 3); }), platform::core::vbErrInvalidCall);

    p.BuildLogicalPalette();
    EXPECT_EQ(p.ClosestIndex(100, 0, 0), 6); // 96 is nearer than 112
    EXPECT_EQ(p.ClosestIndex(104, 0, 0), 6); // a tie goes to the lower index
    p.rgbR(6, 255);
    EXPECT_EQ(p.ClosestIndex(100, 0, 0), 6) << "changes count after the next build";
    p.BuildLogicalPalette();
    // Entry 6 is now at 255, so 112 at a distance of 12 beats 80 at a distance of 20.
    EXPECT_EQ(p.ClosestIndex(100, 0, 0), 7);
    // The starting values differ from the expected ones, so each output has to be written.
    uint8_t r = 0, g = 1, b = 1;
    p.ClosestColor(250, 3, 3, r, g, b);
    EXPECT_EQ(Rgb(r, g, b), Rgb(255, 0, 0));

    std::vector<uint8_t> back;
    p.GetPalette(back);
    EXPECT_EQ(back.size(), 64u);
    EXPECT_EQ(back[6 * 4 + 2], 255);
}

TEST(cPal8bpp, OptimalPalettes)
{
    struct Case {
        const char* name;
        std::function<uint32_t(int, int)> pixel;
        int w, h;
        int exactEntries; // -1: at most 256
    };
    const Case cases[] = {
        { "a uniform picture gives its one colour", [](int, int) { return 0x123456u; }, 20, 20, 1 },
        { "ten colours stay exact", [](int x, int) { return uint32_t(x % 10) * 0x1B0103u; }, 40, 3, 10 },
        { "300 colours give at most 256", [](int x, int y) { return uint32_t(x * 0x010305 + y * 0x290000); },
            100, 3, -1 },
        { "a picture of every grey level", [](int x, int) { return uint32_t(x) * 0x010101u; }, 256, 2, -1 },
    };
    for (const Case& c : cases) {
        cDib1 dib;
        fill32(dib, c.w, c.h, c.pixel);
        cPal8bpp p;
        p.CreateOptimal(dib, 256, 8, 1, 1, 1);
        if (c.exactEntries > 0) {
            ASSERT_EQ(p.Entries(), c.exactEntries) << c.name;
            std::set<Rgb> colours, wanted;
            for (int i = 0; i < p.Entries(); ++i)
                colours.insert(entry(p, i));
            // Row 0 is enough, because the colour does not depend on y in either exact case.
            for (int x = 0; x < c.w; ++x) {
                const uint32_t v = c.pixel(x, 0);
                wanted.insert({ v >> 16 & 0xFF, v >> 8 & 0xFF, v & 0xFF });
            }
            if (c.exactEntries == static_cast<int>(wanted.size())) {
                EXPECT_EQ(colours, wanted) << c.name;
            }
        } else {
            EXPECT_GT(p.Entries(), 64) << c.name;
            EXPECT_LE(p.Entries(), 256) << c.name;
        }
        // No BuildLogicalPalette comes first: CreateOptimal has to leave the search ready, or
        // ClosestIndex would raise an error.
        EXPECT_EQ(p.ClosestIndex(0, 0, 0) < p.Entries(), true) << c.name;
    }

    // 0 and 1 of a channel share a leaf; their mean 0.5 goes to the even 0.
    cDib1 zeroOne;
    fill32(zeroOne, 4, 1, [](int x, int) { return uint32_t(x % 2); });
    cPal8bpp p;
    p.CreateOptimal(zeroOne, 256, 8, 1, 1, 1);
    ASSERT_EQ(p.Entries(), 1);
    EXPECT_EQ(entry(p, 0), Rgb(0, 0, 0));

    // p still holds the single entry from above, and an 8-bit section must not clear it.
    cDib1 eight;
    eight.Create(4, 4, 8);
    p.CreateOptimal(eight, 256, 8, 1, 1, 1);
    EXPECT_EQ(p.Entries(), 1) << "a picture of another depth changes nothing";
}

} // namespace
