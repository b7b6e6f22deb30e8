/*
 * Drives the polygon and freehand sources on the in-memory desktop, from the first press to the
 * picture they leave in the buffer. Each test hands run() a script that fires on a zero-delay
 * timer while the source waits, sends pointer events straight to the overlay's picture box and has
 * to end the selection itself. Once the source has returned, the test compares the buffer with an
 * even-odd model of the outline or checks that it is empty. Settings in makro and on the desktop
 * have to be made before run(), because the source starts there.
 */
#include "tests/app/capture/region/RegionFixture.h"

#include "app/foundation/ModWindowsVersion.h"
#include "platform/core/VbError.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using namespace platform::desktop;
using platform::forms::vbLeftButton;
using platform::forms::vbMiddleButton;

namespace {

using capsilo::test::RegionPointer;
using capsilo::test::screenPixel;
using Source = void (*)(CaptureSources&);

// Red and blue are equal, so the value reads the same in either channel order.
constexpr uint32_t kKey = 0xFF00FF;

class RegionSelectionTest : public capsilo::test::RegionTest {
protected:
    // The buffer is the outline's bounding box plus 10 pixels, the screen
    // where a pixel's centre lies inside the outline, KeyColor elsewhere;
    // pixels whose centre lies within a pixel of an edge may go either way.
    void expectCutOut(const std::vector<POINT>& corners, const std::string& name)
    {
        // prepareBuffer set this to 0 before the source ran, so -1 comes from the run just made.
        EXPECT_EQ(captureRun.State.CaptureOK, -1) << name;
        // A failing ASSERT leaves only this helper; the calling test goes on with its next case.
        ASSERT_TRUE(hasResult()) << name;
        const capsilo::test::Box box = capsilo::test::boundingBox(corners);
        // For the triangle (50,40), (250,60), (120,200) this is 250 - 50 + 10 = 210 by 200 - 40 +
        // 10 = 170 pixels.
        const int w = box.right - box.left + 10, h = box.bottom - box.top + 10;
        ASSERT_EQ(result()->pixelWidth(), w) << name;
        ASSERT_EQ(result()->pixelHeight(), h) << name;
        const std::vector<uint32_t> pixels = capsilo::test::pixelsOfPicture(result());
        int inside = 0, outside = 0, wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = box.left + x, sy = box.top + y;
                // The half pixel moves the test from the pixel's top-left corner to its centre.
                const capsilo::test::Inside in = capsilo::test::insideOutline(corners, sx + 0.5, sy + 0.5);
                if (in.distance <= 1)
                    continue;
                (in.odd ? inside : outside)++;
                wrong += pixels[size_t(y) * w + x] != (in.odd ? screenPixel(sx, sy) : kKey);
            }
        // These two counts keep the comparison from passing on nothing, as it would if each pixel
        // lay too close to an edge and was skipped.
        EXPECT_GT(inside, 0) << name;
        EXPECT_GT(outside, 0) << name;
        EXPECT_EQ(wrong, 0) << name;
        // The margin gets no tolerance. It starts on the column of the rightmost corner: for the
        // triangle, x = w - 10 = 200 is screen column 250, whose pixel centres at 250.5 already
        // lie outside the outline.
        int margin = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (x >= w - 10 || y >= h - 10)
                    margin += pixels[size_t(y) * w + x] != kKey;
        EXPECT_EQ(margin, 0) << name;
        expectClosed(name);
    }

    // Used after a cut-out, a cancel, Escape and a failure alike: the tests reuse one overlay for
    // several runs, so each way out has to leave it idle for the next.
    void expectClosed(const std::string& name)
    {
        EXPECT_FALSE(state.PolygonSelectionActive) << name;
        EXPECT_FALSE(state.FreehandSelectionActive) << name;
        EXPECT_FALSE(region.Loaded()) << name;
        EXPECT_FALSE(lupe.Loaded()) << name;
        EXPECT_FALSE(koordinaten.Loaded()) << name;
    }
};

// Different pointer scripts have to lead to the same outline, so each case names the corners it
// should give rather than a picture of its own.
TEST_F(RegionSelectionTest, AnOutlineIsCutOutWithAKeyedMarginAndItsTwiceEnclosedAreasKeyed)
{
    const std::vector<POINT> triangle { { 50, 40 }, { 250, 60 }, { 120, 200 } };
    // A pentagram: its inner pentagon is enclosed twice.
    const std::vector<POINT> star { { 200, 20 }, { 260, 220 }, { 90, 90 }, { 310, 90 }, { 140, 220 } };
    const struct {
        const char* name;
        Source source;
        std::function<void(RegionPointer&)> script;
        const std::vector<POINT>& corners;
    } cases[] = {
        { "three clicked corners, finished elsewhere", ModCapModes::CapPolygon,
            [&](RegionPointer& p) {
                for (const POINT& c : triangle)
                    p.corner(c.x, c.y);
                // The last pointer position must not count as a corner. If it did, the box would
                // reach to 390 and the result would be 350 pixels wide instead of 210.
                p.move(0, 390, 290);
                p.finish(390, 290);
            },
            triangle },
        { "a middle release before the first press adds no corner", ModCapModes::CapPolygon,
            [&](RegionPointer& p) {
                // If this point were taken, the box would start at (5,5) and the width would be
                // 250 - 5 + 10 = 255 instead of 210.
                p.release(vbMiddleButton, 5, 5);
                for (const POINT& c : triangle)
                    p.corner(c.x, c.y);
                p.finish(390, 290);
            },
            triangle },
        { "a freehand star", ModCapModes::CapFreehand,
            [&](RegionPointer& p) {
                // The stroke stops at the fifth point; the edge back to the first is left for the
                // source to close.
                p.stroke(star);
                p.finish(5, 5);
            },
            star },
        { "a freehand star of two strokes, joined straight", ModCapModes::CapFreehand,
            [&](RegionPointer& p) {
                p.stroke({ star[0], star[1], star[2] });
                // The second stroke is pressed away from the star, and that point must stay out of
                // the outline: the edge has to run straight from star[2] to star[3], and the box
                // has to start at (90,20).
                p.press(vbLeftButton, 5, 5);
                p.move(vbLeftButton, star[3].x, star[3].y);
                p.move(vbLeftButton, star[4].x, star[4].y);
                p.release(vbLeftButton, star[4].x, star[4].y);
                p.finish(5, 5);
            },
            star },
    };
    makro.ShowLupe = 1;
    for (const auto& c : cases) {
        // Recorded inside the script, because the companions are closed again by the time run()
        // returns.
        bool companions = false;
        run(c.source, [&](RegionPointer& p) {
            companions = lupe.Loaded() && koordinaten.Loaded();
            c.script(p);
        });
        EXPECT_TRUE(companions) << c.name;
        expectCutOut(c.corners, c.name);
    }
}

TEST_F(RegionSelectionTest, AnOutlineOfFewerThanThreeDistinctCornersIsACancel)
{
    // The cases come up short in different ways: too few points, or enough clicks that all fall on
    // one pixel.
    const struct {
        const char* name;
        Source source;
        std::function<void(RegionPointer&)> script;
    } cases[] = {
        { "finished before any point", ModCapModes::CapPolygon, [](RegionPointer& p) { p.finish(10, 10); } },
        { "one corner", ModCapModes::CapPolygon,
            [](RegionPointer& p) {
                p.corner(50, 50);
                p.finish(200, 200);
            } },
        { "two corners", ModCapModes::CapPolygon,
            [](RegionPointer& p) {
                p.corner(50, 50);
                p.corner(150, 80);
                p.finish(200, 200);
            } },
        { "three clicks on one pixel", ModCapModes::CapPolygon,
            [](RegionPointer& p) {
                // Counting clicks would give three corners here; only comparing their positions
                // shows that there is one.
                for (int i = 0; i < 3; ++i)
                    p.corner(70, 70);
                p.finish(70, 70);
            } },
        { "a freehand dot", ModCapModes::CapFreehand,
            [](RegionPointer& p) {
                // With a single point, stroke() presses, moves and releases on the same pixel.
                p.stroke({ { 60, 60 } });
                p.finish(60, 60);
            } },
        { "finished freehand before any point", ModCapModes::CapFreehand,
            [](RegionPointer& p) { p.finish(10, 10); } },
    };
    for (const auto& c : cases) {
        run(c.source, c.script);
        // run() empties the buffer and resets CaptureOK each time, so neither value can be left
        // over from the case before.
        EXPECT_FALSE(hasResult()) << c.name;
        EXPECT_EQ(captureRun.State.CaptureOK, 0) << c.name;
        expectClosed(c.name);
    }
}

TEST_F(RegionSelectionTest, EscapeLeavesNoPictureAndClosesTheOverlayAndItsCompanions)
{
    makro.ShowLupe = 1;
    for (Source source : { ModCapModes::CapPolygon, ModCapModes::CapFreehand }) {
        const std::string name = source == ModCapModes::CapPolygon ? "polygon" : "freehand";
        run(source, [&](RegionPointer& p) {
            // The script passes four distinct points, so a selection is well under way when Escape
            // goes down.
            p.corner(50, 50);
            p.stroke({ { 100, 60 }, { 200, 200 }, { 60, 150 } });
            // The key is a state of the desktop and not an event, so it stays down until the
            // overlay has noticed it and gone.
            desktop->setKeyDown(0x1B, true);
            EXPECT_TRUE(capsilo::test::waitFor([&] { return !region.Loaded(); })) << name;
            // Released before the loop goes on, or the next source would start with Escape already
            // held.
            desktop->setKeyDown(0x1B, false);
        });
        EXPECT_FALSE(hasResult()) << name;
        EXPECT_EQ(captureRun.State.CaptureOK, 0) << name;
        expectClosed(name);
    }
}

TEST_F(RegionSelectionTest, TheClosingCircleShowsOnlyOnTheFirstPointsPixelOfAnOutlineOfMoreThanTwoSegments)
{
    run(ModCapModes::CapPolygon, [&](RegionPointer& p) {
        // The handler is called directly, so the circle's visibility is up to date as soon as
        // move() returns.
        const auto shownAt = [&](int x, int y) {
            p.move(0, x, y);
            return region.Shape1->Visible();
        };
        // Segment 0 holds the first point; each corner adds one.
        p.corner(100, 100);
        EXPECT_FALSE(shownAt(100, 100)) << "two segments";
        p.corner(200, 100);
        EXPECT_TRUE(shownAt(100, 100)) << "three segments";
        // In twips, 15 to the pixel: 1500 - 90 = 1410, and with a width of 180 the circle is
        // centred on 1500, the first point itself.
        EXPECT_EQ(region.Shape1->Left(), 100 * 15 - 90);
        EXPECT_EQ(region.Shape1->Top(), 100 * 15 - 90);
        EXPECT_EQ(region.Shape1->Width(), 180);
        EXPECT_FALSE(shownAt(101, 100)) << "a pixel to the right";
        EXPECT_FALSE(shownAt(100, 99)) << "a pixel above";
        EXPECT_TRUE(shownAt(100, 100)) << "back on it";
        p.corner(150, 200);
        // Finished with the right button while on the first point; the three corners are enough
        // for a picture.
        p.finish(100, 100);
    });
    EXPECT_TRUE(hasResult());
}

TEST_F(RegionSelectionTest, TheCursorDrawnIntoTheFrozenScreenIsPartOfTheCutOut)
{
    // Never a pixel of the screen pattern.
    constexpr uint32_t kCursorColour = 0xFF8000;
    CursorImage cursor;
    cursor.width = cursor.height = 3;
    // One entry for each of the 3 by 3 pixels, with full alpha so that the colour reaches the
    // screen unblended.
    cursor.argb.assign(9, 0xFF000000 | kCursorColour);
    cursor.serial = 7;
    desktop->setCursor(cursor);
    desktop->setPointer({ 150, 120 });
    ModWindowsVersion::SetVersionSource([](platform::core::OSVERSIONINFOA* info) {
        info->dwMajorVersion = 6;
        info->dwPlatformId = 2;
        return true;
    });
    // Large enough to hold the whole cursor in both cases: its pixels span 150 to 152 by 120 to
    // 122, or 141 to 143 by 111 to 113.
    const std::vector<POINT> square { { 100, 80 }, { 220, 80 }, { 220, 200 }, { 100, 200 } };
    const struct {
        const char* name;
        Source source;
        int16_t quelle;
        POINT at; // the cursor's top-left pixel on the screen
    } cases[] = {
        { "polygon", ModCapModes::CapPolygon, 3, { 150, 120 } },
        { "freehand", ModCapModes::CapFreehand, 1, { 150 - 9, 120 - 9 } },
    };
    makro.CapMouse = 1;
    for (const auto& c : cases) {
        makro.Quelle = c.quelle;
        run(c.source, [&](RegionPointer& p) {
            p.stroke(square);
            p.finish(5, 5);
        });
        ASSERT_TRUE(hasResult()) << c.name;
        const std::vector<uint32_t> pixels = capsilo::test::pixelsOfPicture(result());
        const int w = result()->pixelWidth();
        // The picture is stored row by row, so the first match is the cursor's top-left pixel.
        const auto found = std::find(pixels.begin(), pixels.end(), kCursorColour);
        ASSERT_NE(found, pixels.end()) << c.name;
        const auto at = static_cast<int>(found - pixels.begin());
        // Adding the square's left and top edge turns the picture position back into a screen
        // position. For the polygon, w is 130 and the index 40 * 130 + 50 = 5250, which gives
        // column 50 + 100 = 150 and row 40 + 80 = 120.
        EXPECT_EQ(at % w + 100, c.at.x) << c.name;
        EXPECT_EQ(at / w + 80, c.at.y) << c.name;
    }
    ModWindowsVersion::SetVersionSource({});
}

TEST_F(RegionSelectionTest, TheOverlayCoversTheDesktopExtentOfEveryMonitor)
{
    const struct {
        const char* name;
        std::vector<Monitor> monitors;
        int width, height;
    } cases[] = {
        { "one monitor", { Monitor { "primary", { 0, 0, 400, 300 }, { 0, 0, 400, 300 }, true } }, 400, 300 },
        { "a second one on the right",
            { Monitor { "primary", { 0, 0, 400, 300 }, { 0, 0, 400, 300 }, true },
                Monitor { "right", { 400, 0, 640, 200 }, { 400, 0, 640, 200 }, false } },
            640, 300 },
    };
    // The two-monitor case has to stay last, as the cut-out checked after the loop is the one its
    // run left in the buffer.
    for (const auto& c : cases) {
        desktop->setMonitors(c.monitors);
        patternScreen(c.width, c.height);
        run(ModCapModes::CapPolygon, [&](RegionPointer& p) {
            EXPECT_EQ(region.Left(), 0) << c.name;
            EXPECT_EQ(region.Top(), 0) << c.name;
            EXPECT_EQ(region.Width(), c.width * 15) << c.name;
            EXPECT_EQ(region.Height(), c.height * 15) << c.name;
            const platform::ole::Picture& frozen = region.Picture1->Picture();
            // A failing ASSERT leaves only the script; run() then finds the overlay still open,
            // reports it and unloads it.
            ASSERT_TRUE(platform::ole::hasPicture(frozen)) << c.name;
            EXPECT_EQ(frozen->pixelWidth(), c.width) << c.name;
            EXPECT_EQ(frozen->pixelHeight(), c.height) << c.name;
            // The corner (500,280) lies below the right monitor, which ends at 200, but still
            // within the 640 by 300 extent of both.
            for (const POINT& corner : { POINT { 380, 20 }, POINT { 630, 60 }, POINT { 500, 280 } })
                p.corner(corner.x, corner.y);
            p.finish(5, 5);
        });
    }
    // Only the second desktop reaches the triangle on the right.
    expectCutOut({ { 380, 20 }, { 630, 60 }, { 500, 280 } }, "on the second monitor");
}

TEST_F(RegionSelectionTest, AFailingSourceLeavesItsFlagFalseAndNoOverlay)
{
    // The overlay's load finds no buffer to empty.
    platform::forms::PictureBox* const buffer = std::exchange(form.CapturedPic, nullptr);
    for (Source source : { ModCapModes::CapPolygon, ModCapModes::CapFreehand }) {
        QTimer selecting;
        selecting.setSingleShot(true);
        // Fires only if the source gets as far as waiting for events; the unload then ends a
        // selection that no script would finish.
        QObject::connect(&selecting, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the selection began";
            region.Unload();
        });
        selecting.start(0);
        CaptureSources sources { state, boxes, captureRun, makro, &overlay.windows };
        // Stands in for prepareBuffer, which cannot run without a buffer.
        captureRun.State.CaptureOK = 0;
        try {
            source(sources);
            ADD_FAILURE() << "no failure";
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), platform::core::vbErrObjectNotSet);
        }
        EXPECT_EQ(captureRun.State.CaptureOK, 0);
        expectClosed("without a buffer");
    }
    form.CapturedPic = buffer;
}

TEST_F(RegionSelectionTest, AtTheSegmentLimitAMoveMovesTheLastSegmentInsteadOfAddingOne)
{
    run(ModCapModes::CapFreehand, [&](RegionPointer& p) {
        p.press(vbLeftButton, 10, 10);
        // Back and forth across a triangle until the outline is full.
        const POINT path[] = { { 10, 10 }, { 300, 20 }, { 150, 250 } };
        // The loop watches the upper bound instead of counting moves, so it does not matter
        // whether the press or the first move adds a segment.
        for (int i = 0; region.Line1.UBound() < FrmRegion::kLastSegment; ++i)
            p.move(vbLeftButton, path[i % 3].x, path[i % 3].y);
        p.move(vbLeftButton, 390, 290);
        EXPECT_EQ(region.Line1.UBound(), FrmRegion::kLastSegment);
        const platform::forms::Line& last = region.Line1(FrmRegion::kLastSegment);
        // The outline is full, so the end of the last segment follows the pointer to 390 * 15 =
        // 5850 and 290 * 15 = 4350 twips.
        EXPECT_EQ(last.X2(), 390 * 15);
        EXPECT_EQ(last.Y2(), 290 * 15);
        // Takes the last segment back to a corner of the triangle before the outline is finished.
        p.move(vbLeftButton, 150, 250);
        p.release(vbLeftButton, 150, 250);
        p.finish(5, 5);
    });
    EXPECT_TRUE(hasResult());
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
}

} // namespace
