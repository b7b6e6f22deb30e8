/*
 * Each test calls one of the painters' building blocks directly: the colour functions are checked
 * by their results, the drawing calls by pixels read back from a small PaintSurface. Pixels that a
 * call leaves alone keep the magenta fill, so reading rgb(255, 0, 255) shows that it stayed inside
 * its bounds. Colours hold red in the low byte, so a plain 10 is a pure red of 10.
 */
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/ole/OleColor.h"
#include "tests/app/controls/imagebutton/paint/PaintSurface.h"

#include <gtest/gtest.h>

using namespace rxbuttonPaint;
using capsilo::test::PaintSurface;
using capsilo::test::rgb;

namespace {

TEST(ImageButtonColours, ShiftColorAddsTheWholeNumbersOfTheSinglePrecisionAmounts)
{
    // Each amount's step per channel, the painters' table: 0.1 adds 26 and
    // 0.3 adds 77, since the single-precision amounts lie above the tenths.
    const struct {
        float amount;
        int32_t step;
    } steps[] = { { 0.01F, 3 }, { 0.02F, 5 }, { 0.03F, 8 }, { 0.04F, 10 }, { 0.05F, 13 }, { 0.07F, 18 },
        { 0.08F, 20 }, { 0.09F, 23 }, { 0.1F, 26 }, { 0.12F, 31 }, { 0.15F, 38 }, { 0.16F, 41 }, { 0.2F, 51 },
        { 0.22F, 56 }, { 0.23F, 59 }, { 0.25F, 64 }, { 0.28F, 71 }, { 0.3F, 77 }, { 0.33F, 84 },
        { 0.34F, 87 }, { 0.36F, 92 }, { 0.4F, 102 } };
    for (const auto& s : steps) {
        // The largest step is 102, so 100 going up and 155 going down stay within 0 to 255 and no
        // clamping can hide a wrong step.
        EXPECT_EQ(ShiftColor(rgb(0, 100, 0), s.amount), rgb(s.step, 100 + s.step, s.step)) << s.amount;
        EXPECT_EQ(ShiftColor(rgb(255, 155, 255), -s.amount), rgb(255 - s.step, 155 - s.step, 255 - s.step))
            << s.amount;
    }
}

TEST(ImageButtonColours, ShiftColorClampsEachChannel)
{
    // The step of 0.1 is 26: 250 would reach 276 and stops at 255, and on the way down 10 would
    // reach -16 and stops at 0.
    EXPECT_EQ(ShiftColor(rgb(250, 10, 128), 0.1F), rgb(255, 36, 154));
    EXPECT_EQ(ShiftColor(rgb(250, 10, 128), -0.1F), rgb(224, 0, 102));
}

TEST(ImageButtonColours, MixColorsRoundsHalvesToEven)
{
    // The halves 1.5 and 2.5 both become 2; rounding halves up would make the second one 3.
    EXPECT_EQ(MixColors(0x000001, 0x000002), 0x000002);
    EXPECT_EQ(MixColors(0x000003, 0x000002), 0x000002);
    EXPECT_EQ(MixColors(rgb(255, 0, 10), rgb(0, 255, 20)), rgb(128, 128, 15));
}

TEST(ImageButtonColours, TranslateColorResolvesSystemColoursAndFailsWithMinusOne)
{
    EXPECT_EQ(TranslateColor(0x123456), 0x123456);
    EXPECT_EQ(TranslateColor(0x8000000F), static_cast<int32_t>(platform::ole::GetSysColor(15)));
    EXPECT_EQ(TranslateColor(0x800000FF), -1);
    EXPECT_EQ(TranslateColor(0x01000000), -1);
}

TEST(ImageButtonGradient, OneStepDrawsTheHalvedSum)
{
    // Each channel halved on its own: white and white lose one.
    PaintSurface wide(4, 4);
    // Direction 0 counts its steps along the width and direction 1 along the height, so both calls
    // here have one step. 255 halved is 127, and 127 + 127 gives 254.
    DrawGradient(wide.canvas.dc, 0, 0, 1, 3, rgb(255, 255, 255), rgb(255, 255, 255), 0);
    EXPECT_EQ(wide.at(0, 0), rgb(254, 254, 254));
    EXPECT_EQ(wide.at(0, 2), rgb(254, 254, 254));
    EXPECT_EQ(wide.at(1, 0), rgb(255, 0, 255));
    DrawGradient(wide.canvas.dc, 1, 3, 3, 1, rgb(255, 255, 255), rgb(255, 255, 255), 1);
    EXPECT_EQ(wide.at(3, 3), rgb(254, 254, 254));
}

TEST(ImageButtonGradient, RampRunsFromTheFirstColourToTheSecond)
{
    PaintSurface s(256, 2);
    DrawGradient(s.canvas.dc, 0, 0, 256, 2, 0, rgb(255, 255, 255), 0);
    for (int c = 0; c < 256; c += 15)
        EXPECT_EQ(s.at(c, 1), rgb(c, c, c)) << c;
    // Steps truncate toward zero, downwards too.
    PaintSurface v(1, 4);
    // Red falls by 10 over three intervals. Row 1 moves by -3.33, cut to -3, which gives 7;
    // cutting the sum 6.67 instead would give 6.
    DrawGradient(v.canvas.dc, 0, 0, 1, 4, rgb(10, 0, 0), rgb(0, 10, 0), 1);
    EXPECT_EQ(v.at(0, 0), rgb(10, 0, 0));
    EXPECT_EQ(v.at(0, 1), rgb(7, 3, 0));
    EXPECT_EQ(v.at(0, 2), rgb(4, 6, 0));
    EXPECT_EQ(v.at(0, 3), rgb(0, 10, 0));
}

TEST(ImageButtonGradient, DiagonalsTakeTheEntryOfRowAndColumn)
{
    // Four entries over 3 x 2: red 0, 10, 20, 30.
    const int32_t e[] = { 0, 10, 20, 30 };
    // There are width + height - 1 = 4 entries. Direction 2 takes entry column + row, so it starts
    // at the top left; direction 3 counts the rows from the bottom and starts at the bottom left.
    PaintSurface down(3, 2);
    DrawGradient(down.canvas.dc, 0, 0, 3, 2, 0, rgb(30, 0, 0), 2);
    PaintSurface up(3, 2);
    DrawGradient(up.canvas.dc, 0, 0, 3, 2, 0, rgb(30, 0, 0), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(down.at(c, 0), e[c]);
        EXPECT_EQ(down.at(c, 1), e[c + 1]);
        EXPECT_EQ(up.at(c, 0), e[c + 1]);
        EXPECT_EQ(up.at(c, 1), e[c]);
    }
}

TEST(ImageButtonGradient, OddDirectionsDrawBlackAndEmptySizesNothing)
{
    PaintSurface s(3, 3);
    DrawGradient(s.canvas.dc, 0, 0, 2, 2, rgb(1, 2, 3), rgb(4, 5, 6), 7);
    EXPECT_EQ(s.at(1, 1), 0);
    // Column 2 lies outside the 2 x 2 block just drawn, so it still shows whether a zero width or
    // a negative height paints anything.
    DrawGradient(s.canvas.dc, 2, 0, 0, 3, 0, 0, 0);
    DrawGradient(s.canvas.dc, 2, 0, 1, -1, 0, 0, 0);
    EXPECT_EQ(s.at(2, 0), rgb(255, 0, 255));
}

TEST(ImageButtonPrimitives, LineLeavesOutItsEndAndFramesLieInside)
{
    PaintSurface s(12, 12);
    DrawLineSegment(s.canvas.dc, 5, 3, 5, 10, rgb(1, 2, 3));
    EXPECT_EQ(s.at(5, 2), rgb(255, 0, 255));
    EXPECT_EQ(s.at(5, 3), rgb(1, 2, 3));
    EXPECT_EQ(s.at(5, 9), rgb(1, 2, 3));
    EXPECT_EQ(s.at(5, 10), rgb(255, 0, 255));

    DrawRectFrame(s.canvas.dc, 1, 1, 4, 3, rgb(9, 9, 9));
    EXPECT_EQ(s.at(1, 1), rgb(9, 9, 9));
    EXPECT_EQ(s.at(4, 3), rgb(9, 9, 9));
    EXPECT_EQ(s.at(2, 2), rgb(255, 0, 255));
    EXPECT_EQ(s.at(5, 1), rgb(255, 0, 255));
    EXPECT_EQ(s.at(4, 4), rgb(255, 0, 255));

    FillColorRect(s.canvas.dc, rgb(7, 7, 7), { 8, 8, 10, 10 });
    EXPECT_EQ(s.at(9, 9), rgb(7, 7, 7));
    EXPECT_EQ(s.at(10, 9), rgb(255, 0, 255));
}

TEST(ImageButtonPrimitives, CornerPixelsReadTheSurfaceSize)
{
    PaintSurface s(7, 5);
    // The false 30 x 30 must be overwritten: the call measures the 7 x 5 surface, stores that size
    // in the model and sets the pixels one in from each corner.
    s.button.ButtonWidth = 30;
    s.button.ButtonHeight = 30;
    DrawCornerPixels(s.button, rgb(1, 1, 1));
    EXPECT_EQ(s.button.ButtonWidth, 7);
    EXPECT_EQ(s.button.ButtonHeight, 5);
    for (const auto& p : { std::pair { 1, 1 }, std::pair { 1, 3 }, std::pair { 5, 1 }, std::pair { 5, 3 } })
        EXPECT_EQ(s.at(p.first, p.second), rgb(1, 1, 1)) << p.first << "," << p.second;
    EXPECT_EQ(s.at(0, 0), rgb(255, 0, 255));
    EXPECT_EQ(s.at(2, 2), rgb(255, 0, 255));
}

} // namespace
