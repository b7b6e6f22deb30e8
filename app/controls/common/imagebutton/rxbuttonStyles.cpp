/*
 * Paints the image button, one function per style or family of styles, each written as a list of
 * drawing steps. PainterForStyle turns a style number into its painter, which builds a StyleSteps
 * for the call and draws through it onto the button's hDC. Caption, picture and window shape are
 * left to the button's drawing object. Steps overpaint one another, so their order matters:
 * usually the face, then the content, then edges and corner pixels.
 */
#include "app/controls/common/imagebutton/rxbuttonStyles.h"

#include "platform/gdi/Edges.h"
#include "platform/gdi/Gdi.h"

using namespace platform::gdi;

namespace rxbuttonPaint {

namespace {

constexpr uint32_t kAppWorkspace = 0x8000000C;
constexpr uint32_t kGrayText = 0x80000011;
constexpr uint32_t kButtonText = 0x80000012;

} // namespace

// Size and back colour are taken once, so a change to the model during painting does not reach W,
// H or B. B is already translated, which lets the painters shift it like a plain RGB value.
StyleSteps::StyleSteps(rxbuttonModel& button)
    : button_(button)
    , W(button.ButtonWidth)
    , H(button.ButtonHeight)
    , B(TranslateColor(button.BackColor))
{
}

void StyleSteps::fill(const RECT& rect, int32_t c) const
{
    FillColorRect(button_.hDC, c, rect);
}

void StyleSteps::frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c) const
{
    DrawRectFrame(button_.hDC, x, y, w, h, c);
}

void StyleSteps::line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c) const
{
    DrawLineSegment(button_.hDC, x1, y1, x2, y2, c);
}

void StyleSteps::gradV(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c1, int32_t c2) const
{
    DrawGradient(button_.hDC, x, y, w, h, c1, c2, 1);
}

void StyleSteps::gradH(int32_t x, int32_t y, int32_t w, int32_t h, int32_t c1, int32_t c2) const
{
    DrawGradient(button_.hDC, x, y, w, h, c1, c2, 0);
}

void StyleSteps::corners(int32_t c) const
{
    DrawCornerPixels(button_, c);
}

void StyleSteps::edge(const RECT& rect, uint32_t type) const
{
    // DrawEdge wants a pointer to a writable rectangle, so it gets a copy and the caller's
    // ButtonRect stays as it is.
    RECT r = rect;
    DrawEdge(button_.hDC, &r, type, BF_RECT);
}

void StyleSteps::focusRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    const RECT r { left, top, right, bottom };
    DrawFocusRect(button_.hDC, &r);
}

void StyleSteps::content() const
{
    // A model with no drawing object attached still gets its face and edges, just no caption or
    // picture.
    if (button_.drawing)
        button_.drawing->DrawButtonContent();
}

void StyleSteps::region() const
{
    if (button_.drawing)
        button_.drawing->ApplyButtonRegion();
}

// Serves styles 0, 1, 11 and 12. Styles 1 and 12 use the thin one-line edge, and 11 and 12 stay
// flat until the pointer is over them. Disabled and checked buttons are finished early and ignore
// the state argument.
void DrawStyleEdges(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t style = button.ButtonStyle;
    const bool thin = style == 1 || style == 12;
    const bool toolbar = style == 11 || style == 12;
    // No face is filled here, and only styles 0 and 1 get an edge when disabled; the toolbar
    // styles show their content alone.
    if (!p.enabled()) {
        if (style == 0)
            p.edge(button.ButtonRect, EDGE_RAISED);
        else if (style == 1)
            p.edge(button.ButtonRect, BDR_RAISEDINNER);
        p.content();
        return;
    }
    if (p.checked()) {
        p.fillButton(p.plus(p.B, 0.02F));
        p.content();
        // A checked style 12 button is marked by its shifted face alone, without the sunken edge
        // the other three get.
        if (style != 12)
            p.edge(button.ButtonRect, EDGE_SUNKEN);
        if (style == 0 && button.ShowFocusRect && button.FocusFlag)
            p.frame(4, 4, p.W - 7, p.H - 7, p.system(kAppWorkspace));
        return;
    }
    // The window shape is asked for with the normal state only; hot and down passes do not ask
    // again.
    if (state == StateNormal)
        p.region();
    // A state outside this range paints neither face nor content and goes straight on to the focus
    // cues.
    if (state >= StateNormal && state <= StateDown) {
        p.fillButton(p.B);
        p.content();
    }
    if (state == StateNormal && !toolbar) {
        p.edge(button.ButtonRect, thin ? BDR_RAISEDINNER : EDGE_RAISED);
    } else if (state == StateHot) {
        p.edge(button.ButtonRect, thin ? BDR_RAISEDINNER : EDGE_RAISED);
    } else if (state == StateDown) {
        if (style == 0) {
            p.frame(1, 1, p.W - 2, p.H - 2, RGB(172, 168, 153));
            p.frame(0, 0, p.W, p.H, kBlack);
        } else if (thin) {
            // White goes down first and grey then covers its top and left sides, so white remains
            // at the right and bottom and the button looks pressed in.
            p.frame(0, 0, p.W, p.H, kWhite);
            // Only its top and left sides fall inside the control.
            p.frame(0, 0, p.W + 1, p.H + 1, p.system(kGrayText));
        } else {
            p.edge(button.ButtonRect, EDGE_SUNKEN);
        }
    }
    if (!p.cued())
        return;
    // The ambient UserMode is always true: there is no design time here.
    if (button.ShowFocusRect && button.HeldFlag) {
        // The thin edge takes less room, so the focus rectangle sits one pixel further out: on a
        // 75 by 25 button it is 3, 3, 72, 22 instead of 4, 4, 71, 21. DrawFocusRect works by XOR,
        // so a second call with the same rectangle would erase it.
        const int32_t in = thin ? 3 : 4;
        p.focusRect(in, in, p.W - in, p.H - in);
    }
    // The cue of style 0 is drawn last because it replaces the outer edge painted above: black
    // goes right round, and the raised edge moves in at the right and bottom.
    if (style == 0 && state != StateDown) {
        p.edge(RECT { 0, 0, p.W - 1, p.H - 1 }, EDGE_RAISED);
        p.frame(0, 0, p.W - 1, p.H - 1, p.system(kAppWorkspace));
        p.frame(0, 0, p.W, p.H, kBlack);
    }
}

// F is the highlight face and K its frame. Both come from the colour scheme, or from the button's
// own back colour when the scheme is none of the three.
void DrawStyleFlatHighlight(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    int32_t F = p.B;
    int32_t K = p.minus(p.B, 0.12F);
    switch (button.ColorScheme) {
    case SchemeBlue:
        F = RGB(193, 210, 238), K = RGB(49, 106, 197);
        break;
    case SchemeOlive:
        F = RGB(212, 214, 186), K = RGB(147, 160, 112);
        break;
    case SchemeSilver:
        F = RGB(224, 223, 227), K = RGB(178, 180, 191);
        break;
    default:
        break;
    }
    if (p.checked()) {
        p.fillButton(p.minus(F, 0.05F));
        p.frame(0, 0, p.W, p.H, K);
        // Under the pointer the checked face is painted over with a smaller shift, 0.01 instead of
        // 0.05. This has to happen before the content, which the fill would otherwise cover.
        if (button.MouseOverFlag) {
            p.fillButton(p.minus(F, 0.01F));
            p.frame(0, 0, p.W, p.H, K);
        }
        p.content();
        return;
    }
    // At rest the button shows its plain back colour; the scheme's highlight appears only for hot
    // and down.
    const int32_t face = state == StateHot ? p.plus(F, 0.03F) : state == StateDown ? p.minus(F, 0.08F) : p.B;
    p.fill(RECT { 0, 0, p.W, p.H }, face);
    p.content();
    if (button.ButtonState != StateNormal)
        p.frame(0, 0, p.W, p.H, K);
}

// Paints style 6 with fixed colours, except for the normal face, which uses the button's own back
// colour. The disabled state has no branch of its own here.
void DrawStyleSoftFlat(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    // The property itself: a down button's caption is white whatever the
    // host assigned.
    button.ForeColor = static_cast<uint32_t>(p.system(state == StateDown ? kWhite : kButtonText));
    // A checked button held down by the mouse is painted as pressed, whichever state was passed
    // in; otherwise the state stands.
    const int32_t s = p.checked() && button.MouseDownFlag ? StateDown : state;
    const int32_t W = p.W;
    const int32_t H = p.H;
    if (p.checked() && s != StateDown) {
        p.fill(RECT { 0, 0, W, H }, RGB(254, 254, 254));
        p.content();
        p.frame(0, 0, W, H, RGB(122, 152, 175));
        p.corners(p.minus(RGB(160, 179, 193), 0.2F));
        // Hovering over a checked button adds shading lines just inside the frame, one at the
        // right and three at the bottom that fade upwards.
        if (s == StateHot) {
            p.line(W - 2, 2, W - 2, H - 2, RGB(242, 240, 237));
            p.line(2, H - 2, W - 2, H - 2, RGB(228, 222, 216));
            p.line(1, H - 3, W - 1, H - 3, RGB(239, 236, 232));
            p.line(1, H - 4, W - 1, H - 4, RGB(250, 249, 248));
        }
        return;
    }
    switch (s) {
    case StateNormal:
        p.region();
        p.fillButton(p.B);
        p.content();
        break;
    case StateHot: {
        // Halves round to even, so a height of 25 gives 12: the two bands fill rows 0 to 23, and
        // the frame drawn later covers row 24.
        const int32_t half = roundEven(H / 2.0);
        p.gradV(0, 0, W, half, RGB(254, 254, 253), RGB(244, 244, 238));
        p.gradV(0, half, W, half, RGB(244, 244, 238), RGB(241, 241, 234));
        p.content();
        p.line(W - 2, 2, W - 2, H - 2, RGB(234, 231, 224));
        p.line(W - 3, 2, W - 3, H - 2, RGB(240, 240, 234));
        p.line(0, H - 4, W, H - 4, RGB(238, 237, 229));
        p.line(0, H - 3, W, H - 3, RGB(228, 225, 214));
        p.line(0, H - 2, W, H - 2, RGB(215, 210, 198));
        p.frame(0, 0, W, H, RGB(206, 206, 195));
        p.corners(p.minus(RGB(212, 212, 201), 0.05F));
        break;
    }
    case StateDown:
        // After the content come two darker lines at the top and two lighter ones at the bottom,
        // then the frame, so the face looks pushed in.
        p.fillButton(RGB(229, 228, 221));
        p.content();
        p.line(1, 1, W - 2, 1, p.minus(RGB(220, 218, 209), 0.02F));
        p.line(1, 2, W - 2, 2, p.minus(RGB(227, 225, 218), 0.02F));
        p.line(1, H - 3, W - 2, H - 3, p.plus(RGB(230, 229, 222), 0.02F));
        p.line(1, H - 2, W - 2, H - 2, p.plus(RGB(235, 234, 229), 0.02F));
        p.frame(0, 0, W, H, RGB(157, 157, 146));
        p.corners(p.minus(RGB(181, 180, 171), 0.2F));
        break;
    default:
        break;
    }
}

// Paints style 7. Normal and disabled buttons have no frame; hot and down differ only in their
// gradients and share the finishing steps at the end.
void DrawStyleBlueHighlight(rxbuttonModel& button, int32_t state)
{
    const StyleSteps p(button);
    const int32_t W = p.W;
    const int32_t H = p.H;
    constexpr int32_t kFrame = RGB(97, 158, 202);
    if (!p.enabled()) {
        p.fillButton(p.B);
        p.content();
        // With the corner pixels in the back colour, nothing of an earlier highlighted frame stays
        // visible there.
        p.corners(p.B);
        return;
    }
    switch (state) {
    case StateNormal:
        p.region();
        p.fill(RECT { 0, 0, W, H }, p.B);
        p.content();
        return;
    case StateHot:
        // The gradient stays one pixel inside the frame. The second call has two equal colours, so
        // it is a flat fill over the lower part; at a height of 25 it starts at row 15, and its
        // height of H - 2 reaches past the bottom edge.
        p.gradV(1, 1, W - 2, H - 2, RGB(241, 249, 253), RGB(208, 236, 248));
        // The divisor is 1.7: the light part covers the upper 59 %.
        p.gradV(1, roundEven(H / 1.7), W - 2, H - 2, RGB(208, 236, 248), RGB(208, 236, 248));
        break;
    case StateDown:
        p.gradV(1, 1, W - 2, H - 2, RGB(176, 222, 241), RGB(219, 241, 249));
        break;
    default:
        return;
    }
    // Only hot and down get here. The frames follow the content, so a large picture cannot cover
    // the blue border or the white line inside it.
    p.content();
    p.frame(0, 0, W, H, kFrame);
    p.frame(1, 1, W - 2, H - 2, kWhite);
    p.corners(p.plus(kFrame, 0.3F));
}

// Gives null for a number outside 0 to 12, so the caller has to test the result. The painter is
// not told the number: DrawStyleEdges reads ButtonStyle again to tell its four styles apart, so
// the argument should be the button's own style.
StylePainter PainterForStyle(int32_t buttonStyle)
{
    switch (buttonStyle) {
    case 0:
    case 1:
    case 11:
    case 12:
        return DrawStyleEdges;
    case 2:
        return DrawStyleRoundedGradient;
    case 3:
        return DrawStyleGlass;
    case 4:
        return DrawStyleFlatHighlight;
    case 5:
        return DrawStyleOrangeHighlight;
    case 6:
        return DrawStyleSoftFlat;
    case 7:
        return DrawStyleBlueHighlight;
    case 8:
        return DrawStyleTwoBand;
    case 9:
        return DrawStyleWhiteGloss;
    case 10:
        return DrawStyleGlossStrip;
    default:
        return nullptr;
    }
}

} // namespace rxbuttonPaint
