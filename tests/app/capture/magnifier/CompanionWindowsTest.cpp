/*
 * Checks the lens window and the coordinate readout by size, by flags and above all by shape. A
 * window's shape is turned into a set of pixels and compared with rings computed from a centre and
 * two distances, so a wrong size or centre shows up as missing or surplus pixels. The last test
 * lays the two shapes over each other as the placement code positions them. A form has to be
 * loaded or shown before its shape is read.
 */
#include "app/capture/MagnifierPlace.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/DibBits.h"
#include "platform/ui/Window.h"
#include "tests/app/capture/magnifier/MagnifierFixture.h"
#include "tests/support/TempDir.h"

#include <QFontMetrics>
#include <QWidget>

#include <cmath>
#include <set>
#include <utility>

using namespace platform;
using capsilo::test::MagnifierTest;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of the window's shape, in window coordinates.
Pixels shapeOf(forms::Form& form)
{
    // The rectangles are half open, so their right column and bottom row stay out. A window
    // without a shape gives an empty set, which containsNone accepts for every ring, so it needs a
    // check beside it that asks for pixels to be there.
    Pixels pixels;
    const auto shape = ui::ownWindowShape(form.hWnd());
    if (shape)
        for (const ui::RECT& r : *shape)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    pixels.insert({ x, y });
    return pixels;
}

// The pixel centres of a w x h window between two distances from a point
// given in pixel edges.
Pixels ring(int w, int h, double cx, double cy, double from, double to)
{
    Pixels pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Adding 0.5 moves from a pixel's edge to its centre: for the centre (75.5, 76), pixel
            // (75, 75) lies 0.5 away. Both limits are inclusive.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d >= from && d <= to)
                pixels.insert({ x, y });
        }
    return pixels;
}

bool containsAll(const Pixels& shape, const Pixels& wanted)
{
    for (const auto& p : wanted)
        if (!shape.count(p))
            return false;
    return true;
}

bool containsNone(const Pixels& shape, const Pixels& unwanted)
{
    for (const auto& p : unwanted)
        if (shape.count(p))
            return false;
    return true;
}

TEST_F(MagnifierTest, TheMagnifierIsTheDiscOfItsSkinAtItsShapedSize)
{
    lupe.Load();
    // At 15 twips to a pixel this is 149 x 150 pixels.
    EXPECT_EQ(lupe.Width(), 2235);
    EXPECT_EQ(lupe.Height(), 2250);
    EXPECT_EQ(lupe.BorderStyle(), forms::vbBSNone);
    EXPECT_FALSE(lupe.ShowInTaskbar());
    EXPECT_TRUE(lupe.TopMost());
    EXPECT_TRUE(lupe.OverrideRedirect());
    EXPECT_FALSE(lupe.GrabsInput()) << "the overlay holds the input";
    EXPECT_FALSE(lupe.PicSkin->Visible());
    EXPECT_EQ(lupe.Timer1->Interval(), 20);
    EXPECT_TRUE(lupe.Timer1->Enabled());

    const Pixels shape = shapeOf(lupe);
    // The grid is two pixels larger each way than the window, so shape pixels past the window's
    // edge would be found too. The band between 73 and 74 stays open for the rim, and 1000 exceeds
    // every distance in the grid.
    EXPECT_TRUE(containsAll(shape, ring(151, 152, 75.5, 76, 0, 73))) << "the whole disc";
    EXPECT_TRUE(containsNone(shape, ring(151, 152, 75.5, 76, 74, 1000))) << "nothing around it";
    // A disc of radius 73.5 has about 16970 pixels and one of radius 73 about 16740, so the count
    // also asks for part of the open band.
    EXPECT_GT(shape.size(), 16800u) << "147 pixels across";
}

TEST_F(MagnifierTest, TheReadoutIsItsFrameWithTheOpeningCutOutAndTheTextBelow)
{
    koordinaten.Load();
    EXPECT_EQ(koordinaten.Width(), 2385);
    EXPECT_EQ(koordinaten.Height(), 2985);
    EXPECT_TRUE(koordinaten.TopMost());
    EXPECT_TRUE(koordinaten.OverrideRedirect());
    EXPECT_FALSE(koordinaten.GrabsInput());
    EXPECT_FALSE(koordinaten.ShowInTaskbar());

    const Pixels shape = shapeOf(koordinaten);
    EXPECT_TRUE(containsNone(shape, ring(161, 201, 80.5, 97, 0, 70))) << "the opening";
    EXPECT_TRUE(containsAll(shape, ring(161, 201, 80.5, 97, 71.5, 78))) << "the frame around it";
    // The window is 159 x 199 pixels, which makes 158 and 198 its last column and row.
    for (const auto& corner : Pixels { { 0, 0 }, { 158, 0 }, { 0, 198 }, { 158, 198 } })
        EXPECT_FALSE(shape.count(corner)) << "rounded corner " << corner.first << ", " << corner.second;
    for (const auto& edge : Pixels { { 80, 0 }, { 0, 100 }, { 158, 100 }, { 80, 198 } })
        EXPECT_TRUE(shape.count(edge)) << "edge " << edge.first << ", " << edge.second;

    const forms::Label& text = *koordinaten.LXY;
    EXPECT_EQ(text.Caption(), "400 X 400");
    EXPECT_EQ(text.Top(), 2670) << "below the opening";
    EXPECT_EQ(text.Height(), 195);
    EXPECT_EQ(text.ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(text.BackStyle(), forms::vbTransparent);
    EXPECT_EQ(text.Font()->Name(), "MS Sans Serif");
    EXPECT_TRUE(text.Font()->Bold());
    const int left = forms::twipsToPixels(text.Left());
    const int right = forms::twipsToPixels(text.Left() + text.Width());
    // The opening's centre is at 80.5, so two edges equally far from it add up to 161.
    EXPECT_EQ(left + right, 161) << "centred under the opening";
    // Rows 178 to 190 are the label's 2670 and 195 twips in pixels. A window shows nothing outside
    // its shape, so a gap here would cut the text.
    for (int x = left; x < right; ++x)
        for (int y = 178; y < 191; ++y)
            ASSERT_TRUE(shape.count({ x, y })) << "the text lies on the frame at " << x << ", " << y;
    // The widget's own font is measured, so a substitute for the named font counts as well.
    const QFontMetrics metrics(text.widget()->font());
    EXPECT_LE(metrics.horizontalAdvance("10239 X 10239"), right - left) << "two five-digit numbers fit";
}

TEST_F(MagnifierTest, WithoutItsSkinFileAWindowStaysWholeAndTheMagnifierStillShows)
{
    const capsilo::test::TempDir emptyProgramFolder;
    // The program folder outlives this test; the fixture's SetUp points it back for the next one.
    // It changes before both forms are created, so neither finds a skin.
    core::setProgramFolder(emptyProgramFolder.path().string());
    FrmLupe bare(state, pictures);
    FrmKoordinaten bareKoordinaten;
    bare.Show();
    bareKoordinaten.Show();
    EXPECT_FALSE(ui::ownWindowShape(bare.hWnd())) << "no shape rather than an empty one";
    EXPECT_FALSE(ui::ownWindowShape(bareKoordinaten.hWnd()));
    EXPECT_EQ(bare.Width(), FrmLupe::kWidth);
    bare.Timer1->TimerEvent();
    EXPECT_EQ(gdi::GetPixel(bare.hDC(), 20, 75), 0x00FF00u) << "the cross on white";
    EXPECT_EQ(gdi::GetPixel(bare.hDC(), 40, 40), 0xFFFFFFu);
    bare.Unload();
    bareKoordinaten.Unload();
}

// Every pixel of the readout's opening lies under the magnifier's disc, for
// each placement and both offsets, wherever the pixels of the move land.
TEST_F(MagnifierTest, InEveryPlacementTheDiscFillsTheOpening)
{
    lupe.Show();
    koordinaten.Show();
    const Pixels disc = shapeOf(lupe);
    const Pixels frame = shapeOf(koordinaten);
    Pixels opening;
    // The radius 76 reaches into the frame's band, and dropping the frame's own pixels leaves the
    // opening up to its exact rim.
    for (const auto& p : ring(159, 199, 80.5, 97, 0, 76))
        if (!frame.count(p))
            opening.insert(p);
    // An empty or tiny opening would make the loops below pass without testing anything.
    ASSERT_GT(opening.size(), 15000u);

    const desktop::POINT cursors[] = { { 640, 512 }, { 641, 513 }, { 642, 514 } };
    // These lie 0, 7 and 11 twips past a whole pixel, so the two windows' positions get rounded
    // from different remainders.
    const SelectionFrame selections[] = { { 4500, 6000 }, { 4507, 6007 }, { 4511, 6011 } };
    for (int16_t placement = 0; placement <= 4; ++placement)
        for (bool polygon : { false, true })
            for (int i = 0; i < 3; ++i) {
                PlaceMagnifier(placement, cursors[i], polygon, lupe, koordinaten, selections[i]);
                // The shapes are in window coordinates, so they stay valid after a move.
                // Subtracting this distance turns a pixel of the frame into the lens's: with dx =
                // 5, column 80 of the frame is column 75 of the lens.
                const int dx = forms::twipsToPixels(lupe.Left() - koordinaten.Left());
                const int dy = forms::twipsToPixels(lupe.Top() - koordinaten.Top());
                int uncovered = 0;
                for (const auto& [x, y] : opening)
                    uncovered += disc.count({ x - dx, y - dy }) ? 0 : 1;
                EXPECT_EQ(uncovered, 0) << "placement " << placement << (polygon ? " polygon" : "")
                                        << ", the disc " << dx << ", " << dy << " from the frame";
            }
}

} // namespace
