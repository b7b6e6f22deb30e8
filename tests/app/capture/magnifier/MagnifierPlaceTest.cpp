/*
 * Checks where the lens and the readout go: which of the placements 0 to 4 is chosen, where each
 * one puts the two windows, and how far the desktop reaches. The choice and the extent are
 * compared as plain results, while the positions are read back from the forms after each move.
 * Lengths are in twips, 15 to a pixel, and pointer and monitors are in pixels, so the expected
 * values mix both units.
 */
#include "app/capture/MagnifierPlace.h"
#include "platform/forms/Units.h"
#include "tests/app/capture/magnifier/MagnifierFixture.h"

#include <vector>

using namespace platform::desktop;
using capsilo::test::MagnifierTest;

namespace {

// A form's position in twips lands on whole pixels.
double onPixels(double twips)
{
    // A wanted value such as 6965 twips is 464 and a third pixels, where no form can sit. Sending
    // it through the same conversion as the form makes an exact comparison possible.
    return platform::forms::pixelsToTwips(platform::forms::twipsToPixels(twips));
}

Monitor monitor(RECT rect, bool primary = false)
{
    // The same rectangle serves as the monitor's whole area and its work area, so no taskbar plays
    // a part.
    return Monitor { primary ? "primary" : "other", rect, rect, primary };
}

// 1280 x 1024 pixels.
constexpr ScreenExtent kExtent { 19200, 15360 };

TEST_F(MagnifierTest, ThePlaceFlipsAwayFromTheEdgesTheLastConditionWinning)
{
    // The limits follow from the sizes in twips. Left: 171 * 15 - 2235 - 330 = 0 is no room, 172
    // gives 15. Bottom: 825 * 15 + 2985 = 15360 equals the extent, 824 stays 15 below it. Right:
    // 1121 * 15 + 2385 = 19200 equals the extent. The corner rows fix the precedence: bottom beats
    // left, right beats bottom, and top right goes back to 0.
    struct Row {
        const char* shows;
        POINT cursor;
        bool selectionShowing;
        int16_t placement;
    } rows[] = {
        { "in the open: below left", { 640, 512 }, false, 0 },
        { "top-left corner: below right", { 0, 0 }, false, 3 },
        { "bottom-left corner: above right", { 0, 1023 }, false, 2 },
        { "top-right corner: below left", { 1279, 0 }, false, 0 },
        { "right edge while dragging: above left of the selection", { 1250, 512 }, true, 4 },
        { "right edge without a selection: above left", { 1250, 512 }, false, 1 },
        { "bottom edge only: above right", { 640, 1023 }, false, 2 },
        { "top edge only: below left", { 640, 50 }, false, 0 },
        { "left edge only: below right", { 100, 512 }, false, 3 },
        { "bottom-right corner: the right edge wins over the bottom", { 1279, 1023 }, false, 1 },
        { "bottom-right corner while dragging", { 1279, 1023 }, true, 4 },
        { "left: X - LW - 330 = 0 leaves no room", { 171, 512 }, false, 3 },
        { "left: one pixel more is room", { 172, 512 }, false, 0 },
        { "bottom: Y + KH = the extent leaves no room", { 640, 825 }, false, 2 },
        { "bottom: one pixel less is room", { 640, 824 }, false, 0 },
        { "right: X + KW = the extent leaves no room", { 1121, 512 }, false, 1 },
        { "right: one pixel less is room", { 1120, 512 }, false, 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            ChooseMagnifierPlace(row.cursor, kExtent, row.selectionShowing, lupe, koordinaten), row.placement)
            << row.shows;
}

TEST_F(MagnifierTest, EachPlacementPutsThePairAtItsOffsetsFromThePointerOrTheSelection)
{
    const POINT cursor { 640, 512 }; // 9600, 7680 twips
    const SelectionFrame selection { 4507, 6003 };
    // Placement 0 puts the lens at 9600 - 2235 - 330 = 7035 and the readout at 9600 - 2385 - 250 =
    // 6965. Placements 2 and 3 add 330 and 250 to the pointer instead. In placement 4 the
    // readout's lower right corner meets the selection's point: 2122 + 2385 = 4507 and 3018 + 2985
    // = 6003. A polygon moves both windows 200 twips away from the pointer, except in placement 4.
    struct Row {
        const char* shows;
        int16_t placement;
        bool polygon;
        double lupeLeft, lupeTop, koordinatenLeft, koordinatenTop;
    } rows[] = {
        { "0 below left", 0, false, 7035, 8050, 6965, 7730 },
        { "1 above left", 1, false, 7035, 4960, 6965, 4645 },
        { "2 above right", 2, false, 9930, 4960, 9850, 4645 },
        { "3 below right", 3, false, 9930, 8050, 9850, 7730 },
        { "4 above left of the selection", 4, false, 2202, 3303, 2122, 3018 },
        { "0 polygon: 200 twips further left", 0, true, 6835, 8050, 6765, 7730 },
        { "1 polygon", 1, true, 6835, 4960, 6765, 4645 },
        { "2 polygon: 200 twips further right", 2, true, 10130, 4960, 10050, 4645 },
        { "3 polygon", 3, true, 10130, 8050, 10050, 7730 },
        { "4 polygon: the selection's place is the same", 4, true, 2202, 3303, 2122, 3018 },
    };
    for (const Row& row : rows) {
        PlaceMagnifier(row.placement, cursor, row.polygon, lupe, koordinaten, selection);
        EXPECT_EQ(lupe.Left(), onPixels(row.lupeLeft)) << row.shows;
        EXPECT_EQ(lupe.Top(), onPixels(row.lupeTop)) << row.shows;
        EXPECT_EQ(koordinaten.Left(), onPixels(row.koordinatenLeft)) << row.shows;
        EXPECT_EQ(koordinaten.Top(), onPixels(row.koordinatenTop)) << row.shows;
        EXPECT_EQ(lupe.Width(), FrmLupe::kWidth) << "a move keeps the size";
        EXPECT_EQ(koordinaten.Height(), FrmKoordinaten::kHeight);
    }

    // With the pointer far from the earlier one, the expected place is still worked out from the
    // selection alone.
    PlaceMagnifier(4, { 1270, 900 }, false, lupe, koordinaten, selection);
    EXPECT_EQ(lupe.Left(), onPixels(2202)) << "the pair stays at the selection while the pointer drags";
    EXPECT_EQ(koordinaten.Top(), onPixels(3018));
    // The lens still stands where the call above left it; none of the placements around this
    // pointer would put it at 2202.
    PlaceMagnifier(5, cursor, false, lupe, koordinaten, selection);
    EXPECT_EQ(lupe.Left(), onPixels(2202)) << "no such placement moves nothing";
}

TEST_F(MagnifierTest, TheExtentReachesTheFarthestEdgesFromTheOriginAndRefreshesTheList)
{
    // Width and height are maxima taken separately over all monitors, so they may come from
    // different ones: 1920 * 15 = 28800 from the right monitor and 1024 * 15 = 15360 from the
    // left. The monitor at negative coordinates ends at 0 and 880, short of the primary one's
    // edges.
    struct Row {
        const char* shows;
        std::vector<Monitor> monitors;
        ScreenExtent extent;
    } rows[] = {
        { "one monitor", { monitor({ 0, 0, 1280, 1024 }, true) }, { 19200, 15360 } },
        { "side by side at the same height",
            { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 2560, 1024 }) }, { 38400, 15360 } },
        { "side by side, the right one lower",
            { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 1280, 0, 1920, 480 }) }, { 28800, 15360 } },
        { "stacked", { monitor({ 0, 0, 1280, 1024 }, true), monitor({ 0, 1024, 1024, 1792 }) },
            { 19200, 26880 } },
        { "one at negative coordinates adds nothing",
            { monitor({ 0, 0, 1280, 1024 }, true), monitor({ -1920, -200, 0, 880 }) }, { 19200, 15360 } },
    };
    for (const Row& row : rows) {
        desktop->setMonitors(row.monitors);
        // Five is more than any row has, so entries that were merely overwritten or appended to
        // would show in the size.
        state.MonitorList.resize(5); // stale entries of an earlier layout
        const ScreenExtent extent = VirtualScreenExtent(state);
        EXPECT_EQ(extent.ExtentWidth, row.extent.ExtentWidth) << row.shows;
        EXPECT_EQ(extent.ExtentHeight, row.extent.ExtentHeight) << row.shows;
        EXPECT_EQ(state.MonitorCount, static_cast<int32_t>(row.monitors.size())) << row.shows;
        // This has to stop the test on a mismatch, because back() on an empty list is undefined.
        ASSERT_EQ(state.MonitorList.size(), row.monitors.size()) << row.shows;
        EXPECT_EQ(state.MonitorList.back().rcMonitor.left, row.monitors.back().rect.left) << row.shows;
    }
}

} // namespace
