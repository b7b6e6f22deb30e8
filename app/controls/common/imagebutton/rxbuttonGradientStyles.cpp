/*
 * Paints six button styles whose faces are vertical gradients, in shades of the button's base
 * colour B or in fixed colours. Each painter wraps the button in a StyleSteps, reads W, H and B
 * from it once and picks its colours by the state it is given, after settling a disabled or
 * checked look where it has one. Each pass covers what lies beneath, so the order of calls is part
 * of the look: the face goes down before the content, and the outline mostly after both.
 * paintStyle calls the rounded painter directly as the fallback for the themed style.
 */
#include "app/controls/common/imagebutton/rxbuttonStyles.h"

#include <array>

using platform::gdi::RECT;

namespace rxbuttonPaint {

namespace {

// An OLE colour with the high bit set names a system colour by its index, here 15. It is not an
// RGB value, so it goes through p.system before it is mixed.
constexpr uint32_t kOleButtonFace = 0x8000000F;

// The eight edge lines of style 2 at the places of its hot edge, in the
// order of the colour lists.
void roundedEdgeLines(const StyleSteps& p, const std::array<int32_t, 8>& colours)
{
    const int32_t W = p.W;
    const int32_t H = p.H;
    // Where two lines cross, the later one wins: pixel (2, 2) first takes colours[0] from the
    // second row and then colours[4] from the inner left side. Reordering the lines changes such
    // pixels.
    p.line(1, 2, W - 2, 2, colours[0]);
    p.line(1, 1, W - 2, 1, colours[1]);
    p.line(1, 1, 1, H - 2, colours[2]);
    p.line(W - 2, 2, W - 2, H - 2, colours[3]);
    p.line(2, 2, 2, H - 3, colours[4]);
    p.line(W - 3, 3, W - 3, H - 3, colours[5]);
    p.line(2, H - 3, W - 2, H - 3, colours[6]);
    p.line(2, H - 2, W - 2, H - 2, colours[7]);
}

// In all four lists entries 2 and 3 are the outer left and right sides and entries 4 and 5 the
// inner ones. Each pair is equal, so the sides are symmetrical while top and bottom differ.
constexpr std::array<int32_t, 8> kHotEdge { RGB(253, 216, 137), RGB(255, 240, 207), RGB(249, 189, 73),
    RGB(249, 189, 73), RGB(252, 210, 122), RGB(252, 210, 122), RGB(248, 179, 48), RGB(229, 151, 0) };
constexpr std::array<int32_t, 8> kDefaultEdgeBlue { RGB(188, 212, 246), RGB(206, 231, 255),
    RGB(142, 175, 230), RGB(142, 175, 230), RGB(184, 209, 244), RGB(184, 209, 244), RGB(137, 173, 228),
    RGB(105, 130, 238) };
constexpr std::array<int32_t, 8> kDefaultEdgeOlive { RGB(194, 209, 143), RGB(177, 203, 128),
    RGB(160, 200, 104), RGB(160, 200, 104), RGB(160, 200, 104), RGB(160, 200, 104), RGB(160, 200, 104),
    RGB(168, 167, 102) };
constexpr std::array<int32_t, 8> kDefaultEdgeSilver { RGB(188, 212, 246), RGB(206, 231, 255),
    RGB(142, 175, 230), RGB(142, 175, 230), kWhite, kWhite, RGB(137, 173, 228), RGB(105, 130, 238) };

// The gradient face of style 2 in the normal and hot states, without lines.
void roundedFace(const StyleSteps& p, bool silver)
{
    // An even height splits exactly: H 22 gives half 11, so the upper silver gradient takes rows 0
    // to 10 and the lower one rows 11 to 21.
    const int32_t half = roundEven(p.H / 2.0);
    if (silver) {
        p.gradV(0, 0, p.W, half, p.plus(p.B, 0.22F), p.B);
        p.gradV(0, half, p.W, half, p.minus(p.B, 0.01F), p.minus(p.B, 0.15F));
    } else {
        p.gradV(0, 0, p.W, p.H, p.plus(p.B, 0.07F), p.B);
        // This strip of four rows goes over the top of the full gradient. It ends at 0.08 where
        // the gradient beneath starts from 0.07, so its lower edge hardly shows.
        p.gradV(0, 0, p.W, 4, p.plus(p.B, 0.1F), p.plus(p.B, 0.08F));
    }
    // The content is drawn before the callers add their lines, so the edge stays on top of a
    // picture or caption that reaches it.
    p.content();
}

} // namespace

// Works in layers: face and content for the state, then the default edge and focus rectangle of a
// held button, then the outline and corners that all enabled states share.
void DrawStyleRoundedGradient(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    const int32_t scheme = button.ColorScheme;
    const bool silver = scheme == SchemeSilver;
    const bool olive = scheme == SchemeOlive;
    // The disabled look is complete in itself. It returns before the default edge, the focus
    // rectangle and the scheme outline, so none of them appears.
    if (!p.enabled()) {
        p.region();
        p.fillButton(p.mix(p.system(kOleButtonFace), p.plus(B, 0.1F)));
        p.content();
        p.frame(0, 0, W, H, p.minus(B, 0.1F));
        p.corners(p.minus(B, 0.1F));
        return;
    }
    if (state == StateNormal) {
        p.region();
        roundedFace(p, silver);
        if (silver) {
            p.line(W - 2, 2, W - 2, H - 2, kWhite);
            p.line(1, 1, 1, H - 2, kWhite);
        } else {
            // Going up from the bottom the three rows lie 0.09, 0.05 and 0.01 below B, which fades
            // the edge into a face that ends in B.
            p.line(1, H - 2, W - 2, H - 2, p.minus(B, 0.09F));
            p.line(1, H - 3, W - 2, H - 3, p.minus(B, 0.05F));
            p.line(1, H - 4, W - 2, H - 4, p.minus(B, 0.01F));
            p.line(W - 2, 2, W - 2, H - 2, p.minus(B, 0.08F));
            p.line(1, 1, 1, H - 2, p.mix(kWhite, B));
        }
    } else if (state == StateHot) {
        roundedFace(p, silver);
        roundedEdgeLines(p, kHotEdge);
    } else if (state == StateDown) {
        if (silver) {
            // The second band is H - 1 rows high from six rows above the
            // bottom: the rows inside stay close to its first colour.
            p.gradV(0, 0, W, H - 6, p.minus(B, 0.2F), p.plus(B, 0.05F));
            p.gradV(0, H - 6, W, H - 1, p.plus(B, 0.08F), kWhite);
            p.content();
            p.frame(1, 1, W - 2, H - 2, kWhite);
        } else {
            // The pressed face is one flat colour. Its depth comes from the lines alone, darker at
            // the top and left and slightly lighter at the bottom and right.
            p.fillButton(p.minus(B, 0.05F));
            p.content();
            p.line(1, 1, W - 2, 1, p.minus(B, 0.16F));
            p.line(1, 2, W - 2, 2, p.minus(B, 0.1F));
            p.line(1, H - 2, W - 2, H - 2, p.plus(B, 0.01F));
            p.line(1, 1, 1, H - 2, p.minus(B, 0.16F));
            p.line(2, 2, 2, H - 2, p.minus(B, 0.1F));
            p.line(W - 2, 2, W - 2, H - 2, p.plus(B, 0.04F));
        }
    }
    // The default edge uses the same places as the hot edge, so it is kept out of the hot and
    // pressed looks, which have edges of their own.
    if (button.HeldFlag && p.cued() && state != StateHot && state != StateDown)
        roundedEdgeLines(p, olive ? kDefaultEdgeOlive : silver ? kDefaultEdgeSilver : kDefaultEdgeBlue);
    if (button.HeldFlag && button.ShowFocusRect && p.cued())
        p.focusRect(2, 2, W - 2, H - 2);
    // Only olive has its own outline colour; silver shares the blue one. The outline follows the
    // face because the gradients start at row 0 and column 0 and would cover it.
    const int32_t outer = olive ? RGB(55, 98, 6) : RGB(0, 60, 116);
    p.frame(0, 0, W, H, outer);
    p.corners(p.plus(outer, 0.3F));
}

void DrawStyleGlass(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    // With H 24, half is 12, upperBand 10 and lowerBand 11. The upper side bands then cover rows 3
    // to 12 and the lower ones rows 12 to 22; the shared row 12 goes to the lower band, which is
    // drawn second.
    const int32_t half = roundEven(H / 2.0);
    const int32_t upperBand = roundEven(H / 2.0 - 2);
    const int32_t lowerBand = roundEven(H / 2.0 - 1);
    constexpr int32_t kHotFrame = RGB(50, 117, 167);
    if (!p.enabled()) {
        p.region();
        p.fill(RECT { 0, 0, W, H }, p.plus(B, 0.03F));
        p.content();
        p.frame(0, 0, W, H, p.minus(B, 0.25F));
        p.frame(1, 1, W - 2, H - 2, p.plus(B, 0.25F));
        p.corners(p.minus(B, 0.03F));
        return;
    }
    if (state == StateNormal) {
        p.region();
        p.gradV(1, 1, W - 1, H, p.plus(B, 0.05F), B);
        // The gradient is H - 2 rows high but starts at half, so it runs past the bottom. With H
        // 24 only 12 of its 22 rows are visible, and the face gets about half way from 0.02 to
        // 0.15 below B.
        p.gradV(1, half, W - 2, H - 2, p.minus(B, 0.02F), p.minus(B, 0.15F));
        p.content();
        p.frame(0, 0, W, H, RGB(112, 112, 112));
        p.frame(1, 1, W - 2, H - 2, kWhite);
    } else if (state == StateHot) {
        p.gradV(1, 1, W - 2, half, RGB(228, 247, 255), RGB(218, 243, 255));
        p.gradV(1, half, W - 2, H - 2, RGB(193, 233, 255), RGB(174, 225, 253));
        const int32_t lowerInner = p.plus(RGB(172, 225, 253), 0.01F);
        // The side bands are five columns wide, and the right pair mirrors the left by swapping
        // its colours. With W 80 they take columns 1 to 5 and 74 to 78; the white inner frame
        // drawn later covers columns 1 and 78.
        p.gradH(1, 3, 5, upperBand, RGB(205, 238, 255), RGB(228, 247, 255));
        p.gradH(1, half, 5, lowerBand, RGB(143, 214, 250), lowerInner);
        p.gradH(W - 6, 3, 5, upperBand, RGB(228, 247, 255), RGB(205, 238, 255));
        p.gradH(W - 6, half, 5, lowerBand, lowerInner, RGB(143, 214, 250));
        p.content();
        p.frame(0, 0, W, H, kHotFrame);
        p.frame(1, 1, W - 2, H - 2, kWhite);
    } else if (state == StateDown) {
        // Equal end colours turn these two gradients into flat fills, the darker lower half over
        // the lighter whole.
        p.gradV(1, 1, W - 1, H, RGB(194, 228, 246), RGB(194, 228, 246));
        p.gradV(1, half, W - 2, H - 2, RGB(154, 210, 240), RGB(154, 210, 240));
        p.frame(0, 0, W, H, RGB(29, 65, 92));
        p.line(1, 1, W - 1, 1, RGB(113, 156, 179));
        p.line(1, 2, W - 1, 2, RGB(169, 198, 214));
        p.line(1, 3, W - 1, 3, RGB(185, 217, 236));
        p.line(1, 1, 1, roundEven(H / 2.0 - 1), RGB(115, 176, 207));
        const int32_t upperOuter = p.plus(RGB(145, 200, 230), 0.02F);
        const int32_t upperInner = p.minus(RGB(194, 228, 246), 0.01F);
        const int32_t lowerOuter = p.plus(RGB(78, 171, 220), 0.02F);
        const int32_t lowerInner = p.minus(RGB(154, 210, 240), 0.01F);
        p.gradH(1, 3, 5, upperBand, upperOuter, upperInner);
        p.gradH(1, half, 5, lowerBand, lowerOuter, lowerInner);
        p.gradH(W - 6, 3, 5, upperBand, upperInner, upperOuter);
        p.gradH(W - 6, half, 5, lowerBand, lowerInner, lowerOuter);
        // Pressed, the content goes over the frame and the bands.
        p.content();
    }
    if (button.HeldFlag) {
        // A held button swaps its grey and white frames for blue ones in the normal state only;
        // hot and pressed keep the frames they have just drawn.
        if (p.cued() && state == StateNormal) {
            p.frame(0, 0, W, H, kHotFrame);
            p.frame(1, 1, W - 2, H - 2, RGB(72, 216, 251));
        }
        // The default flag alone draws the frames but no rectangle.
        if (button.ShowFocusRect && button.FocusFlag)
            p.focusRect(2, 2, W - 2, H - 2);
    }
    p.corners(RGB(95, 150, 190));
}

void DrawStyleOrangeHighlight(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    constexpr int32_t kNavy = RGB(0, 0, 128);
    // The checked look is chosen before the state is read. RedrawButton can force StateDown on a
    // button whose Value is on, and testing the state first would lose the difference between
    // hovered and not hovered.
    if (p.checked()) {
        if (button.MouseOverFlag)
            p.gradV(0, 0, W, H, RGB(254, 145, 78), RGB(255, 211, 142));
        else
            p.gradV(0, 0, W, H, RGB(255, 213, 140), RGB(255, 173, 85));
        p.content();
        p.frame(0, 0, W, H, kNavy);
        return;
    }
    if (state == StateNormal) {
        const int32_t half = roundEven(H / 2.0);
        p.region();
        p.gradV(0, 0, W, half, p.mix(kWhite, p.plus(B, 0.08F)), B);
        // The band is one row higher than a plain half, which covers a half that was rounded down:
        // with H 21 and half 10, another 10 rows would stop at row 19 and leave row 20 unpainted.
        p.gradV(0, half, W, roundEven(H / 2.0 + 1), B, p.minus(B, 0.15F));
    } else if (state == StateHot) {
        p.gradV(0, 0, W, H, RGB(255, 244, 204), RGB(255, 208, 145));
    } else if (state == StateDown) {
        p.gradV(0, 0, W, H, RGB(254, 145, 78), RGB(255, 211, 142));
    }
    p.content();
    // The frame follows the stored ButtonState, not the state argument. RedrawButton keeps the two
    // equal; a caller passing another state would get that state's face with a frame decided by
    // the stored one.
    if (button.ButtonState != StateNormal)
        p.frame(0, 0, W, H, kNavy);
}

void DrawStyleTwoBand(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    // The divisor is 2.7: the upper band takes about 37 % of the height.
    const int32_t S = roundEven(H / 2.7);
    // S and L add up to H, because H / 2.7 never falls exactly between two whole numbers. H 22
    // gives 8.15 and 13.85, so the bands are 8 and 14 rows high and meet without a gap.
    const int32_t L = roundEven(H - H / 2.7);
    const int32_t frame = p.minus(B, 0.34F);
    const auto bands = [&](int32_t upperFrom, int32_t upperTo, int32_t lowerFrom, int32_t lowerTo) {
        p.gradV(0, 0, W, S, upperFrom, upperTo);
        p.gradV(0, S, W, L, lowerFrom, lowerTo);
    };
    const auto orangeBands
        = [&] { bands(RGB(255, 193, 88), RGB(255, 175, 81), RGB(255, 143, 70), RGB(255, 211, 95)); };
    if (p.checked()) {
        bands(RGB(255, 217, 169), RGB(255, 192, 111), RGB(255, 171, 63), RGB(255, 225, 117));
        p.frame(0, 0, W, H, frame);
        if (button.MouseOverFlag) {
            // These bands start at column 0 and cover the frame just drawn, so the frame is drawn
            // again.
            orangeBands();
            p.frame(0, 0, W, H, frame);
        }
        p.content();
        return;
    }
    if (state == StateNormal) {
        p.fillButton(B);
        bands(p.mix(p.plus(B, 0.09F), kWhite), p.mix(p.plus(B, 0.07F), B), B, p.plus(B, 0.03F));
    } else if (state == StateHot) {
        bands(RGB(255, 255, 225), RGB(255, 234, 172), RGB(255, 215, 103), RGB(255, 228, 153));
    } else if (state == StateDown) {
        orangeBands();
    }
    p.content();
    p.frame(0, 0, W, H, frame);
}

void DrawStyleWhiteGloss(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    const int32_t half = roundEven(H / 2.0);
    // A disabled button is drawn in the normal state.
    if (!p.enabled())
        state = StateNormal;
    // Disabled buttons pass here too, since their local state has just become normal.
    // button.ButtonState itself is not changed.
    if (state == StateNormal)
        p.region();
    // The lower band and the white inner frame are H rows high: only the
    // upper half of the band and no bottom side of the frame lie inside.
    if (state == StateNormal || state == StateHot) {
        p.gradV(0, 0, W, half, kWhite, B);
        p.gradV(0, half, W, H, B, B);
        p.content();
        // The white sides run down through row H - 1, so the outer frame has to follow and take
        // that row back. The darker line then goes over the frame's bottom side from column 2.
        p.frame(1, 1, W - 2, H, kWhite);
        p.frame(0, 0, W, H, p.minus(B, 0.2F));
        p.line(2, H - 1, W - 2, H - 1, p.minus(B, 0.25F));
    } else if (state == StateDown) {
        p.gradV(0, 0, W, half, kWhite, p.minus(B, 0.1F));
        p.gradV(0, half, W, H, p.minus(B, 0.1F), p.minus(B, 0.05F));
        p.content();
        p.frame(1, 1, W - 2, H, kWhite);
        p.frame(0, 0, W, H, p.minus(B, 0.23F));
        p.line(2, H - 1, W - 2, H - 1, p.minus(B, 0.4F));
    }
    p.corners(p.plus(B, 0.05F));
    if (button.HeldFlag && button.ShowFocusRect && p.cued())
        p.focusRect(3, 3, W - 3, H - 3);
}

void DrawStyleGlossStrip(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    const int32_t B = p.B;
    const int32_t paleB = p.mix(B, kWhite);
    // By state: face fill, strip start, lower band from and to, frame,
    // corners.
    struct Look {
        // The branches fill these by position, so a new member or a changed order must be carried
        // through all of them.
        int32_t face, strip, bandFrom, bandTo, frame, corners;
    };
    Look look {};
    // This is tested before the state, so a disabled button gets the same colours whatever its
    // state.
    if (!p.enabled()) {
        look = { B, p.plus(paleB, 0.05F), p.minus(B, 0.02F), p.mix(kWhite, p.plus(B, 0.08F)),
            p.minus(B, 0.2F), p.minus(B, 0.23F) };
    } else if (state == StateNormal) {
        p.region();
        look = { p.minus(B, 0.03F), p.plus(paleB, 0.1F), p.minus(B, 0.05F), p.mix(kWhite, p.plus(B, 0.1F)),
            p.minus(B, 0.33F), p.minus(B, 0.36F) };
    } else if (state == StateHot) {
        look = { p.minus(B, 0.03F), p.plus(paleB, 0.15F), p.minus(B, 0.05F), p.mix(kWhite, p.plus(B, 0.2F)),
            p.minus(B, 0.28F), p.minus(B, 0.36F) };
    } else if (state == StateDown) {
        look = { p.minus(B, 0.03F), p.plus(paleB, 0.1F), p.minus(B, 0.08F), p.mix(kWhite, p.plus(B, 0.05F)),
            p.minus(B, 0.36F), p.minus(B, 0.36F) };
    } else {
        p.corners(p.minus(B, 0.36F));
        return;
    }
    // The fill stays visible in row 5: the strip takes rows 0 to 4 and the band starts at row 6.
    p.fill(RECT { 0, 0, W, H }, look.face);
    p.gradV(0, 0, W, 5, look.strip, B);
    // H - 1 rows from row 6: the band's last rows lie below the control.
    p.gradV(0, 6, W, H - 1, look.bandFrom, look.bandTo);
    p.content();
    p.frame(0, 0, W, H, look.frame);
    p.corners(look.corners);
}

} // namespace rxbuttonPaint
