/*
 * Clones areas of a bitmap with GdipCloneBitmapArea and checks the format and pixels of the
 * result, then the requests it refuses. Both tests walk a table of cases under SCOPED_TRACE, so a
 * failure names its case. Bitmaps go into an ImagePtr right after they are made, which frees them
 * even when a later assertion leaves the test.
 */
#include "tests/platform/gdiplus/encoders/EncoderFixture.h"

#include <cmath>

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

TEST_F(EncoderTest, ACloneOfAnAreaTakesTheAskedPixelFormat)
{
    Canvas canvas(4, 2, 0);
    // Brightness 128 is the first white; pure blue is dark, pure green light.
    const uint32_t row0[] = { 0x00808080, 0x007F7F7F, 0x000000FF, 0x0000FF00 };
    const uint32_t row1[] = { 0x00FFFFFF, 0x00000000, 0x00FF0000, 0x00FFFF00 };
    for (int x = 0; x < 4; ++x) {
        canvas.at(x, 0) = row0[x];
        canvas.at(x, 1) = row1[x];
    }
    GpBitmap* source = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), 0, &source), Ok);
    const ImagePtr owner(source);
    // Gives one pixel an alpha of 0x40: the ARGB case must return it unchanged, the 24-bit case
    // must turn it into 0xFF.
    GdipBitmapSetPixel(source, 3, 1, 0x40FFFF00);

    const struct {
        const char* name;
        PixelFormat format;
        // In the rounding case 0.6 goes to column 1, 0.4 to row 0 and the size to 1 x 1, which
        // picks the 0x7F7F7F of row0[1].
        RectF area;
        std::vector<ARGB> pixels;
    } cases[] = {
        { "one bit: black or white by brightness", PixelFormat1bppIndexed, { 0, 0, 4, 2 },
            { 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,
                0xFFFFFFFF } },
        { "ARGB keeps alpha", PixelFormat32bppARGB, { 2, 1, 2, 1 }, { 0xFFFF0000, 0x40FFFF00 } },
        { "RGB makes it opaque", PixelFormat24bppRGB, { 3, 1, 1, 1 }, { 0xFFFFFF00 } },
        { "the area is rounded to whole pixels", PixelFormat32bppRGB, { 0.6f, 0.4f, 1.4f, 0.6f },
            { 0xFF7F7F7F } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GpBitmap* clone = nullptr;
        ASSERT_EQ(
            GdipCloneBitmapArea(c.area.X, c.area.Y, c.area.Width, c.area.Height, c.format, source, &clone),
            Ok);
        const ImagePtr cloned(clone);
        PixelFormat format = 0;
        GdipGetImagePixelFormat(clone, &format);
        EXPECT_EQ(format, c.format);
        uint32_t width = 0;
        GdipGetImageWidth(clone, &width);
        EXPECT_TRUE(samePixels(pixelsOf(clone), c.pixels, width));
    }
}

TEST_F(EncoderTest, ACloneOutsideTheBitmapOrInAnUnknownFormatIsRefused)
{
    const ImagePtr image = makeBitmap(Source::Opaque);
    // Comparisons with NaN come out false, so a range check that looks for values too small or too
    // large would let it through.
    const float nan = std::nanf("");
    const struct {
        const char* name;
        RectF area;
        PixelFormat format;
        GpStatus status;
    } cases[] = {
        { "past the right edge", { 1, 0, kWidth, 1 }, PixelFormat32bppARGB, InvalidParameter },
        { "above the top", { 0, -1, 1, 1 }, PixelFormat32bppARGB, InvalidParameter },
        { "no width", { 0, 0, 0, 1 }, PixelFormat32bppARGB, InvalidParameter },
        { "not a number", { nan, 0, 1, 1 }, PixelFormat32bppARGB, InvalidParameter },
        { "a format without a clone", { 0, 0, 1, 1 }, PixelFormat8bppIndexed, NotImplemented },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as an address that is no bitmap, so the null check below passes when the refusing
        // call itself cleared the pointer.
        GpBitmap* clone = reinterpret_cast<GpBitmap*>(1);
        EXPECT_EQ(GdipCloneBitmapArea(
                      c.area.X, c.area.Y, c.area.Width, c.area.Height, c.format, image.get(), &clone),
            c.status);
        EXPECT_EQ(clone, nullptr);
    }
}

} // namespace

} // namespace capsilo::test
