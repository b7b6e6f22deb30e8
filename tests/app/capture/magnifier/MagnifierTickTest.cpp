/*
 * Checks what the lens window shows after a tick of its timer. The frozen overlay, the region
 * overlay and the live screen each carry a pattern that encodes column, row and source in the
 * colour, so one pixel read back tells which picture it came from and from where. A test sets the
 * selection flags and the pointer, calls tick() and then reads the window; the timer's event is
 * called directly, so there is no waiting.
 */
#include "app/capture/FrozenOverlay.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/DibBits.h"
#include "tests/app/capture/magnifier/MagnifierFixture.h"
#include "tests/support/GdiPictures.h"

#include <cstdint>
#include <set>
#include <vector>

using namespace platform;
using capsilo::test::MagnifierTest;

namespace {

constexpr uint32_t kGreen = 0x00FF00;

// 0x00RRGGBB of a picture at (x, y): red and blue carry the column and the
// row, green marks whose picture it is, so it is never the cross's green
// nor the disc's black.
constexpr uint32_t patternPixel(int x, int y, uint32_t mark)
{
    // Coordinates wrap every 256 pixels: (363, 263) with mark 0x40 gives 0x6B4007, as 363 - 256 =
    // 107 = 0x6B and 263 - 256 = 7.
    return static_cast<uint32_t>((x & 0xFF) << 16) | (mark << 8) | static_cast<uint32_t>(y & 0xFF);
}
constexpr uint32_t kFrozenMark = 0x40;
constexpr uint32_t kRegionMark = 0x80;
constexpr uint32_t kScreenMark = 0xC0;

// An overlay whose Picture1 shows a pattern of its own, 1280 x 1024.
class PatternOverlay : public FrozenOverlay {
public:
    explicit PatternOverlay(uint32_t mark)
        : canvas(1280, 1024, [mark](int x, int y) { return patternPixel(x, y, mark); })
    {
    }
    gdi::HDC Picture1hDC() const override { return canvas.dc; }
    capsilo::test::Canvas canvas;
};

class MagnifierTick : public MagnifierTest {
protected:
    void SetUp() override
    {
        // The base comes first, because it creates the desktop that the lines below fill.
        MagnifierTest::SetUp();
        std::vector<uint32_t> screen(1280 * 1024);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x)
                screen[static_cast<size_t>(y) * 1280 + x] = patternPixel(x, y, kScreenMark);
        desktop->setScreenPixels(1280, 1024, std::move(screen));
        desktop->setPointer({ 400, 300 });
        // The overlay is a member of this class and so is destroyed before the form in the base.
        // That is in order because TearDown unloads the form while both still exist.
        pictures.Overlay = &frozen;
        lupe.Show();
    }
    // What the window shows at (x, y), 0x00RRGGBB.
    uint32_t shown(int x, int y)
    {
        // A COLORREF is 0x00BBGGRR, so red and blue change places: 0x07406B becomes 0x6B4007.
        const gdi::COLORREF c = gdi::GetPixel(lupe.hDC(), x, y);
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // The marks of every picture that shows in the window, and whether the
    // cross's green shows.
    std::set<uint32_t> marksShown(bool& green)
    {
        std::set<uint32_t> marks;
        green = false;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 149; ++x) {
                const uint32_t p = shown(x, y);
                green = green || p == kGreen;
                const uint32_t mark = (p >> 8) & 0xFF;
                // Other middle bytes, such as 0xFF of the cross or 0 of the black disc, are no
                // picture and are passed over.
                if (mark == kFrozenMark || mark == kRegionMark || mark == kScreenMark)
                    marks.insert(mark);
            }
        return marks;
    }
    void tick() { lupe.Timer1->TimerEvent(); }

    PatternOverlay frozen { kFrozenMark };
    PatternOverlay region { kRegionMark };
};

TEST_F(MagnifierTick, FrozenModeStretchesTheOverlaysPictureAroundThePointerTwice)
{
    state.FrozenSelectionActive = true;
    tick();
    // 149 x 150 pixels show 74 x 75 from (400 - 37, 300 - 37).
    EXPECT_EQ(shown(0, 0), patternPixel(363, 263, kFrozenMark));
    // 74 source columns fill only 148 of the 149 pixels when doubled, so the last pixel still
    // belongs to column 73 of the source, counted from 0.
    EXPECT_EQ(shown(148, 149), patternPixel(363 + 73, 263 + 74, kFrozenMark));
    std::vector<int> columns;
    // Equal neighbours are folded into one entry, which leaves the order of the source columns.
    // Row 5 lies in the margin that the cross keeps free. Columns 363 to 436 become 107 to 180, so
    // no wrap disturbs the comparison.
    for (int x = 0; x < 149; ++x) {
        const int column = static_cast<int>(shown(x, 5) >> 16);
        if (columns.empty() || columns.back() != column)
            columns.push_back(column);
    }
    std::vector<int> expected;
    for (int column = 363; column < 363 + 74; ++column)
        expected.push_back(column & 0xFF);
    EXPECT_EQ(columns, expected) << "every source column, twice as wide, in order";

    EXPECT_EQ(shown(20, 75), kGreen) << "the horizontal bar through the middle";
    EXPECT_EQ(shown(75, 20), kGreen) << "the vertical bar";
    EXPECT_NE(shown(5, 75), kGreen) << "10 pixels from the edge the cross ends";
    EXPECT_NE(shown(75, 145), kGreen);

    desktop->setPointer({ 600, 500 });
    tick();
    EXPECT_EQ(shown(0, 0), patternPixel(563, 463, kFrozenMark)) << "each tick follows the pointer";
}

TEST_F(MagnifierTick, EachSelectionShowsItsOwnPictureAndOnlyThePolygonGoesWithoutCross)
{
    // Where a selection has its own overlay, the other picture is set as well, so an exact set of
    // marks also shows that the wrong one stays out.
    struct Row {
        const char* shows;
        bool frozen, freehand, polygon;
        FrozenOverlay* regionOverlay;
        std::set<uint32_t> marks;
        bool cross;
    } rows[] = {
        { "freehand without its overlay: the disc and the cross", false, true, false, nullptr, {}, true },
        { "freehand: the freehand overlay's picture", false, true, false, &region, { kRegionMark }, true },
        { "polygon: the live screen, no cross", false, false, true, &region, { kScreenMark }, false },
        { "rectangle: the rectangle overlay's picture", true, false, false, &region, { kFrozenMark }, true },
        { "no selection: the disc and the cross", false, false, false, &region, {}, true },
    };
    for (const Row& row : rows) {
        // All rows share one state and one window, so each row sets all three flags and the region
        // overlay; a value left from the row before would change the result.
        state.FrozenSelectionActive = row.frozen;
        state.FreehandSelectionActive = row.freehand;
        state.PolygonSelectionActive = row.polygon;
        pictures.RegionOverlay = row.regionOverlay;
        tick();
        bool green = false;
        EXPECT_EQ(marksShown(green), row.marks) << row.shows;
        EXPECT_EQ(green, row.cross) << row.shows;
        if (row.marks.empty()) {
            // (40, 40) lies inside the disc but off both bars of the cross.
            EXPECT_EQ(shown(40, 40), 0u) << row.shows << ": the disc's black";
        }
    }
}

} // namespace
