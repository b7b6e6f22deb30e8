/*
 * Draws small pictures made from pixel functions into memory stores and compares the resulting
 * pixel words, sizes and return values with exact numbers. Helpers build the picture and the host,
 * run one draw and boil the outcome down to a single integer, so that one table can hold many edge
 * cases. The remaining tests compare whole stores, either with each other or with the pixel
 * function that made them. Which drawing road is taken depends on switches set on the picture
 * before the draw: GDI+, the alpha-blend call or the library's own loops. One test also turns GDI+
 * off outside the stores and has to turn it on again.
 */
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/picta/image/PictureFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace picta;
using namespace picta_test;
namespace gdi = platform::gdi;

uint32_t opaqueWhite(int32_t, int32_t)
{
    return bgra(255, 255, 255, 255);
}

// An alpha of 0 everywhere lets a test find the pixels a draw reached by looking at their alpha
// alone.
uint32_t transparent(int32_t, int32_t)
{
    return 0;
}

// A draw into a host of w x h filled with background; the host after it.
struct Drawn {
    // What the render returned, kept beside the host because a refused draw leaves a host that can
    // still be read.
    bool result = false;
    // Shared ownership lets a Drawn be returned and copied without copying pixels. In a call such
    // as differences(*draw(45).host, ...) the temporary keeps the store alive until the comparison
    // is done.
    std::shared_ptr<c32bppDIB> host = std::make_shared<c32bppDIB>();
};

Drawn drawInto(int32_t w, int32_t h, uint32_t (*background)(int32_t, int32_t),
    const std::function<bool(c32bppDIB&)>& render)
{
    Drawn drawn;
    // fill also sets the host's Alpha from the words, so a white host counts as opaque and a
    // transparent one does not. A failed assertion inside fill leaves only fill, and the render
    // below still runs.
    fill(*drawn.host, w, h, background);
    drawn.result = render(*drawn.host);
    return drawn;
}

// Positions where two stores of the same size differ.
int64_t differences(const c32bppDIB& a, const c32bppDIB& b)
{
    // A size mismatch gives -1, which fails both a check for 0 differences and a check for more
    // than 0.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int64_t count = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            count += wordAt(a, x, y) != wordAt(b, x, y);
    return count;
}

// One picture of one pixel, drawn by the own loops.
std::shared_ptr<c32bppDIB> onePixel(uint32_t word)
{
    auto picture = std::make_shared<c32bppDIB>();
    // The word is stored as it is, so its colour bytes must already be multiplied by its alpha and
    // must not exceed it.
    fill(*picture, 1, 1, [word](int32_t, int32_t) { return word; });
    ownLoops(*picture);
    return picture;
}

// The host's only pixel after drawing the pixel word over background with
// opacity, grey scale and light adjustment.
int64_t blendedOnHost(uint32_t word, uint32_t background, int32_t opacity, int32_t grey = -1, float light = 0)
{
    const auto picture = onePixel(word);
    c32bppDIB host;
    fill(host, 1, 1, [background](int32_t, int32_t) { return background; });
    // The zero sizes draw the picture at its own size. A word over white keeps its own bytes and
    // adds the part its alpha leaves free: alpha 128 leaves 127, so red is 128 + 127 = 255 while
    // blue and green are 127. The expected grey 124 agrees with weights of 0.299, 0.587 and 0.114:
    // 59.8 + 58.7 + 5.7 = 124.2.
    if (!picture->Render(0, 0, 0, 0, 0, 0, 0, 0, 0, opacity, true, false, &host, grey, light))
        return -1;
    // The unsigned word widens to a value that is never negative, so it cannot be mistaken for the
    // -1 of a refused draw.
    return wordAt(host, 0, 0);
}

// The same through a device context: the 24-bit copy of the destination.
int64_t blendedOnDC(uint32_t word, uint32_t background, int32_t opacity, int32_t grey = -1)
{
    const auto picture = onePixel(word);
    c32bppDIB target;
    fill(target, 1, 1, [background](int32_t, int32_t) { return background; });
    // The host's pixels are reached through a device context here, and the store is passed as a
    // null pointer. The context is given back before the pixel is read.
    const gdi::HDC dc = target.LoadDIBinDC(true);
    const bool drawn = picture->Render(dc, 0, 0, 0, 0, 0, 0, 0, 0, opacity, true, false, nullptr, grey);
    target.LoadDIBinDC(false);
    // The top byte is masked off because this road is compared by colour only: white under alpha
    // 128, red 128 gives 0xFF7F7F.
    return drawn ? int64_t(wordAt(target, 0, 0) & 0xFFFFFF) : -1;
}

int64_t lightened(uint32_t word, float light, int byteIndex)
{
    const auto picture = onePixel(word);
    PixelArray adjusted;
    // The light shifts a colour by a percentage of the pixel's alpha and the result stays within 0
    // and that alpha. With alpha 200 and red 150, -50 gives 150 - 100 = 50, while +50 would give
    // 250 and stops at 200. The byte index counts B, G, R, A, so 2 is red.
    c32bppDIB::AdjustLightness(picture.get(), light, adjusted);
    return adjusted.bytes.at(size_t(byteIndex));
}

int64_t shadowAlpha(int32_t w, int32_t h, int32_t depth, int32_t x, int32_t y)
{
    c32bppDIB picture;
    fill(picture, w, h, opaqueWhite);
    const auto shadow = picture.CreateDropShadow(depth, 0x0000FF);
    // The position is in the shadow's own coordinates, and the shadow is larger than the picture
    // when it has a depth. The centre of a 3 x 3 picture is therefore (2, 2) at depth 1 and (1, 1)
    // at depth 0.
    return shadow ? int64_t(wordAt(*shadow, x, y) >> 24) : -1;
}

// The first column of row 0 that the draw reached.
int64_t firstDrawnColumn(const c32bppDIB& host)
{
    // Works only on a host that was transparent before the draw, since any alpha other than 0
    // counts as drawn. A row without such a pixel gives -1.
    for (int32_t x = 0; x < host.Width(); ++x)
        if (wordAt(host, x, 0) >> 24)
            return x;
    return -1;
}

// A one-row pattern of width w drawn by the own nearest loops into a
// transparent one-row host of hostWidth: how many of the host's columns i
// hold the picture's column expected[i] (all agree at expected.size()).
int64_t rowDrawnOwnNearest(int32_t w, int32_t hostWidth,
    const std::function<bool(c32bppDIB&, c32bppDIB&)>& render, const std::vector<int32_t>& expected)
{
    c32bppDIB picture;
    // The pattern gives each column its own colour, so a host pixel shows which picture column it
    // came from.
    fill(picture, w, 1, pattern);
    ownLoops(picture);
    picture.HighQualityInterpolation(false);
    const Drawn d
        = drawInto(hostWidth, 1, transparent, [&](c32bppDIB& host) { return render(picture, host); });
    int64_t agree = 0;
    // The result of the draw need not be checked: after a refused draw the host's words are 0,
    // which equals no opaque pattern word, and the count falls short.
    for (size_t i = 0; i < expected.size(); ++i)
        agree += wordAt(*d.host, int32_t(i), 0) == wordAt(picture, expected[i], 0);
    return agree;
}

// The blues of two output pixels (counted bottom-up, row by row) of the
// bilinear resampling of (0, 0, sw, sh) of a w x h picture to ow x oh, as
// first * 1000 + second.
int64_t bilinearBlues(int32_t w, int32_t h, uint32_t (*blue)(int32_t, int32_t), int32_t sw, int32_t sh,
    int32_t ow, int32_t oh, size_t first, size_t second)
{
    c32bppDIB picture;
    // Only blue varies, so one byte of each output pixel tells how the source pixels were mixed.
    fill(picture, w, h, [blue](int32_t x, int32_t y) { return bgra(blue(x, y), 0, 0, 255); });
    picture.HighQualityInterpolation(true);
    PixelArray out, in;
    float light = 0;
    // The resampler is called directly, without a destination. For the 1 x 4 picture the blues are
    // 130, 90, 50, 10 from the bottom up. Halved to two rows, output row 0 falls on source row 0
    // and gives 130. Output row 1 falls exactly on source row 2 but takes row 1 alone, which is
    // 90.
    if (!picture.ScaleImage(0, out, in, nullptr, 0, 0, sw, sh, 0, 0, ow, oh, light))
        return -1;
    // Both blues are at most 255, so the factor 1000 keeps them apart: 130 and 90 read as 130090.
    return int64_t(out.bytes.at(first * 4)) * 1000 + out.bytes.at(second * 4);
}

struct Case {
    const char* name;
    // The work sits in a function so that building the table draws nothing. Each case runs only in
    // the loop at the end, where its name goes with a failure.
    std::function<int64_t()> actual;
    int64_t expected;
};

TEST(c32bppDIBRender, EdgeCaseNumbers)
{
    const uint32_t white = bgra(255, 255, 255, 255);
    // Cases that capture do so by reference and run before this function returns, so white is
    // still there when they use it. An opacity above 100 counts by its remainder, and 200 as full:
    // 150 gives alpha 127, the whole part of 127.5. Unlike the display control's property, a
    // negative opacity draws nothing.
    const std::vector<Case> cases = {
        { "grey scale 0 draws red 200, green 100, blue 50 as grey 124",
            [] { return blendedOnHost(bgra(50, 100, 200, 255), 0, 100, 0); }, bgra(124, 124, 124, 255) },
        { "grey scale 0 through a device context",
            [] { return blendedOnDC(bgra(50, 100, 200, 255), 0, 100, 0); }, 0x7C7C7C },
        { "a grey-scale row outside the table is row 0",
            [] { return blendedOnHost(bgra(50, 100, 200, 255), 0, 100, 12); }, bgra(124, 124, 124, 255) },
        { "alpha 128, red 128 over white gives red 255 and blue 127",
            [&] { return blendedOnHost(bgra(0, 0, 128, 128), white, 100); }, bgra(127, 127, 255, 255) },
        { "the same over white through a device context",
            [&] { return blendedOnDC(bgra(0, 0, 128, 128), white, 100); }, 0xFF7F7F },
        { "grey of a half-transparent pixel keeps the host's alpha rule",
            [&] { return blendedOnHost(bgra(0, 0, 128, 128), 0, 100, 0); }, bgra(38, 38, 38, 128) },
        { "light 50 on alpha 200, red 150 stops at the alpha",
            [] { return lightened(bgra(0, 0, 150, 200), 50, 2); }, 200 },
        { "light -50 on alpha 200, red 150 gives 50", [] { return lightened(bgra(0, 0, 150, 200), -50, 2); },
            50 },
        { "light 150 counts as none",
            [] { return blendedOnHost(bgra(0, 0, 150, 200), 0, 100, -1, 150) >> 16 & 255; }, 150 },
        { "opacity 0 without a destination succeeds",
            [&] { return int64_t(onePixel(white)->Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 0)); }, 1 },
        { "opacity -50 draws nothing", [&] { return blendedOnHost(white, 0, -50); }, 0 },
        { "opacity 150 draws at 50 percent", [&] { return blendedOnHost(white, 0, 150) >> 24; }, 127 },
        { "opacity 200 draws fully", [&] { return blendedOnHost(white, 0, 200) >> 24; }, 255 },
        { "opacity 100 draws fully", [&] { return blendedOnHost(white, 0, 100) >> 24; }, 255 },
        { "shadow of an opaque 3 x 3 at depth 1: centre alpha 170", [] { return shadowAlpha(3, 3, 1, 2, 2); },
            170 },
        { "shadow at depth 15 is 20 pixels wider, as depth 10",
            [] {
                c32bppDIB picture;
                fill(picture, 3, 3, opaqueWhite);
                const auto shadow = picture.CreateDropShadow(15, 0);
                // Width and height are packed as width * 100 + height. Depth 15 counts as 10, with
                // 10 pixels added on each side: 3 + 20 = 23, hence 2323.
                return shadow ? int64_t(shadow->Width()) * 100 + shadow->Height() : -1;
            },
            2323 },
        { "shadow at depth 0 leaves its last column empty", [] { return shadowAlpha(3, 3, 0, 2, 1); }, 0 },
        { "shadow at depth 0 keeps the other columns", [] { return shadowAlpha(3, 3, 0, 1, 1); }, 255 },
        { "inverse of blue 28 at alpha 128 is blue 100",
            [] {
                // The inverse of a premultiplied colour is taken from the alpha and not from 255:
                // 128 - 28 = 100.
                const auto picture = onePixel(bgra(28, 0, 0, 128));
                picture->MakeImageInverse();
                return int64_t(wordAt(*picture, 0, 0) & 255);
            },
            100 },
        { "nearest 2 x 1 to 4 x 1 takes columns 0, 0, 1, 1",
            [] {
                return rowDrawnOwnNearest(2, 4,
                    [](c32bppDIB& picture, c32bppDIB& host) {
                        return picture.Render(0, 0, 0, 4, 1, 0, 0, 0, 0, 100, true, false, &host);
                    },
                    { 0, 0, 1, 1 });
            },
            4 },
        { "bilinear at a whole row k > 0 takes row k - 1 alone",
            [] {
                // Bottom-up output rows 0 and 1 are bottom-up source rows 0 and 1.
                return bilinearBlues(
                    1, 4, [](int32_t, int32_t y) { return uint32_t(10 + y * 40); }, 1, 4, 1, 2, 0, 1);
            },
            130 * 1000 + 90 },
        { "bilinear at the rectangle's last column takes it alone",
            [] {
                // The rectangle holds columns 0 and 1 with blues 0 and 100, drawn to four columns
                // in steps of half a pixel. Output column 1 lies at 0.5 and gives 50. Column 3
                // lies at 1.5 and gives 100, because the 200 of column 2 is outside the rectangle
                // and must not be mixed in.
                return bilinearBlues(
                    3, 1, [](int32_t x, int32_t) { return uint32_t(x * 100); }, 2, 1, 4, 1, 1, 3);
            },
            50 * 1000 + 100 },
        { "srcWidth -20 draws the rightmost 20 columns mirrored onto 40",
            [] {
                // Host columns 0 and 1 take picture column 29, the next two 28, and so on down to
                // column 10 for host columns 38 and 39.
                std::vector<int32_t> columns;
                for (int32_t i = 0; i < 40; ++i)
                    columns.push_back(29 - i / 2);
                return rowDrawnOwnNearest(
                    30, 40,
                    [](c32bppDIB& picture, c32bppDIB& host) {
                        return picture.Render(0, 0, 0, 40, 0, 0, 0, -20, 0, 100, true, false, &host);
                    },
                    columns);
            },
            40 },
        { "CenterOnDestXY with width 101 moves 50 to the left",
            [] {
                c32bppDIB picture;
                fill(picture, 101, 1, opaqueWhite);
                ownLoops(picture);
                // Half of 101 is cut to 50, so centring on x 100 puts the left edge at 100 - 50 =
                // 50.
                const Drawn d = drawInto(200, 1, transparent, [&](c32bppDIB& host) {
                    return picture.Render(
                        0, 100, 0, 0, 0, 0, 0, 0, 0, 100, true, false, &host, -1, 0, 0, true);
                });
                return firstDrawnColumn(*d.host);
            },
            50 },
        { "a mirrored draw past the left edge is cut, not moved",
            [] {
                return rowDrawnOwnNearest(10, 10,
                    [](c32bppDIB& picture, c32bppDIB& host) {
                        // The mirrored picture covers host columns -4 to 5. Its first four
                        // columns, 9 to 6 of the picture, fall outside, so host column 0 holds
                        // picture column 5. A draw moved to the edge instead would begin with 9.
                        return picture.Render(0, -4, 0, -10, 0, 0, 0, 0, 0, 100, true, false, &host);
                    },
                    { 5, 4, 3, 2, 1, 0 });
            },
            6 },
        { "a checkerboard cell below one pixel is refused",
            [] {
                c32bppDIB board;
                board.InitializeDIB(4, 4);
                return int64_t(board.CreateCheckerBoard(0, 0xFFFFFF, 0xC0C0C0));
            },
            0 },
        { "checkerboard cells alternate along rows and down columns",
            [] {
                c32bppDIB board;
                board.InitializeDIB(30, 30);
                if (!board.CreateCheckerBoard(12, 0xFFFFFF, 0xC0C0C0) || board.Alpha()
                    || board.ImageType() != img_CheckerBoard)
                    return int64_t(-1);
                const auto grey
                    = [&](int32_t x, int32_t y) { return int64_t(wordAt(board, x, y) == 0xFFC0C0C0u); };
                // Each digit is one sample. With cells of 12, (11, 11) is still in the first cell
                // and white, (12, 0) and (0, 12) are in its grey neighbours, and (29, 29) is two
                // cells along both ways and white again: 0110.
                return grey(11, 11) * 1000 + grey(12, 0) * 100 + grey(0, 12) * 10 + grey(29, 29);
            },
            110 },
        { "a region style outside 0..2 is none",
            [] {
                c32bppDIB picture;
                fill(picture, 3, 1, opaqueWhite);
                return int64_t(picture.CreateRegion(3));
            },
            0 },
        { "the shaped region of alphas 255, 0, 255 moves by the offset",
            [] {
                c32bppDIB picture;
                fill(picture, 3, 1, [](int32_t x, int32_t) { return x == 1 ? 0u : bgra(9, 9, 9, 255); });
                // The wrapper owns the region handle and releases it on each way out of the
                // lambda.
                const gdi::UniqueGdiObject region(picture.CreateRegion(2, 5, 7));
                if (!region)
                    return int64_t(-1);
                // The offset (5, 7) puts the three pixels at x 5, 6 and 7 of row 7. The middle one
                // has alpha 0 and is left out of the region, so the digits read 1, 0, 1.
                return int64_t(gdi::PtInRegion(region.get(), 5, 7)) * 100
                    + gdi::PtInRegion(region.get(), 6, 7) * 10 + gdi::PtInRegion(region.get(), 7, 7);
            },
            101 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual(), c.expected) << c.name;
}

TEST(c32bppDIBRender, AnglesThatNeedNoTurnDrawAsUnturned)
{
    c32bppDIB picture;
    fill(picture, 6, 3, pattern);
    ownLoops(picture);
    // A fresh transparent host for each angle, so that nothing of an earlier draw enters the
    // comparison.
    const auto draw = [&](float angle) {
        return drawInto(10, 10, transparent, [&](c32bppDIB& host) {
            return picture.Render(0, 2, 3, 0, 0, 0, 0, 0, 0, 100, true, false, &host, -1, 0, angle);
        });
    };
    const Drawn plain = draw(0);
    ASSERT_TRUE(plain.result);
    for (const float angle : { 360.f, -720.f })
        EXPECT_EQ(differences(*plain.host, *draw(angle).host), 0) << angle;
    // The own rotation turns by whole degrees: 45.4 as 45.
    EXPECT_EQ(differences(*draw(45).host, *draw(45.4f).host), 0);
    // Shows that 45 degrees does change the picture. Without this the equalities above would also
    // hold if the angle were ignored.
    EXPECT_GT(differences(*plain.host, *draw(45).host), 0);

    // Through GDI+ the fraction counts, and 0.5 degrees is a turn.
    c32bppDIB smooth;
    // The picture is large so that a small angle shows: over 200 pixels, half a degree moves an
    // edge by about 1.7 pixels.
    fill(smooth, 200, 200, opaqueWhite);
    smooth.isAlphaBlendFriendly(false);
    ASSERT_TRUE(smooth.isGDIplusEnabled());
    const auto turned = [&](float angle) {
        return drawInto(300, 300, transparent, [&](c32bppDIB& host) {
            return smooth.Render(0, 50, 50, 0, 0, 0, 0, 0, 0, 100, true, false, &host, -1, 0, angle);
        });
    };
    EXPECT_GT(differences(*turned(0).host, *turned(0.5f).host), 0);
    EXPECT_GT(differences(*turned(45).host, *turned(45.4f).host), 0);
    EXPECT_EQ(differences(*turned(0).host, *turned(360).host), 0);
}

// A quarter turn of a 100 x 50 picture at its own size lands on the
// destination's centre: 50 wide and 100 high about (100, 85).
TEST(c32bppDIBRender, QuarterTurnCentresOnTheDestination)
{
    c32bppDIB picture;
    // The red 10 x 10 block in the bottom right corner tells the direction of the turn, which the
    // bounds alone could not.
    fill(picture, 100, 50, [](int32_t x, int32_t y) {
        return x >= 90 && y >= 40 ? bgra(0, 0, 255, 255) : bgra(0, 255, 0, 255);
    });
    ownLoops(picture);
    picture.HighQualityInterpolation(false);
    // The first pass runs with GDI+ switched off on the picture, the second with it switched on
    // but not available. Both must give the same result.
    for (const bool gdiplusFails : { false, true }) {
        if (gdiplusFails) {
            // GDI+ is on but its renderer fails: the own rotation still draws.
            picture.isGDIplusEnabled(true);
            ASSERT_TRUE(picture.isGDIplusEnabled());
            platform::gdiplus::setGdiplusPresent(false);
        }
        const Drawn d = drawInto(200, 200, transparent, [&](c32bppDIB& host) {
            return picture.Render(0, 50, 60, 100, 50, 0, 0, 0, 0, 100, true, false, &host, -1, 0, 90);
        });
        // GDI+ has to be back before the assertion below. A failed ASSERT_TRUE leaves the test at
        // once, and GDI+ would then stay absent for whatever runs next.
        platform::gdiplus::setGdiplusPresent(true);
        ASSERT_TRUE(d.result);
        // The bounds start inside out, so the first drawn pixel sets all four. If nothing is drawn
        // the width comes out negative and the checks fail.
        int32_t left = 200, right = -1, top = 200, bottom = -1;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x)
                if (wordAt(*d.host, x, y) >> 24) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(right - left + 1, 50) << gdiplusFails;
        EXPECT_EQ(bottom - top + 1, 100) << gdiplusFails;
        // The destination spans x 50 to 150 and y 60 to 110, so its centre is (100, 85). Adding 1
        // turns the inclusive last column into an edge: columns 75 to 124 give (75 + 124 + 1) / 2
        // = 100.
        EXPECT_NEAR((left + right + 1) / 2.0, 100, 1) << gdiplusFails;
        EXPECT_NEAR((top + bottom + 1) / 2.0, 85, 1) << gdiplusFails;
        // Turned clockwise: the bottom right corner comes to the bottom left.
        EXPECT_EQ(wordAt(*d.host, left + 2, bottom - 2), bgra(0, 0, 255, 255)) << gdiplusFails;
        // The picture's top right corner arrives here, and it is green. The sample lies 2 pixels
        // inside, clear of the turned edge.
        EXPECT_EQ(wordAt(*d.host, right - 2, bottom - 2), bgra(0, 255, 0, 255)) << gdiplusFails;
    }
}

TEST(c32bppDIBRender, RoadsAgreeOnAnUnscaledDraw)
{
    c32bppDIB picture;
    // The left half is opaque and the right half fully transparent, so the two roads have no
    // partial alpha that they could round differently.
    fill(picture, 8, 6, [](int32_t x, int32_t y) { return x < 4 ? pattern(x, y) : bgra(0, 0, 0, 0); });
    picture.isGDIplusEnabled(false);
    ASSERT_TRUE(picture.isAlphaBlendFriendly());
    const auto draw = [&] {
        return drawInto(12, 10, opaqueWhite, [&](c32bppDIB& host) {
            return picture.Render(0, 3, 2, 0, 0, 0, 0, 0, 0, 100, true, false, &host);
        });
    };
    const Drawn blended = draw();
    // With GDI+ already off, this leaves only the own loops for the second draw.
    picture.isAlphaBlendFriendly(false);
    const Drawn own = draw();
    ASSERT_TRUE(blended.result);
    ASSERT_TRUE(own.result);
    EXPECT_EQ(differences(*blended.host, *own.host), 0);
    EXPECT_EQ(wordAt(*own.host, 3, 2), pattern(0, 0));
    // Host column 9 is picture column 6, in the transparent half, so the white background must
    // show through unchanged.
    EXPECT_EQ(wordAt(*own.host, 9, 2), bgra(255, 255, 255, 255));
}

TEST(c32bppDIBRender, MakeTransparentAndBack)
{
    c32bppDIB picture;
    fill(picture, 2, 1,
        [](int32_t x, int32_t) { return x == 0 ? bgra(0, 0, 255, 255) : bgra(0, 255, 0, 255); });
    picture.SetImageType(img_Bitmap);
    // The colour has red in its low byte, so 0x0000FF matches the first pixel. The whole word
    // becomes 0, since a premultiplied pixel of alpha 0 carries no colour.
    ASSERT_TRUE(picture.MakeTransparent(0x0000FF));
    EXPECT_EQ(wordAt(picture, 0, 0), 0u);
    EXPECT_TRUE(picture.Alpha());
    EXPECT_EQ(picture.ImageType(), img_BmpPARGB);
    // With true the call works the other way: the pixel is opaque red again, and Alpha and the
    // image type follow it back.
    ASSERT_TRUE(picture.MakeTransparent(0x0000FF, true));
    EXPECT_EQ(wordAt(picture, 0, 0), bgra(0, 0, 255, 255));
    EXPECT_FALSE(picture.Alpha());
    EXPECT_EQ(picture.ImageType(), img_Bitmap);

    // A store that was never initialized refuses each of these calls. Its Render fails even at
    // opacity 0, where a store with a picture succeeds without a destination.
    c32bppDIB empty;
    EXPECT_FALSE(empty.MakeTransparent(0));
    EXPECT_FALSE(empty.MirrorImage(true, false));
    EXPECT_FALSE(empty.CreateDropShadow(3, 0));
    EXPECT_FALSE(empty.Render(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(c32bppDIBRender, MirroredCopyHoldsTheWholePictureMirrored)
{
    c32bppDIB picture;
    fill(picture, 4, 3, pattern);
    ownLoops(picture);
    picture.HighQualityInterpolation(false);
    struct Mirror {
        const char* name;
        int32_t w, h;
        std::function<uint32_t(int32_t, int32_t)> expected;
    };
    for (const Mirror& m :
        {
            // A negative width or height asks for a mirrored copy of that absolute size. In the
            // doubled case two copy columns share one source column: x 0 and 1 take column 3, x 6
            // and 7 take column 0.
            Mirror { "left-right, same size", -4, 3, [](int32_t x, int32_t y) { return pattern(3 - x, y); } },
            Mirror { "top-bottom, same size", 4, -3, [](int32_t x, int32_t y) { return pattern(x, 2 - y); } },
            Mirror { "both, twice the size", -8, -6,
                [](int32_t x, int32_t y) { return pattern(3 - x / 2, 2 - y / 2); } },
        }) {
        std::shared_ptr<c32bppDIB> copy;
        picture.CopyImageTo(copy, m.w, m.h);
        // The pointer starts out null and is set by CopyImageTo, so it has to be checked before
        // the copy is read.
        ASSERT_TRUE(copy) << m.name;
        ASSERT_EQ(copy->Width(), std::abs(m.w)) << m.name;
        int64_t wrong = 0;
        for (int32_t y = 0; y < copy->Height(); ++y)
            for (int32_t x = 0; x < copy->Width(); ++x)
                wrong += wordAt(*copy, x, y) != m.expected(x, y);
        EXPECT_EQ(wrong, 0) << m.name;
    }
}

} // namespace
