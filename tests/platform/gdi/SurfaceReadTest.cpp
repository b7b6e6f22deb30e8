/*
 * The tests check how much of a screen surface each GDI read asks for. FetchingScreen stands
 * behind a DC, records every rectangle requested through pixelsToRead and counts calls of pixels,
 * which would hand over the whole screen. A test runs one read into a canvas, then compares the
 * recorded rectangles with the smallest area that the read needs. Where pixels are compared as
 * well, the screen's own copy gives the expected values. The last test lets the surface deliver a
 * smaller bitmap than its size promises, and expects reads beyond it to fail.
 */
#include "tests/platform/gdi/GdiCanvas.h"
#include "tests/platform/gdi/RectsText.h"

#include "platform/gdi/internal/DcObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;
using capsilo::test::rectsText;

namespace {

constexpr std::uint32_t kPoison = 0xDEADBEEF;
// Fills the canvas before a blit, so pixels the blit must not write can be told from copied ones.
constexpr std::uint32_t kUntouched = 0x11223344;

// The layout is dereferenced without a check, so the size has to be one that PixelLayout::make
// accepts.
std::shared_ptr<BitmapObject> screenBitmap(int w, int h)
{
    return BitmapObject::create(*PixelLayout::make(w, h, 32, 4), BitmapObject::Storage::DeviceBitmap);
}

// A screen as the desktop layer keeps it: its pixels are fetched on demand.
// A fetch of an area gives those pixels and poison everywhere else, so a read
// outside the area asked for shows in the result.
class FetchingScreen : public DcSurface {
public:
    FetchingScreen(int w, int h)
        : truth(screenBitmap(w, h))
    {
        std::uint32_t state = 7;
        std::vector<std::uint32_t> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            // Each generated value is both stored and carried on as the next state. The sequence
            // does not repeat within the screen, so a pixel read from the wrong place has a
            // different value.
            for (std::uint32_t& v : row)
                v = state = state * 1664525u + 1013904223u;
            truth->writeValues(y, 0, w, row.data());
        }
    }
    SIZE size() override { return { truth->width(), truth->height() }; }
    std::shared_ptr<BitmapObject> pixels() override
    {
        // The tests expect this count to stay 0: any use of the whole-surface path is a failure,
        // even if the pixels come out right.
        ++wholeFetches;
        return truth;
    }
    std::shared_ptr<BitmapObject> pixelsToRead(const RECT& area) override
    {
        // Recorded as it arrives, before any cutting, so the tests see exactly what the caller
        // asked for.
        asked.push_back(area);
        // The bitmap keeps screen coordinates: pixel (100, 200) of the screen is at (100, 200)
        // here too, not at the area's corner.
        auto fetched = screenBitmap(shrunk ? 10 : truth->width(), shrunk ? 10 : truth->height());
        // The row serves twice: it holds poison for the whole bitmap first, then the true pixels.
        // The poison loop has to finish before the row is reused.
        std::vector<std::uint32_t> row(static_cast<size_t>(fetched->width()), kPoison);
        for (int y = 0; y < fetched->height(); ++y)
            fetched->writeValues(y, 0, fetched->width(), row.data());
        // Only the bottom and right are cut to the bitmap. The area's left and top must already
        // lie at 0 or above.
        for (int y = area.top; y < area.bottom && y < fetched->height(); ++y) {
            const int right = std::min<int>(area.right, fetched->width());
            // The right limit is the same for each row, so one empty row means that all are.
            if (right <= area.left)
                break;
            truth->readValues(y, area.left, right - area.left, row.data());
            fetched->writeValues(y, area.left, right - area.left, row.data());
        }
        return fetched;
    }
    std::uint32_t at(int x, int y) const
    {
        std::uint32_t v = 0;
        truth->readValues(y, x, 1, &v);
        return v;
    }

    std::shared_ptr<BitmapObject> truth;
    std::vector<RECT> asked;
    int wholeFetches = 0;
    bool shrunk = false; // its pixels no longer fill the size it gave
};

struct ScreenDC {
    // Declared before dc, because members are initialised in this order and dc is made from it.
    // The test keeps its own pointer and can read the records after the blit.
    std::shared_ptr<FetchingScreen> screen = std::make_shared<FetchingScreen>(1920, 1080);
    HDC dc = CreateSurfaceDC(screen);
    ~ScreenDC() { DeleteDC(dc); }
};

std::vector<RECT> rects(std::initializer_list<RECT> list)
{
    return list;
}

} // namespace

TEST(GdiSurfaceReads, BitBltAsksForTheSourceRectangleOnly)
{
    struct Case {
        const char* name;
        int canvasW, canvasH;
        int x, y, w, h, sx, sy;
        std::vector<RECT> asked;
    };
    // The expected area is the source rectangle cut by the screen and by what lands on the canvas.
    // From source x 1880, 74 columns would reach 1954 and stop at 1920. With destination x -4 the
    // first four columns are lost, so reading starts at 104.
    const Case cases[] = {
        { "inside: exactly the rectangle", 74, 75, 0, 0, 74, 75, 100, 200,
            rects({ { 100, 200, 174, 275 } }) },
        { "over the right and bottom edges", 74, 75, 0, 0, 74, 75, 1880, 1050,
            rects({ { 1880, 1050, 1920, 1080 } }) },
        { "left of and above the screen", 74, 75, 0, 0, 74, 75, -10, -20, rects({ { 0, 0, 64, 55 } }) },
        { "a smaller destination takes less", 40, 30, 0, 0, 74, 75, 100, 200,
            rects({ { 100, 200, 140, 230 } }) },
        { "a destination hanging over its top left", 74, 75, -4, -5, 74, 75, 100, 200,
            rects({ { 104, 205, 174, 275 } }) },
        { "nothing lands: nothing is fetched", 74, 75, 80, 0, 74, 75, 100, 200, {} },
        { "the source far off the screen", 74, 75, 0, 0, 74, 75, 5000, -3000, {} },
    };
    for (const Case& c : cases) {
        ScreenDC screen;
        GdiCanvas canvas(c.canvasW, -c.canvasH);
        canvas.fill(kUntouched);
        // The call succeeds even where no pixel lands and nothing is fetched.
        EXPECT_TRUE(BitBlt(canvas.dc, c.x, c.y, c.w, c.h, screen.dc, c.sx, c.sy, SRCCOPY | CAPTUREBLT))
            << c.name;
        EXPECT_EQ(rectsText(screen.screen->asked), rectsText(c.asked)) << c.name;
        EXPECT_EQ(screen.screen->wholeFetches, 0) << c.name;
        int wrong = 0;
        for (int y = 0; y < c.canvasH; ++y)
            for (int x = 0; x < c.canvasW; ++x) {
                const int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
                const bool covered = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0
                    && sx < 1920 && sy >= 0 && sy < 1080;
                // Each comparison adds 0 or 1, so a bad blit gives one failure with a count, not
                // up to 5550 separate ones.
                wrong += canvas.word(x, y) != (covered ? screen.screen->at(sx, sy) : kUntouched);
            }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

TEST(GdiSurfaceReads, OtherReadsAskForWhatTheySample)
{
    struct Case {
        const char* name;
        // Returns true when the read behaved as expected; for the pixel off the screen that means
        // getting CLR_INVALID.
        std::function<bool(HDC canvas, HDC screen)> read;
        std::vector<RECT> asked;
    };
    const auto stretch = [](int mode, int w, int h) {
        // Captures by value, because the returned function outlives the parameters mode, w and h.
        return [=](HDC canvas, HDC screen) {
            SetStretchBltMode(canvas, mode);
            return StretchBlt(canvas, 0, 0, w, h, screen, 10, 20, 74, 76, SRCCOPY);
        };
    };
    // Halving with COLORONCOLOR samples source columns 1, 3 and so on to 73, which from x 10 is 11
    // to 83, so the area is 11 to 84. The mirrored source runs from 1930 back to 1890 and is cut
    // at 1920.
    const Case cases[] = {
        { "halftone halving reads the whole source", stretch(HALFTONE, 37, 38),
            rects({ { 10, 20, 84, 96 } }) },
        { "colour on colour halving reads every second pixel's span", stretch(COLORONCOLOR, 37, 38),
            rects({ { 11, 21, 84, 96 } }) },
        { "enlarging reads the source once", stretch(COLORONCOLOR, 148, 152), rects({ { 10, 20, 84, 96 } }) },
        { "mirrored, clipped to the screen",
            [](HDC canvas, HDC screen) {
                return StretchBlt(canvas, 0, 0, 40, 10, screen, 1930, 0, -40, 10, SRCCOPY);
            },
            rects({ { 1890, 0, 1920, 10 } }) },
        { "alpha blend",
            [](HDC canvas, HDC screen) {
                return AlphaBlend(canvas, 0, 0, 74, 75, screen, 300, 400, 74, 75, { AC_SRC_OVER, 0, 128, 0 });
            },
            rects({ { 300, 400, 374, 475 } }) },
        { "one pixel", [](HDC, HDC screen) { return GetPixel(screen, 1919, 1079) != CLR_INVALID; },
            rects({ { 1919, 1079, 1920, 1080 } }) },
        { "a pixel off the screen fetches nothing",
            [](HDC, HDC screen) { return GetPixel(screen, 1920, 0) == CLR_INVALID; }, {} },
    };
    for (const Case& c : cases) {
        ScreenDC screen;
        // Large enough for the biggest result, 148 by 152, so the canvas cuts nothing off the
        // areas.
        GdiCanvas canvas(160, -160);
        EXPECT_TRUE(c.read(canvas.dc, screen.dc)) << c.name;
        EXPECT_EQ(rectsText(screen.screen->asked), rectsText(c.asked)) << c.name;
        EXPECT_EQ(screen.screen->wholeFetches, 0) << c.name;
    }
}

TEST(GdiSurfaceReads, SampledPixelsComeFromTheArea)
{
    ScreenDC screen;
    GdiCanvas canvas(148, -150);
    SetStretchBltMode(canvas.dc, COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 148, 150, screen.dc, 10, 20, 74, 75, SRCCOPY));
    int wrong = 0;
    // At double size each source pixel fills a 2 by 2 block: canvas pixel (5, 7) shows screen
    // pixel (10 + 2, 20 + 3).
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 148; ++x)
            wrong += canvas.word(x, y) != screen.screen->at(10 + x / 2, 20 + y / 2);
    EXPECT_EQ(wrong, 0);
    // GetPixel returns a COLORREF, so the bitmap word is converted to that channel order and its
    // top byte dropped.
    EXPECT_EQ(GetPixel(screen.dc, 1919, 1079), toColorref(screen.screen->at(1919, 1079)) & 0xFFFFFF);

    EXPECT_EQ(screen.screen->wholeFetches, 0);
}

TEST(GdiSurfaceReads, PixelsThatNoLongerCoverTheAreaFail)
{
    ScreenDC screen;
    // The size reported stays 1920 by 1080 while fetched bitmaps shrink to 10 by 10. An area at
    // (100, 100) thus passes the cut to the screen but lies outside the pixels delivered.
    screen.screen->shrunk = true;
    GdiCanvas canvas(74, 75);
    EXPECT_FALSE(BitBlt(canvas.dc, 0, 0, 74, 75, screen.dc, 100, 100, SRCCOPY));
    EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 30, 30, screen.dc, 100, 100, 74, 75, SRCCOPY));
    EXPECT_EQ(GetPixel(screen.dc, 100, 100), CLR_INVALID);
    EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 5, 5, screen.dc, 0, 0, SRCCOPY)) << "still inside what it gives";
}
