/*
 * Draws what lies on the button's face: picture, caption, focus marks, drop-down arrow and target
 * icons. The picture and caption steps place themselves through aligned and store position and
 * extent in state_, where the focus marks read them, so those marks must come later. Some effects
 * work on finished pixels: they look for the surface's current ForeColor and recolour what they
 * find, which ties them to the step that set that colour last.
 */
#include "app/controls/button/ButtonPainter.h"

#include "app/controls/button/SurfacePixels.h"
#include "platform/forms/FocusMark.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <array>

using namespace platform::gdi;

namespace {

// Halves round to the even neighbour in the default rounding mode. A caption reaching past the
// face gives a ramp position below 0 or above 1; the clamp keeps the channel within a byte.
int byteOf(double v)
{
    return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
}

// The ramp colour at t of the way (t = c / W or r / H): red and green are
// rounded after the addition, blue's step before it.
COLORREF rampColor(const ButtonPainter::Rgb& start, const ButtonPainter::Rgb& end, double t)
{
    const int r = byteOf(start.r + (end.r - start.r) * t);
    const int g = byteOf(start.g + (end.g - start.g) * t);
    // From 11 to 16 at t = 0.5 red gives 13.5, rounded to 14, while blue gives 11 + 2 = 13, its
    // step of 2.5 having been rounded first.
    const int b = byteOf(start.b + std::nearbyint((end.b - start.b) * t));
    return static_cast<COLORREF>(r | g << 8 | b << 16);
}

// One drawing of the caption, in EffectColor or in the text colour, shifted from the caption's
// position by dx and dy pixels.
struct TextCopy {
    bool effect;
    int dx, dy;
};

} // namespace

// Top-left corner for content of w by h. At the top or left the free share of the face is added to
// near: height 13 on a face of 33 with near 5 gives 20 / 33 + 5, about 5.6, before px makes it a
// pixel. The right margin is fixed at 5; bottom is the margin below.
POINT ButtonPainter::aligned(int32_t alignment, double w, double h, int near, int bottom) const
{
    const double faceW = W(), faceH = H();
    switch (alignment) {
    case AlignTop:
        return { px((faceW - w) / 2), px((faceH - h) / faceH + near) };
    case AlignLeft:
        return { px((faceW - w) / faceW + near), px((faceH - h) / 2) };
    case AlignRight:
        return { px(faceW - w - 5), px((faceH - h) / 2) };
    case AlignBottom:
        return { px((faceW - w) / 2), px(faceH - h - bottom) };
    default:
        return { px((faceW - w) / 2), px((faceH - h) / 2) };
    }
}

void ButtonPainter::picture()
{
    auto& geometry = state_.PictureGeometry;
    const platform::ole::Picture& picture = props_.Picture;
    if (picture) {
        // OLE pictures measure in hundredths of a millimetre, 2540 to the inch, so a width of 2540
        // becomes 96 pixels.
        geometry[1] = { px(picture->Width() * 96.0 / 2540.0), px(picture->Height() * 96.0 / 2540.0) };
    } else {
        // A zero extent also tells keyboardFocusMark that there is no picture to ring.
        geometry[1] = { 0, 0 };
    }
    // Any other alignment keeps the position already in state_.
    if (props_.PictureAlignment >= AlignTop && props_.PictureAlignment <= AlignBottom)
        geometry[0] = aligned(props_.PictureAlignment, geometry[1].x, geometry[1].y, 4, 5);
    if (!platform::ole::hasPicture(picture))
        return;
    const int x = geometry[0].x, y = geometry[0].y;
    // Unset leaves the colours alone; true makes grey from the red channel, false from the blue.
    std::optional<bool> greyFromRed;
    if (!enabled_) {
        button_.PaintPicture(picture, x, y);
        greyFromRed = false;
    } else if (pressed()) {
        button_.PaintPicture(picture, x + 1, y + 1);
    } else if (hover()) {
        button_.PaintPicture(picture, x, y);
        // The second copy covers the first except along its right and bottom edges, so the picture
        // seems to rise.
        if (props_.ButtonStyle == 5)
            button_.PaintPicture(picture, x - 1, y - 1);
    } else {
        button_.PaintPicture(picture, x, y);
        // Only the resting picture is greyed, so hovering or pressing brings its colours back.
        if (props_.PictureGray)
            greyFromRed = true;
    }
    if (!greyFromRed)
        return;
    // Every pixel of the picture's rectangle, its right column and bottom
    // row included, turns grey unless it equals BackColor as stored.
    SurfacePixels pixels(button_.hDC(), y, y + geometry[1].y);
    // Compared untranslated: a system colour has its top bit set and equals no pixel, so nothing
    // is spared then.
    const uint32_t spared = props_.BackColor;
    const bool red = *greyFromRed;
    for (int row = y; row <= y + geometry[1].y; ++row)
        for (int col = x; col <= x + geometry[1].x; ++col) {
            const COLORREF c = pixels.get(col, row);
            if (c == CLR_INVALID || c == spared)
                continue;
            // COLORREF keeps red in the low byte: 0x112233 becomes 0x333333 from red and 0x111111
            // from blue.
            const COLORREF g = red ? (c & 0xFF) : (c >> 16 & 0xFF);
            pixels.set(col, row, g | g << 8 | g << 16);
        }
}

// Leaves ForeColor at the colour just drawn, by which captionStyle finds the text.
void ButtonPainter::text(uint32_t color, int x, int y)
{
    button_.SurfaceControl::ForeColor(color);
    TextOut(button_.hDC(), x, y, props_.Caption);
}

void ButtonPainter::caption()
{
    auto& geometry = state_.CaptionGeometry;
    const HDC dc = button_.hDC();
    if (props_.CaptionAlignment >= AlignTop && props_.CaptionAlignment <= AlignBottom) {
        SIZE extent {};
        GetTextExtentPoint32(dc, props_.Caption, &extent);
        geometry[1] = { extent.cx, extent.cy };
        geometry[0] = aligned(props_.CaptionAlignment, extent.cx, extent.cy, 5, 18);
    }
    const int x = geometry[0].x, y = geometry[0].y;
    if (!enabled_) {
        const int style = props_.ButtonStyle;
        // The highlight goes one pixel down and right under the shadow text for an engraved look;
        // styles 4, 6, 7 and 8 get the flat shadow text alone.
        if (style != 4 && (style < 6 || style > 8))
            text(ButtonColors::Highlight3D, x + 1, y + 1);
        text(ButtonColors::Shadow3D, x, y);
    } else if (props_.CaptionEffect >= 0 && props_.CaptionEffect <= 3) {
        const uint32_t color = pressed() ? props_.ForeColorPressed
            : hover()                    ? props_.ForeColorHover
                                         : props_.ForeColor;
        const int o = pressed() ? 1 : 0;
        // Drawn in order, so the text copy at the end lies over the effect copies.
        std::vector<TextCopy> copies;
        switch (props_.CaptionEffect) {
        case 0:
            copies = { { false, o, o } };
            break;
        case 1:
            copies = { { true, o - 1, o - 1 }, { false, o, o } };
            break;
        case 2:
            copies = { { true, o + 1, o + 1 }, { false, o, o } };
            break;
        default:
            // Nine effect copies surround the text as an outline; a text copy follows each, so the
            // last drawing is text.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    copies.push_back({ true, o + dx, o + dy });
                    copies.push_back({ false, o, o });
                }
            break;
        }
        for (const TextCopy& copy : copies)
            text(copy.effect ? props_.EffectColor : color, x + copy.dx, y + copy.dy);
    }
    captionStyle();
}

// Must follow the text, whose colour it replaces. Style 1 runs from ForeColor at the left to the
// state colour at the right, style 2 from the state colour at the top to ForeColor at the bottom.
// A button at rest uses ForeColorPressed as its state colour.
void ButtonPainter::captionStyle()
{
    if (props_.CaptionStyle != 1 && props_.CaptionStyle != 2)
        return;
    const uint32_t stateEnd = hover() ? props_.ForeColorHover : props_.ForeColorPressed;
    const bool horizontal = props_.CaptionStyle == 1;
    const Rgb start = SplitColor(horizontal ? props_.ForeColor : stateEnd);
    const Rgb end = SplitColor(horizontal ? stateEnd : props_.ForeColor);
    const double w = W(), h = H();
    const auto& g = state_.CaptionGeometry;
    SurfacePixels pixels(button_.hDC(), g[0].y, g[0].y + g[1].y);
    // The ramp spans the face, not the caption: text from column 20 to 60 on a face 80 wide shows
    // only the part from 0.25 to 0.75.
    pixels.replaceWhere(g[0].x, g[0].x + g[1].x, g[0].y, g[0].y + g[1].y, 1,
        button_.SurfaceControl::ForeColor(),
        [&](int col, int row) { return rampColor(start, end, horizontal ? col / w : row / h); });
}

void ButtonPainter::focusMarks()
{
    if (!props_.FocusRect || !state_.HasFocus)
        return;
    const int style = props_.ButtonStyle;
    if (style == 4) {
        if (props_.Caption.empty())
            return;
        const auto& g = state_.CaptionGeometry;
        button_.SurfaceControl::ForeColor(0xCC9999);
        RoundRect(button_.hDC(), g[0].x - 3, g[0].y - 2, g[0].x + g[1].x + 2, g[0].y + g[1].y + 2, 0, 0);
        return;
    }
    // These two styles show focus through their Focused border rules in ButtonOutlines.
    if (style == 6 || style == 7)
        return;
    // The outline's pixels on a checkerboard turn black, so it shows dotted.
    const double w = W(), h = H();
    SurfacePixels pixels(button_.hDC(), 2, px(h - 2));
    const uint32_t pen = button_.SurfaceControl::ForeColor();
    auto black = [](int, int) -> COLORREF { return 0; };
    // One pass takes odd columns on odd rows, the other even on even, which together make the
    // checkerboard.
    pixels.replaceWhere(3, px(w - 3), 3, px(h - 3), 2, pen, black);
    pixels.replaceWhere(2, px(w - 2), 2, px(h - 2), 2, pen, black);
}

void ButtonPainter::keyboardFocusMark()
{
    if (!button_.showsFocusMark())
        return;
    const uint32_t text = pressed() ? props_.ForeColorPressed
        : hover()                   ? props_.ForeColorHover
                                    : props_.ForeColor;
    const uint32_t face = pressed() ? props_.BackColorPressed
        : hover()                   ? props_.BackColorHover
                                    : props_.BackColor;
    RECT box { 0, 0, px(W()), px(H()) };
    // A shape that leaves the corners out rings its picture and caption.
    if (props_.ButtonShape != ShapeRectangle && props_.ButtonShape != ShapeRoundRect) {
        const auto& p = state_.PictureGeometry;
        const auto& t = state_.CaptionGeometry;
        const bool hasPicture = p[1].x > 0 && p[1].y > 0;
        // The extent may be left from an earlier paint, since caption measures only for a known
        // alignment; hence the check of the text itself.
        const bool hasCaption = !props_.Caption.empty() && t[1].x > 0 && t[1].y > 0;
        if (hasPicture || hasCaption) {
            box = hasPicture ? RECT { p[0].x, p[0].y, p[0].x + p[1].x, p[0].y + p[1].y }
                             : RECT { t[0].x, t[0].y, t[0].x + t[1].x, t[0].y + t[1].y };
            if (hasPicture && hasCaption)
                box = { std::min(box.left, t[0].x), std::min(box.top, t[0].y),
                    std::max(box.right, t[0].x + t[1].x), std::max(box.bottom, t[0].y + t[1].y) };
            constexpr int kAround = 5;
            // A picture from x 10 to 26 and a caption from 20 to 60 join to 10 to 60, and the
            // margin makes that 5 to 65.
            box = { box.left - kAround, box.top - kAround, box.right + kAround, box.bottom + kAround };
        }
    }
    const auto rgb = [](uint32_t color) {
        const Rgb c = SplitColor(color);
        return RGB(static_cast<BYTE>(c.r), static_cast<BYTE>(c.g), static_cast<BYTE>(c.b));
    };
    platform::forms::paintFocusMark(button_.hDC(), box, rgb(text), rgb(face));
}

void ButtonPainter::dropDown()
{
    if (props_.DropDown == DropDownNone)
        return;
    const double w = W(), h = H();
    POINT origin { 0, 0 };
    if (props_.DropDown == DropDownLeftEdge)
        origin = { 2, px(h / 2 - 8) };
    else if (props_.DropDown == DropDownRightEdge)
        origin = { px(w - 21), px(h / 2 - 8) };
    button_.SurfaceControl::ForeColor(0);
    // Two chevrons, one four rows below the other, each of two nested lines for thickness. LineTo
    // leaves out its end point, so the right ends lie one pixel further out: columns 6 to 12 are
    // drawn around the tip at 9.
    static constexpr std::array<std::array<POINT, 3>, 4> kChevrons { {
        { { { 6, 5 }, { 9, 8 }, { 13, 4 } } },
        { { { 7, 5 }, { 9, 7 }, { 12, 4 } } },
        { { { 6, 9 }, { 9, 12 }, { 13, 8 } } },
        { { { 7, 9 }, { 9, 11 }, { 12, 8 } } },
    } };
    const HDC dc = button_.hDC();
    for (const auto& line : kChevrons) {
        MoveToEx(dc, origin.x + line[0].x, origin.y + line[0].y, nullptr);
        LineTo(dc, origin.x + line[1].x, origin.y + line[1].y);
        LineTo(dc, origin.x + line[2].x, origin.y + line[2].y);
    }
}

void ButtonPainter::targetIcons()
{
    const platform::ole::Picture* slots[]
        = { &props_.Picture1, &props_.Picture2, &props_.Picture3, &props_.Picture4 };
    // The slots start at x 4, 28, 52 and 76; an empty one keeps its gap, so the other icons do not
    // move.
    const int y = px(H() / 2 + 4);
    for (int n = 0; n < 4; ++n)
        if (platform::ole::hasPicture(*slots[n]))
            button_.PaintPicture(*slots[n], 4 + 24 * n, y);
}
