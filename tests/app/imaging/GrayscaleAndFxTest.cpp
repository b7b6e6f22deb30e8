/*
 * Paints small pictures into memory canvases and compares single pixels of the result with values
 * worked out beforehand. A test fills a source and a target with known colours, makes one or two
 * drawing calls between them, reads the target back and compares without the alpha byte. Where
 * grey is expected the target starts as some other colour, so a pixel that was left unpainted
 * shows up. The message box handler and the desktop backend belong to the whole process, so the
 * tests that replace them undo that before they end.
 */
#include "app/imaging/ModGrayscale.h"
#include "app/imaging/cImageFX.h"

#include "platform/desktop/FakeDesktop.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using capsilo::test::Canvas;
using capsilo::test::makeBitmap;
using capsilo::test::readBitmap;

namespace {

// Leaves 0xRRGGBB of a pixel word. GDI drawing gives no dependable alpha in a 32-bit bitmap, so
// the fourth byte must stay out of the comparisons.
uint32_t rgbWord(uint32_t w)
{
    return w & 0xFFFFFF;
}

} // namespace

TEST(DrawGrayscale, EveryPixelOfEveryRowIsAveraged)
{
    // Grey values worked out by hand: the mean of red, green and blue, the
    // fraction dropped.
    struct Colour {
        const char* shows;
        uint32_t rgb;
        uint32_t grey;
    };
    const Colour colours[] = {
        { "pure red: 255 / 3", 0xFF0000, 85 },
        { "white stays white", 0xFFFFFF, 255 },
        { "black stays black", 0x000000, 0 },
        { "61 / 3 = 20.3", 0x0A141F, 20 },
        { "764 / 3 = 254.7 is cut, not rounded", 0xFFFFFE, 254 },
        { "pure green at 128: 42.7", 0x008000, 42 },
        { "180 / 3", 0x5A3C1E, 60 },
    };
    constexpr int kColours = sizeof colours / sizeof colours[0];
    // Width 5 makes rows of 15 bytes that are padded to 16, width 4 makes rows of exactly 12. A
    // loop that took the row length for 3 x width would go wrong from the second row on, but only
    // at width 5.
    for (int width : { 5, 4 }) { // with and without row padding in the 24-bit buffer
        // Deals the seven colours out row after row. At width 5 the pixel at 2, 1 is number 7 and
        // starts again with pure red; the 15 or 12 pixels are enough for each colour to come up.
        const auto at = [width](int x, int y) { return (y * width + x) % kColours; };
        const HBITMAP src
            = makeBitmap(width, 3, [&](int x, int y) { return 0xFF000000u | colours[at(x, y)].rgb; });
        Canvas target(width, 3, [](int, int) { return 0xFF0000FFu; });
        // A width and height of -1 stand for the source's own size, so the whole canvas has to be
        // covered.
        EXPECT_TRUE(ModGrayscale::DrawGrayscale(target.dc, src, 0, 0, -1, -1));
        const auto out = target.pixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                const Colour& c = colours[at(x, y)];
                EXPECT_EQ(rgbWord(out[static_cast<size_t>(y) * width + x]), c.grey * 0x010101u)
                    << c.shows << " at " << x << "," << y << " of width " << width;
            }
        DeleteObject(src);
    }
}

TEST(DrawGrayscale, StretchesToTheGivenRectangleAndLeavesTheSource)
{
    // Blue and green on their own both average to 85, or 0x55. The stretched area is therefore one
    // flat grey, and the checks don't depend on how the stretching picks or mixes neighbouring
    // pixels.
    const HBITMAP src = makeBitmap(2, 1, [](int x, int) { return x ? 0xFF00FF00u : 0xFF0000FFu; });
    Canvas target(6, 3, [](int, int) { return 0xFF123456u; });
    ModGrayscale::DrawGrayscale(target.dc, src, 1, 1, 4, 2);
    const auto out = target.pixels();
    EXPECT_EQ(rgbWord(out[0]), 0x123456u);
    // The rectangle covers columns 1 to 4 and rows 1 to 2. The checks take its first pixel (1, 1)
    // and its last (4, 2), and just outside it (0, 0) and (5, 2), which must keep the starting
    // colour.
    EXPECT_EQ(rgbWord(out[6 + 1]), 0x555555u);
    EXPECT_EQ(rgbWord(out[2 * 6 + 4]), 0x555555u);
    EXPECT_EQ(rgbWord(out[2 * 6 + 5]), 0x123456u);
    EXPECT_EQ(rgbWord(readBitmap(src, 2, 1)[1]), 0x00FF00u);
    DeleteObject(src);
}

TEST(cImageFX, PixelEffects)
{
    // Red and blue are equal in this colour, so its pixel word and its RGB value, where red is the
    // low byte, have the same lower 24 bits. That is why 0xFF00FF can serve as the mask below
    // without swapping.
    constexpr uint32_t kMaskWord = 0xFFFF00FF; // RGB(255, 0, 255)
    constexpr uint32_t kSource = 0xFF402080; // red 64, green 32, blue 128
    constexpr uint32_t kDest = 0xFF10E0F0;
    // Grey of the source: (707 * 32 + 222 * 64 + 71 * 128) / 1000 = 45.9 -> 46.
    struct Row {
        const char* shows;
        std::function<void(cImageFX&, HDC, HDC, uint32_t&)> run;
        uint32_t expected;
    } rows[] = {
        { "grey scale",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) { fx.FxGrayScale(d, 0, 0, 2, 1, s, 0, 0, 0, 0, m); },
            0x2E2E2E },
        { "alpha 0 copies the source",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) {
                // The alpha counts for the destination: 0 gives the pure source and 255 leaves the
                // destination alone, the reverse of the usual source alpha.
                fx.FxAlphaBlend(d, 0, 0, 2, 1, s, 0, 0, 0, 0, 0, m);
            },
            kSource & 0xFFFFFF },
        { "alpha 255 keeps the destination",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) {
                fx.FxAlphaBlend(d, 0, 0, 2, 1, s, 0, 0, 0, 0, 255, m);
            },
            kDest & 0xFFFFFF },
        { "saturation 255 keeps the colours",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) {
                fx.FxSaturation(d, 0, 0, 2, 1, s, 0, 0, 0, 0, 255, m);
            },
            kSource & 0xFFFFFF },
        { "saturation 0 is the grey value",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) {
                fx.FxSaturation(d, 0, 0, 2, 1, s, 0, 0, 0, 0, 0, m);
            },
            0x2E2E2E },
        { "transparent copy",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) { fx.FxTransBlt(d, 0, 0, 2, 1, s, 0, 0, 0, 0, m); },
            kSource & 0xFFFFFF },
        { "colour fill 255 is the tint",
            [](cImageFX& fx, HDC d, HDC s, uint32_t& m) {
                // An RGB value has red in its low byte, while the pixel words read back have it in
                // bits 16 to 23. The tint 0x0000FF therefore comes back as 0xFF0000.
                uint32_t tint = 0x0000FF; // red
                fx.FxColorFill(d, 0, 0, 2, 1, s, 0, 0, 0, 0, 255, tint, m);
            },
            0xFF0000 },
    };
    for (const Row& row : rows) {
        Canvas src(2, 1, [](int x, int) { return x == 0 ? kMaskWord : kSource; });
        Canvas dst(2, 1, [](int, int) { return kDest; });
        cImageFX fx;
        // The two values of -1 can't be mistaken for a report, so a callback that was not called
        // fails the checks below. Completion is counted instead, because a second call would be as
        // wrong as none.
        int32_t completes = 0, lastProgress = -1, maximum = -1;
        fx.InitProgress = [&](int32_t m) { maximum = m; };
        fx.Progress = [&](int32_t p) { lastProgress = p; };
        fx.Complete = [&](int32_t) { ++completes; };
        // The effects take the mask by reference and may write to it, so each row starts with a
        // fresh one.
        uint32_t mask = 0xFF00FF;
        row.run(fx, dst.dc, src.dc, mask);
        const auto out = dst.pixels();
        EXPECT_EQ(rgbWord(out[0]), kDest & 0xFFFFFF)
            << row.shows << ": the mask pixel leaves the destination";
        EXPECT_EQ(rgbWord(out[1]), row.expected) << row.shows;
        EXPECT_EQ(maximum, 1) << row.shows;
        EXPECT_EQ(lastProgress, 3) << row.shows;
        EXPECT_EQ(completes, 1) << row.shows;
    }
}

TEST(cImageFX, SystemMaskColourIsWrittenBackAndFailuresGoToAMessageBox)
{
    Canvas src(1, 1, [](int, int) { return 0xFFFFFFFFu; });
    Canvas dst(1, 1, [](int, int) { return 0xFF000000u; });
    cImageFX fx;
    uint32_t mask = 0x80000005; // window background: white
    // The high bit marks a system colour, with its index in the low bits. The effect resolves it,
    // hands the plain colour back through the reference and uses it as the mask: the white source
    // pixel counts as transparent and the black target stays.
    fx.FxTransBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0, 0, mask);
    EXPECT_EQ(mask, 0xFFFFFFu);
    EXPECT_EQ(rgbWord(dst.pixels()[0]), 0u);

    std::string prompt, title;
    int style = 0;
    // The handler writes to locals of this test through references, so the previous one has to be
    // back in place before they go out of scope.
    auto previous = platform::ui::setMsgBoxHandler([&](const std::string& p, int s, const std::string& t) {
        prompt = p;
        style = s;
        title = t;
        return 1;
    });
    // 0x40000000 x 3 is 3221225472, above the signed 32-bit limit of 2147483647. The failure
    // doesn't reach the caller as an exception; the effect reports it in a message box and
    // returns.
    fx.FxGrayScale(dst.dc, 0, 0, 0x40000000, 1, src.dc, 0, 0, 0, 0, mask); // 3 x width is beyond 32 bits
    platform::ui::setMsgBoxHandler(previous);
    EXPECT_EQ(prompt, "Overflow");
    EXPECT_EQ(style, platform::ui::vbCritical);
    EXPECT_EQ(title, "Error: 6\nLocation: 20");
}

TEST(cImageFX, GreyScaleWeighsGreenMostAndRoundsHalvesToEven)
{
    // (707 green + 222 red + 71 blue) / 1000, worked out by hand.
    struct Row {
        const char* shows;
        uint32_t argb;
        uint32_t grey;
    } rows[] = {
        { "pure red: 56.61", 0xFFFF0000, 57 },
        { "pure green: 180.285", 0xFF00FF00, 180 },
        { "pure blue: 18.105", 0xFF0000FF, 18 },
        { "white", 0xFFFFFFFF, 255 },
        { "red 1, blue 18: 1.5 goes up to 2", 0xFF010012, 2 },
        { "red 2, green 1, blue 19: 2.5 goes down to 2", 0xFF020113, 2 },
        { "red 4, green 3, blue 21: 4.5 goes down to 4", 0xFF040315, 4 },
    };
    // The three halves tell the rounding rules apart. Cutting would turn 1.5 into 1, and rounding
    // halves up would turn 2.5 into 3 and 4.5 into 5; only rounding to the even neighbour gives 2,
    // 2 and 4.
    for (const Row& row : rows) {
        Canvas src(1, 1, row.argb);
        Canvas dst(1, 1, 0xFF123456u);
        cImageFX fx;
        uint32_t mask = 0xFF00FF;
        fx.FxGrayScale(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0, 0, mask);
        EXPECT_EQ(rgbWord(dst.pixels()[0]), row.grey * 0x010101u) << row.shows;
    }
}

TEST(cImageFX, AnEffectWhoseWorkSectionCannotBeMadeLeavesNothingBehind)
{
    Canvas src(1, 1, 0xFFFFFFFFu);
    Canvas dst(1, 1, 0xFF000000u);
    std::string prompt, title;
    auto previous = platform::ui::setMsgBoxHandler([&](const std::string& p, int, const std::string& t) {
        prompt = p;
        title = t;
        return 1;
    });
    // Counted after both canvases exist, so that their own GDI objects are in both numbers and a
    // difference can only come from the failed effect.
    const size_t before = GdiObjectCount();
    cImageFX fx;
    uint32_t mask = 0xFF00FF;
    fx.FxGrayScale(dst.dc, 0, 0, 0, 1, src.dc, 0, 0, 0, 0, mask); // no width: no section
    platform::ui::setMsgBoxHandler(previous);
    EXPECT_EQ(prompt, "Out of memory");
    EXPECT_EQ(title, "Error: 7\nLocation: 20");
    EXPECT_EQ(GdiObjectCount(), before);
}

TEST(cImageFX, StretchCopyHalftones)
{
    Canvas src(2, 1, [](int x, int) { return x ? 0xFFFFFFFFu : 0xFF000000u; });
    Canvas dst(1, 1, [](int, int) { return 0xFF0000FFu; });
    cImageFX fx;
    int completes = 0;
    fx.Complete = [&](int32_t) { ++completes; };
    // Two pixels shrink into one. Plain stretching would pick or combine them into pure black or
    // white, while halftoning averages them to a middle grey. The range is wide because the exact
    // average is left open.
    fx.FxStretchBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 2, 1);
    EXPECT_EQ(GetStretchBltMode(dst.dc), HALFTONE);
    const uint32_t p = rgbWord(dst.pixels()[0]);
    EXPECT_EQ(p & 0xFF, (p >> 8) & 0xFF);
    EXPECT_GT(p & 0xFF, 0x60u); // an average of black and white
    EXPECT_LT(p & 0xFF, 0xA0u);
    // A plain copy of the left source pixel, which is black. It also has to report completion,
    // which brings the count to 2.
    fx.FxBitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0);
    EXPECT_EQ(rgbWord(dst.pixels()[0]), 0u);
    EXPECT_EQ(completes, 2);
}

TEST(DrawGrayscale, AnIconLeavesItsTransparentPartsShowingTheTarget)
{
    // A 2 x 1 icon: left pixel opaque red, right pixel transparent.
    const HBITMAP colour = makeBitmap(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF000000u; });
    // 0x40 is 01000000 in binary: the first bit, for the left pixel, is 0 and the second is 1.
    // Rows of a monochrome bitmap fill whole 16-bit words, hence two bytes for two pixels.
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, "\x40\x00"); // bits: 0 opaque, 1 transparent
    ICONINFO info;
    info.hbmColor = colour;
    info.hbmMask = mask;
    const HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, 0u);
    Canvas target(2, 1, 0xFF0000FFu);
    ModGrayscale::DrawGrayscale(target.dc, icon, 0, 0, -1, -1);
    EXPECT_EQ(rgbWord(target.pixels()[0]), 0x555555u);
    EXPECT_EQ(rgbWord(target.pixels()[1]), 0x0000FFu);
    DestroyIcon(icon);
    // CreateIconIndirect makes its own copies of the two bitmaps, so they still belong to the test
    // and are deleted apart from the icon.
    DeleteObject(colour);
    DeleteObject(mask);
}

TEST(cImageFX, ScreenShotTakesTheRestOfTheScreenAndTheCursorAtThePointer)
{
    // A 40 x 30 screen, left half black, right half white.
    auto fake = std::make_unique<platform::desktop::FakeDesktop>();
    std::vector<uint32_t> screen(40 * 30);
    for (size_t i = 0; i < screen.size(); ++i)
        screen[i] = i % 40 < 20 ? 0x000000u : 0xFFFFFFu;
    fake->setScreenPixels(40, 30, screen);
    // A 2 x 1 cursor: opaque red, then transparent.
    fake->setCursor(platform::desktop::CursorImage { 2, 1, { 0, 0 }, { 0xFFFF0000u, 0x00FFFFFFu }, 7 });
    fake->setPointer({ 25, 12 });
    platform::desktop::setBackend(std::move(fake));
    for (const bool withCursor : { false, true }) {
        Canvas dst(20, 20, 0xFF0000FFu);
        cImageFX fx;
        // The size goes in as 0 by 0 and is filled in through the references with what is left of
        // the screen: 40 - 20 = 20 wide and 30 - 10 = 20 high. Starting at column 20, the copy
        // lies wholly in the white half.
        int32_t x = 20, y = 10, w = 0, h = 0;
        fx.FxScreenShot(dst.dc, 0, 0, 20, 20, x, y, w, h, withCursor);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 20);
        const std::vector<uint32_t> pixels = dst.pixels();
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The cursor's corner sits at the pointer, 5 right and 2 down
            // of the copied part's corner.
            const uint32_t expected = withCursor && i == 2 * 20 + 5 ? 0xFF0000u : 0xFFFFFFu;
            EXPECT_EQ(rgbWord(pixels[i]), expected) << "pixel " << i % 20 << ", " << i / 20;
        }
    }
    platform::desktop::setBackend(nullptr);
}
