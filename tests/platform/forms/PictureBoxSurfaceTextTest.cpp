/*
 * Measures text on a picture box surface and checks how the surface's font properties act on the
 * font object it was given. Expected sizes come from GetTextExtentPoint32 on the surface's own
 * device context, so the measuring test needs no fixed glyph sizes. That test compares in pixels
 * first and repeats the check in twips. The font test changes face and size through the surface
 * and reads them back from the shared object.
 */
#include "platform/forms/PictureBoxSurface.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

using platform::forms::PictureBoxSurface;
using platform::forms::vbPixels;
using platform::forms::vbTwips;

namespace {

platform::gdi::SIZE extentOn(const PictureBoxSurface& s, std::string_view text)
{
    platform::gdi::SIZE size {};
    EXPECT_TRUE(platform::gdi::GetTextExtentPoint32(s.hDC(), text, &size));
    return size;
}

} // namespace

TEST(PictureBoxSurfaceText, MeasuresTheWidestLineAndEveryLineBreakInTheScaleMode)
{
    PictureBoxSurface s(1500, 1500);
    s.surfaceFont(std::make_shared<platform::ole::StdFont>("Arial", 12));
    s.ScaleMode(vbPixels);
    const int line = extentOn(s, "x").cy;
    const int wide = extentOn(s, "Wide line").cx;
    // Tiny or zero extents would let the comparisons below pass without real measuring, so the
    // test stops here.
    ASSERT_GT(line, 10);
    struct Case {
        const char* shows;
        std::string text;
        double width, height;
    };
    const Case cases[] = {
        { "one line", "Wide line", double(wide), double(line) },
        { "the empty text is a line high", "", 0, double(line) },
        { "CR LF ends a line, the widest counts", "ab\r\nWide line", double(wide), 2.0 * line },
        { "a lone LF and a lone CR each end one", "Wide line\nab\rc", double(wide), 3.0 * line },
        { "a break at the end starts an empty line", "Wide line\r\n", double(wide), 2.0 * line },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.TextWidth(c.text), c.width) << c.shows;
        EXPECT_EQ(s.TextHeight(c.text), c.height) << c.shows;
    }
    s.ScaleMode(vbTwips);
    // A pixel is 15 twips, so a width of 40 pixels reads 600; two lines give 2 * 15 = 30 twips for
    // each pixel of line height.
    EXPECT_EQ(s.TextWidth("Wide line"), wide * 15.0);
    EXPECT_EQ(s.TextHeight("a\nb"), line * 30.0);
}

TEST(PictureBoxSurfaceText, FaceAndSizeChangeTheSurfaceFontObjectAndRefuseNonsense)
{
    PictureBoxSurface s(1500, 1500);
    s.ScaleMode(vbPixels);
    auto font = std::make_shared<platform::ole::StdFont>("Arial", 10);
    s.surfaceFont(font);
    const double small = s.TextHeight("x");
    s.FontSize(20);
    EXPECT_EQ(font->Size(), 20) << "the surface's font object itself";
    EXPECT_EQ(s.FontSize(), 20);
    // Twice the point size should about double the height; 1.7 leaves room for rounding to whole
    // pixels.
    EXPECT_GT(s.TextHeight("x"), small * 1.7) << "measured in the new size at once";
    EXPECT_NE(s.TextWidth("iiii"), s.TextWidth("WWWW"));
    s.FontName("Courier New");
    EXPECT_EQ(font->Name(), "Courier New");
    EXPECT_EQ(s.FontName(), "Courier New");
    EXPECT_EQ(s.TextWidth("iiii"), s.TextWidth("WWWW")) << "a fixed-pitch face measures now";

    EXPECT_EQ(capsilo::test::raised([&] { s.FontName(""); }), 380);
    for (double refused : { 0.0, -3.0, 2160.5 })
        EXPECT_EQ(capsilo::test::raised([&] { s.FontSize(refused); }), 380) << refused;
    // The refused values must leave the last accepted face and size in place.
    EXPECT_EQ(s.FontName(), "Courier New");
    EXPECT_EQ(s.FontSize(), 20);

    PictureBoxSurface bare(300, 300);
    bare.FontSize(14);
    EXPECT_EQ(bare.FontSize(), 14) << "a surface without a font gets one of its own";
    EXPECT_GT(bare.TextHeight("x"), 0);
}
