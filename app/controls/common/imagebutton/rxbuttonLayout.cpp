/*
 * Repaints the button and works out where its parts go. RedrawButton refreshes the size and
 * handles in m_, has paintStyle run a painter and adds the focus mark last. DrawButtonContent
 * expects the face on the surface already: it picks the picture, measures and places the caption,
 * lets PlacePicture position the picture around it, and then draws separator, picture, caption and
 * drop-down symbol in that order. The rectangles pass from step to step through m_, so each must
 * be stored before the next step reads it.
 */
#include "app/controls/common/imagebutton/rxbutton.h"

#include "app/controls/common/imagebutton/rxbuttonAccessKey.h"
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/forms/FocusMark.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <cmath>

// The drawing core: the redraw and its dispatch to the style painters, the
// window region, and the layout of caption, picture and drop-down part.

using namespace platform::gdi;

namespace {

constexpr int32_t kSymbolFontHeight = 14;
constexpr uint32_t kSilhouetteGrey = 0xC0C0C0;

// Halved as the layout halves: truncated toward zero.
int32_t halved(int32_t v)
{
    // With H 20 and text 25 high, -5 / 2 gives -2, where rounding down would give -3.
    return v / 2;
}

// One shared picture of size zero serves all buttons without a picture, so CurrentPicture can be
// asked for its size without a null test.
const platform::ole::Picture& emptyPicture()
{
    static const platform::ole::Picture empty = std::make_shared<platform::ole::StdPicture>(0, 0, false);
    return empty;
}

void offset(RECT& r, int32_t dx, int32_t dy)
{
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

bool isOneOf(int32_t v, std::initializer_list<int32_t> set)
{
    for (int32_t s : set)
        if (v == s)
            return true;
    return false;
}

// True for an empty caption and for one made of spaces only; a tab or a line break counts as text.
bool blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

void rxbutton::RedrawButton()
{
    // A redraw requested while one is running ends here. The guard below clears the flag on every
    // way out, an exception included.
    if (redrawing_ || terminated_)
        return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard { redrawing_ = true };
    AutoRedraw(true);
    SurfaceControl::Cls();
    m_.hDC = hDC();
    m_.hwnd = hWnd();
    m_.ButtonHeight = static_cast<int32_t>(std::lround(ScaleHeight()));
    m_.ButtonWidth = static_cast<int32_t>(std::lround(ScaleWidth()));
    m_.ButtonRect = { 0, 0, m_.ButtonWidth, m_.ButtonHeight };
    // A check or option button that is on is held in StateDown, except in the two styles named.
    // The stored state is overwritten, so code that turns Value off has to set StateNormal itself.
    if (m_.Mode != ModeCommand && m_.ButtonStyle != StyleEdges && m_.ButtonStyle != StyleSoftFlat && m_.Value)
        m_.ButtonState = StateDown;
    // Without a surface, or with a width or height of zero, nothing is painted, but the cleared
    // surface is still refreshed.
    if (m_.hDC && m_.ButtonWidth > 0 && m_.ButtonHeight > 0) {
        paintStyle();
        if (showsFocusMark()) {
            const int32_t text = rxbuttonPaint::TranslateColor(
                m_.ButtonState == StateHot ? m_.ForeColorHover : m_.ForeColor);
            const int32_t face = rxbuttonPaint::TranslateColor(m_.BackColor);
            // std::max turns a negative colour into black; the cast to an unsigned type would
            // otherwise make it a huge value.
            platform::forms::paintFocusMark(m_.hDC, m_.ButtonRect, static_cast<COLORREF>(std::max(text, 0)),
                static_cast<COLORREF>(std::max(face, 0)));
        }
    }
    SurfaceControl::Refresh();
}

void rxbutton::paintStyle()
{
    if (m_.ButtonStyle == StyleThemed) {
        // No visual theme answers here; the fallback is kept for good.
        if (!rxbuttonPaint::IsThemed(m_)) {
            // Style and scheme are changed in m_ itself, so later redraws take the painter branch
            // below. The scheme's colours are applied before the painter runs because it draws
            // from them.
            m_.ButtonStyle = StyleRoundedGradient;
            m_.ColorScheme = SchemeBlue;
            rxbuttonPaint::ApplySchemeColors(m_);
            hostForeColor();
            rxbuttonPaint::DrawStyleRoundedGradient(m_, m_.ButtonState);
        }
    } else if (const rxbuttonPaint::StylePainter painter = rxbuttonPaint::PainterForStyle(m_.ButtonStyle)) {
        // A style number without a painter skips this and leaves the surface as Cls left it.
        painter(m_, m_.ButtonState);
    }
    hostForeColor();
}

void rxbutton::ApplyButtonRegion()
{
    if (!hWnd())
        return;
    HRGN region = 0;
    const int32_t w = m_.ButtonWidth, h = m_.ButtonHeight;
    // CreateRoundRectRgn leaves out the right and bottom edges it is given, so the rounded regions
    // are asked for one pixel larger to keep the last column and row.
    if (isOneOf(m_.ButtonStyle, { 2, 3, 7, 9 }))
        region = CreateRoundRectRgn(0, 0, w + 1, h + 1, 3, 3);
    else if (isOneOf(m_.ButtonStyle, { 6, 10 }))
        region = CreateRoundRectRgn(0, 0, w + 1, h + 1, 4, 4);
    else
        region = CreateRectRgn(
            0, 0, static_cast<int>(std::lround(ScaleWidth())), static_cast<int>(std::lround(ScaleHeight())));
    // The window takes the region over, so it is not deleted here. If none could be made, the
    // earlier region stays in force.
    if (region)
        platform::ui::SetWindowRgn(hWnd(), region, true);
}

void rxbutton::DrawButtonContent()
{
    const HDC dc = m_.hDC;
    m_.ButtonWidth = static_cast<int32_t>(std::lround(ScaleWidth()));
    m_.ButtonHeight = static_cast<int32_t>(std::lround(ScaleHeight()));
    const int32_t W = m_.ButtonWidth, H = m_.ButtonHeight;
    // Worked out apart from ButtonState, because two styles do not go to StateDown merely because
    // Value is on.
    const bool checked = m_.Mode != ModeCommand && m_.Value;

    const platform::ole::Picture* chosen = &m_.PictureNormal;
    // Missing pictures fall back in turn, from down to hot to normal; the hot state falls back to
    // normal.
    if (m_.ButtonState == StateDown || checked)
        chosen = m_.PictureDown ? &m_.PictureDown : m_.PictureHot ? &m_.PictureHot : &m_.PictureNormal;
    else if (m_.ButtonState == StateHot && m_.PictureHot)
        chosen = &m_.PictureHot;
    m_.CurrentPicture = *chosen ? *chosen : emptyPicture();
    m_.PictureWidth = platform::ole::StdPicture::himetricToPixels(m_.CurrentPicture->Width());
    m_.PictureHeight = platform::ole::StdPicture::himetricToPixels(m_.CurrentPicture->Height());

    const bool dropPart = dropDownShown();
    // The columns kept free of text. With W 100 the caption wraps at 92, at 84 beside a drop-down
    // part, and at 76 when the picture is on that side too.
    const int32_t k = !dropPart ? 8 : (m_.PictureAlign == 2 || m_.PictureAlign == 3) ? 24 : 16;
    const UINT rtl = m_.RightToLeft ? DT_RTLREADING : 0;
    m_.CaptionRect = { 0, 0, W - k, H };
    // DT_CALCRECT draws nothing; it sets right and bottom to the size of the wrapped text, from
    // which the placing below starts.
    DrawText(dc, m_.Caption, &m_.CaptionRect, DT_CALCRECT | DT_WORDBREAK | rtl);

    RECT r = m_.CaptionRect;
    const int32_t PW = m_.PictureWidth, PH = m_.PictureHeight;
    switch (m_.CaptionAlign) {
    case 0:
        offset(r, 2, halved(H - r.bottom));
        break;
    case 1:
        // Centring leaves room for a picture at the side: W 100, text 40 wide and PW 16 give an
        // offset of 38, so the text runs from 38 to 78. A picture above or below needs no width,
        // so alignments 5 to 8 take 8 back and the text starts at 30.
        offset(r, halved(W - r.right + PW), halved(H - r.bottom));
        if (dropPart)
            offset(r, -8, 0);
        if (m_.PictureAlign >= 5 && m_.PictureAlign <= 8)
            offset(r, -halved(PW), 0);
        break;
    case 2:
        offset(r, W - r.right - 4, halved(H - r.bottom));
        break;
    default:
        break;
    }
    if (m_.PictureNormal) {
        switch (m_.PictureAlign) {
        case 0:
        case 1:
            // Text 40 wide starting at 2 beside a picture with PW 16 is moved to start at 20. Its
            // right edge moves by the full 20, from 42 to 62, so the rectangle becomes two wider.
            if (m_.CaptionAlign != 1 && r.left < PW + 4) {
                r.left = PW + 4;
                r.right += PW + 4;
            }
            break;
        case 2:
        case 3:
            if (r.right > W - PW - 4) {
                r.right = W - PW - 4;
                r.left -= PW + 4;
            }
            if (m_.CaptionAlign == 1)
                offset(r, -12, 0);
            break;
        case 4:
            if (m_.CaptionAlign == 1)
                offset(r, -16, 0);
            break;
        case 5:
        case 6:
            // The text moves down by half the picture's height, and in cases 7 and 8 up by as
            // much, so that text and picture together sit near the middle.
            offset(r, 0, halved(PH));
            break;
        case 7:
        case 8:
            offset(r, 0, -halved(PH));
            break;
        default:
            break;
        }
    }
    if (m_.CaptionAlign == 2 && dropPart)
        offset(r, -16, 0);
    if (m_.ButtonStyle == StyleThemed) {
        r.left = std::max<LONG>(r.left, 4);
        r.top = std::max<LONG>(r.top, 4);
        r.right = std::min<LONG>(r.right, static_cast<LONG>(std::lround(ScaleWidth() - 4)));
        r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(std::lround(ScaleHeight() - 4)));
    }
    // Stored now because PlacePicture reads the caption's rectangle from m_.
    m_.CaptionRect = r;
    PlacePicture();

    // With H 22 the symbol gets rows 4 to 18, a square of 15. Halves round to the even number, so
    // H 23 turns 4.5 into 4 and 19.5 into 20, which makes it 16 high.
    if (m_.DropDownSymbol != 0)
        m_.DropDownRect = { W - 15, static_cast<LONG>(std::nearbyint(H / 2.0 - 7)), W,
            static_cast<LONG>(std::nearbyint(H / 2.0 + 8)) };
    // Both lines are shades of the pixel at (7, 7), so the face must be painted by now, while the
    // picture and caption, which could cover that pixel, come later.
    if (m_.DropDownSeparator && ScaleWidth() - 8 > m_.CaptionRect.right) {
        rxbuttonPaint::DrawLineSegment(dc, W - 16, 3, W - 16, H - 3,
            rxbuttonPaint::ShiftColor(static_cast<int32_t>(GetPixel(dc, 7, 7)), -0.1f));
        rxbuttonPaint::DrawLineSegment(dc, W - 15, 3, W - 15, H - 3,
            rxbuttonPaint::ShiftColor(static_cast<int32_t>(GetPixel(dc, 7, 7)), 0.1f));
    }
    // Pressed content moves one pixel right and down in these styles. The shift comes after the
    // separator, which therefore stays where it is.
    if (m_.ButtonState == StateDown && isOneOf(m_.ButtonStyle, { 0, 1, 5, 6, 7, 10, 11, 12 })) {
        offset(m_.CaptionRect, 1, 1);
        offset(m_.PictureRect, 1, 1);
        offset(m_.DropDownRect, 1, 1);
    }
    const bool pushed = m_.PicturePushOnHover && m_.ButtonState == StateHot;
    if (pushed)
        rxbuttonPaint::DrawPicturePushedOnHover(m_);
    else
        rxbuttonPaint::DrawButtonPicture(m_, m_.PictureRect, -1);
    if (m_.PictureShadow && !pushed)
        rxbuttonPaint::DrawPictureShadow(m_);
    // DrawCaptionEffects ends with a plain caption in the normal text colour. The draw further
    // down goes over it in the colour of the state, which is how the hover colour shows on a
    // caption with effects.
    if (m_.CaptionEffects != 0)
        DrawCaptionEffects();
    const int32_t grey = static_cast<int32_t>(platform::ole::GetSysColor(platform::ole::COLOR_GRAYTEXT));
    const int32_t text = !m_.Enabled ? grey
        : m_.ButtonState == StateHot ? rxbuttonPaint::TranslateColor(m_.ForeColorHover)
                                     : rxbuttonPaint::TranslateColor(m_.ForeColor);
    DrawCaptionText(m_.CaptionRect, text, 0, 0);
    if (m_.DropDownSymbol != 0) {
        if (m_.ButtonState == StateDown && isOneOf(m_.ButtonStyle, { 0, 1, 6, 7, 11, 12 }))
            offset(m_.DropDownRect, 1, 1);
        const COLORREF previous = SetTextColor(
            dc, static_cast<COLORREF>(m_.Enabled ? rxbuttonPaint::TranslateColor(m_.ForeColor) : grey));
        DrawDropDownSymbol(m_.DropDownSymbol);
        SetTextColor(dc, previous);
    }
}

void rxbutton::PlacePicture()
{
    // The test is on PictureNormal even when another picture is shown; without it PictureRect
    // keeps its earlier value.
    if (!m_.PictureNormal)
        return;
    const int32_t W = m_.ButtonWidth, H = m_.ButtonHeight, PW = m_.PictureWidth, PH = m_.PictureHeight;
    const RECT& c = m_.CaptionRect;
    // Half the width of the drop-down part: centred pictures move left by 8 and right-hand ones by
    // twice that.
    const int32_t drop = dropDownShown() ? 8 : 0;
    int32_t left = m_.PictureRect.left, top = m_.PictureRect.top;
    if (!blank(m_.Caption) && m_.PictureAlign != 4) {
        const int32_t middle = halved(H - PH);
        const int32_t across = halved(W - PW) - drop;
        switch (m_.PictureAlign) {
        case 0:
            left = 3, top = middle;
            break;
        case 1:
            // For a caption starting at 38 and PW 16 the picture takes columns 18 to 33, four
            // clear of the text.
            left = c.left - PW - 4, top = middle;
            break;
        case 2:
            // The larger value wins, so the picture starts at least two columns after the caption,
            // even if that takes it beyond its usual place at the right edge.
            left = std::max<int32_t>(W - PW - 3 - 2 * drop, c.right + 2), top = middle;
            break;
        case 3:
            // Without a drop-down part the gap is 4. With one, c.right - 12 loses to c.right + 2,
            // so the gap is 2.
            left = std::max<int32_t>(c.right + 4 - 2 * drop, c.right + 2), top = middle;
            break;
        case 5:
            left = across, top = 4;
            break;
        case 6:
            left = across, top = c.top - PH - 2;
            break;
        case 7:
            left = across, top = H - PH - 4;
            break;
        case 8:
            left = across, top = c.bottom + 2;
            break;
        default:
            break;
        }
    } else {
        // A blank caption or alignment 4 centres the picture; any text is drawn later and lies
        // over it.
        left = halved(W - PW) - drop;
        top = halved(H - PH);
    }
    m_.PictureRect = { left, top, left + PW, top + PH };
}

// Each effect draws copies of the caption one pixel off: up and left for 1, down and right for 2
// and 3, and along all four diagonals for 4 and 5, which gives an outline. The plain caption must
// come last to cover their middle.
void rxbutton::DrawCaptionEffects()
{
    const int32_t back = rxbuttonPaint::TranslateColor(m_.BackColor);
    struct Copy {
        int32_t dx, dy;
    };
    static constexpr Copy kFour[] = { { 1, 1 }, { 1, -1 }, { -1, 1 }, { -1, -1 } };
    switch (m_.CaptionEffects) {
    case 1:
        DrawCaptionText(m_.CaptionRect, rxbuttonPaint::ShiftColor(back, 0.14f), -1, -1);
        break;
    case 2:
        DrawCaptionText(m_.CaptionRect, rxbuttonPaint::ShiftColor(back, 0.14f), 1, 1);
        break;
    case 3:
        DrawCaptionText(m_.CaptionRect, rxbuttonPaint::TranslateColor(kSilhouetteGrey), 1, 1);
        break;
    case 4:
    case 5: {
        const int32_t colour = rxbuttonPaint::ShiftColor(back, m_.CaptionEffects == 4 ? 0.1f : -0.1f);
        for (const Copy& copy : kFour)
            DrawCaptionText(m_.CaptionRect, colour, copy.dx, copy.dy);
        break;
    }
    default:
        break;
    }
    DrawCaptionText(m_.CaptionRect,
        m_.Enabled ? rxbuttonPaint::TranslateColor(m_.ForeColor)
                   : static_cast<int32_t>(platform::ole::GetSysColor(platform::ole::COLOR_GRAYTEXT)),
        0, 0);
}

void rxbutton::DrawCaptionText(const RECT& rect, int32_t colour, int32_t dx, int32_t dy)
{
    const HDC dc = m_.hDC;
    const COLORREF previous = GetTextColor(dc);
    // Only a copy is shifted, because callers pass m_.CaptionRect by reference and draw from it
    // again.
    RECT copy = rect;
    offset(copy, dx, dy);
    SetTextColor(dc, static_cast<COLORREF>(colour));
    // DT_CENTER centres the lines within the rectangle; CaptionAlign has already acted through the
    // rectangle's position.
    DrawText(dc, m_.Caption, &copy, DT_CENTER | DT_WORDBREAK | (m_.RightToLeft ? DT_RTLREADING : 0));
    SetTextColor(dc, previous);
}

void rxbutton::DrawDropDownSymbol(int32_t symbol)
{
    LOGFONT log;
    log.lfHeight = kSymbolFontHeight;
    log.lfCharSet = 2;
    log.lfFaceName = "Marlett";
    // Declared before the selection so that it is destroyed after it: a font must not be deleted
    // while it is selected into a device context.
    const UniqueGdiObject font(CreateFontIndirect(log));
    const ScopedSelect selected(m_.hDC, font.get());
    RECT r = m_.DropDownRect;
    // Marlett shows small symbols in place of ordinary characters. Only the first character of the
    // number is used, so 12 draws the same symbol as 1.
    DrawText(m_.hDC, std::to_string(symbol).substr(0, 1), &r, DT_WORDBREAK);
}

void rxbutton::SetAccessKeys()
{
    const char key = AccessKeyOf(m_.Caption);
    // A zero key means the caption has none, and the empty string then replaces any key set for an
    // earlier caption.
    AccessKeys(key ? std::string(1, key) : std::string());
}
