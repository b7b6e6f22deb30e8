/*
 * Paints whole button faces into memory and probes single pixels of them. A StyledButton sets
 * style and scheme, lets ApplySchemeColors fill in the colours, and draw() then calls the painter
 * that PainterForStyle returns. Caption and region calls are only counted, so no text covers the
 * probed pixels. A test that wants its own colours or flags sets them between construction and
 * draw().
 */
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/ole/OleColor.h"
#include "tests/app/controls/imagebutton/paint/PaintSurface.h"

#include <gtest/gtest.h>

using namespace rxbuttonPaint;
using capsilo::test::PaintSurface;
using capsilo::test::rgb;

namespace {

constexpr int32_t kMagenta = rgb(255, 0, 255);

// A button of the style on its own surface, its colours from the scheme.
struct StyledButton : PaintSurface {
    // Style and scheme must be in the model before ApplySchemeColors, which reads both. That call
    // also rewrites BackColor and ForeColor, so a colour of the test's own has to be set after
    // construction.
    StyledButton(int32_t style, int32_t scheme, int w = 40, int h = 24)
        : PaintSurface(w, h)
    {
        button.ButtonStyle = style;
        button.ColorScheme = scheme;
        ApplySchemeColors(button);
    }
    // The state goes into the model and to the painter alike, so the two cannot disagree. The
    // painter pointer is called unchecked: only styles 0 to 12 may be drawn. Counters and pixels
    // carry over from one draw to the next.
    void draw(int32_t state)
    {
        button.ButtonState = state;
        PainterForStyle(button.ButtonStyle)(button, state);
    }
};

TEST(ImageButtonStyles, RoundedGradientCornersTakeTheSchemeFrame)
{
    // Each corner colour is its frame colour with 77 added per channel, the step of 0.3: 0, 60,
    // 116 becomes 77, 137, 193.
    const struct {
        int32_t scheme;
        int32_t frame, corner;
    } cases[] = { { SchemeBlue, rgb(0, 60, 116), rgb(77, 137, 193) },
        { SchemeOlive, rgb(55, 98, 6), rgb(132, 175, 83) },
        { SchemeSilver, rgb(0, 60, 116), rgb(77, 137, 193) },
        { SchemeCustom, rgb(0, 60, 116), rgb(77, 137, 193) } };
    for (const auto& c : cases)
        for (int32_t state = 0; state <= 2; ++state) {
            StyledButton b(2, c.scheme);
            b.draw(state);
            EXPECT_EQ(b.at(1, 1), c.corner) << c.scheme << " state " << state;
            EXPECT_EQ(b.at(38, 22), c.corner) << c.scheme << " state " << state;
            EXPECT_EQ(b.at(20, 0), c.frame) << c.scheme << " state " << state;
            EXPECT_EQ(b.contents, 1);
            // The region is applied in the normal state only, while the content is drawn in each.
            EXPECT_EQ(b.regions, state == 0 ? 1 : 0);
        }
}

TEST(ImageButtonStyles, RoundedGradientDisabledMixesTheButtonFace)
{
    StyledButton b(2, SchemeCustom);
    b.button.BackColor = static_cast<uint32_t>(rgb(200, 200, 200));
    b.button.Enabled = false;
    b.button.HeldFlag = b.button.FocusFlag = b.button.ShowFocusRect = true;
    // The expected pixels depend on this system colour, so another value must stop the test here.
    // The face is the half sum of it and the back colour raised by 26: (212 + 226) / 2 = 219. The
    // edges are the back colour lowered by 26, 174.
    ASSERT_EQ(
        platform::ole::GetSysColor(platform::ole::COLOR_BTNFACE), static_cast<uint32_t>(rgb(212, 208, 200)));
    b.draw(0);
    EXPECT_EQ(b.at(20, 12), rgb(219, 217, 213));
    EXPECT_EQ(b.at(2, 2), rgb(219, 217, 213)); // no focus rectangle
    EXPECT_EQ(b.at(0, 5), rgb(174, 174, 174));
    EXPECT_EQ(b.at(20, 23), rgb(174, 174, 174));
    EXPECT_EQ(b.at(1, 1), rgb(174, 174, 174));
}

TEST(ImageButtonStyles, RoundedGradientHotEdgeInEverySchemeAndDefaultEdgeOnlyWhenHeldAndNormal)
{
    for (int32_t scheme = 0; scheme <= 3; ++scheme) {
        StyledButton hot(2, scheme);
        hot.button.FocusFlag = hot.button.HeldFlag = true;
        hot.draw(1);
        EXPECT_EQ(hot.at(20, 1), rgb(255, 240, 207)) << scheme;
        EXPECT_EQ(hot.at(20, 22), rgb(229, 151, 0)) << scheme;
    }
    // The olive edge needs both flags: with DefaultFlag alone row 1 keeps another colour.
    StyledButton held(2, SchemeOlive);
    held.button.DefaultFlag = held.button.HeldFlag = true;
    held.draw(0);
    EXPECT_EQ(held.at(20, 1), rgb(177, 203, 128));
    StyledButton notHeld(2, SchemeOlive);
    notHeld.button.DefaultFlag = true;
    notHeld.draw(0);
    EXPECT_NE(notHeld.at(20, 1), rgb(177, 203, 128));
}

TEST(ImageButtonStyles, TwoBandSplitsAtHeightOver2Point7)
{
    // Hot: the upper band ends in (255, 234, 172), the lower starts with
    // (255, 215, 103).
    const struct {
        // The quotient is rounded to the nearest row: 24 / 2.7 = 8.9 gives 9, 21 / 2.7 = 7.8 gives
        // 8 and 30 / 2.7 = 11.1 gives 11.
        int h, upper;
    } cases[] = { { 24, 9 }, { 21, 8 }, { 30, 11 } };
    for (const auto& c : cases) {
        StyledButton b(8, SchemeBlue, 40, c.h);
        b.draw(1);
        EXPECT_EQ(b.at(20, c.upper - 1), rgb(255, 234, 172)) << c.h;
        EXPECT_EQ(b.at(20, c.upper), rgb(255, 215, 103)) << c.h;
        EXPECT_EQ(b.at(20, c.h - 1), ShiftColor(static_cast<int32_t>(b.button.BackColor), -0.34F)) << c.h;
    }
}

TEST(ImageButtonStyles, SoftFlatHotBandsSplitAtRoundedHalf)
{
    // H = 21: bands of rows 0-9 and 10-19 (round(10.5) = 10), row 20 the frame.
    StyledButton b(6, SchemeBlue, 40, 21);
    // The painter writes the caption colour into the model on each draw, so this green must be
    // gone after the hot one, and the down one leaves white.
    b.button.ForeColor = 0x00FF00;
    b.draw(1);
    EXPECT_EQ(b.at(20, 1), rgb(253, 253, 252));
    EXPECT_EQ(b.at(20, 10), rgb(244, 244, 238));
    EXPECT_EQ(b.at(20, 16), rgb(242, 242, 236));
    EXPECT_EQ(b.at(20, 20), rgb(206, 206, 195));
    EXPECT_EQ(b.button.ForeColor, platform::ole::GetSysColor(platform::ole::COLOR_BTNTEXT));
    b.draw(2);
    EXPECT_EQ(b.button.ForeColor, 0xFFFFFFu);
}

TEST(ImageButtonStyles, BlueHighlightSolidPartStartsAtHeightOver1Point7)
{
    // 34 / 1.7 is exactly 20, so row 19 is the last of the upper part.
    StyledButton b(7, SchemeBlue, 40, 34);
    b.draw(1);
    EXPECT_EQ(b.at(20, 19), rgb(222, 242, 251));
    EXPECT_EQ(b.at(20, 20), rgb(208, 236, 248));
    EXPECT_EQ(b.at(20, 0), rgb(97, 158, 202));
    EXPECT_EQ(b.at(20, 1), rgb(255, 255, 255));
    EXPECT_EQ(b.at(1, 1), rgb(174, 235, 255));
}

TEST(ImageButtonStyles, FlatHighlightCustomShiftsTheBackColour)
{
    // From 200 the steps are 8 up for the hot face, 20 down for the pressed one and 31 down for
    // the border. The normal border equals the face and so cannot be seen.
    const struct {
        int32_t state;
        int32_t face, border;
    } cases[] = { { 0, rgb(200, 200, 200), rgb(200, 200, 200) },
        { 1, rgb(208, 208, 208), rgb(169, 169, 169) }, { 2, rgb(180, 180, 180), rgb(169, 169, 169) } };
    for (const auto& c : cases) {
        StyledButton b(4, SchemeCustom);
        b.button.BackColor = static_cast<uint32_t>(rgb(200, 200, 200));
        b.draw(c.state);
        EXPECT_EQ(b.at(20, 12), c.face) << c.state;
        EXPECT_EQ(b.at(0, 0), c.border) << c.state;
        EXPECT_EQ(b.regions, 0);
    }
}

TEST(ImageButtonStyles, CheckedLooksLikeDownForTheGradientStyles)
{
    for (const int32_t style : { 2, 3, 9, 10 }) {
        StyledButton down(style, SchemeBlue);
        down.draw(2);
        StyledButton checked(style, SchemeBlue);
        checked.button.Mode = ModeCheck;
        checked.button.Value = true;
        checked.draw(2);
        // The whole pixel buffers are compared, so one differing pixel anywhere fails the style.
        EXPECT_EQ(checked.canvas.pixels(), down.canvas.pixels()) << style;
    }
}

TEST(ImageButtonStyles, EdgesDisabledDrawNoFace)
{
    for (const int32_t style : { 0, 11, 12 }) {
        StyledButton b(style, SchemeBlue);
        b.button.Enabled = false;
        b.draw(0);
        EXPECT_EQ(b.at(20, 12), kMagenta) << style;
        // Only style 0 still draws its edge when disabled; the corner of 11 and 12 keeps the fill.
        EXPECT_EQ(b.at(0, 0) == kMagenta, style != 0) << style;
        EXPECT_EQ(b.contents, 1);
    }
}

TEST(ImageButtonStyles, ThinDownShowsGreyTopLeftAndWhiteBottomRight)
{
    StyledButton b(1, SchemeBlue);
    b.draw(2);
    const int32_t grey = TranslateColor(0x80000011);
    EXPECT_EQ(b.at(0, 10), grey);
    EXPECT_EQ(b.at(20, 0), grey);
    EXPECT_EQ(b.at(39, 10), rgb(255, 255, 255));
    EXPECT_EQ(b.at(20, 23), rgb(255, 255, 255));
}

TEST(ImageButtonStyles, GlossStripKeepsRowFiveInTheFace)
{
    StyledButton b(10, SchemeBlue);
    const int32_t B = static_cast<int32_t>(b.button.BackColor);
    b.draw(0);
    EXPECT_EQ(b.at(20, 5), ShiftColor(B, -0.03F));
    EXPECT_EQ(b.at(20, 4), B);
    // The second draw goes over the first on the same surface, so row 5 can only return to B if
    // the disabled face really paints it.
    b.button.Enabled = false;
    b.draw(0);
    EXPECT_EQ(b.at(20, 5), B);
}

TEST(ImageButtonStyles, OrangeHighlightFramesOnlyWhenNotNormal)
{
    StyledButton normal(5, SchemeBlue);
    normal.draw(0);
    EXPECT_NE(normal.at(0, 10), rgb(0, 0, 128));
    StyledButton hot(5, SchemeBlue);
    hot.draw(1);
    EXPECT_EQ(hot.at(0, 10), rgb(0, 0, 128));
}

TEST(ImageButtonStyles, OnlyStylesUpToTwelveHaveAPainter)
{
    for (int32_t style = -1; style <= 14; ++style)
        EXPECT_EQ(PainterForStyle(style) != nullptr, style >= 0 && style <= 12) << style;
}

} // namespace
