// The gradient label's caption: its font, anchor and the three ways of
// drawing it (one line, wrapped across, wrapped into turned columns).
#include "app/controls/common/gdxLabel.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

using namespace platform::gdi;

namespace {

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int32_t roundedCoordinate(double v)
{
    return static_cast<int32_t>(platform::core::roundHalfEven(v));
}

// The characters of a UTF-8 text, one element each.
std::vector<std::string> charactersOf(const std::string& text)
{
    std::vector<std::string> chars;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: below 0xC0 one byte, below 0xE0 two, below 0xF0 three,
        // else four. A stray continuation byte counts as one character, and substr shortens a
        // sequence cut off at the end, so the loop always advances.
        const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(text.substr(i, length));
        i += length;
    }
    return chars;
}

std::string joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to)
{
    std::string s;
    for (; from != to; ++from)
        s += *from;
    return s;
}

// The characters from `from` on, without leading and trailing spaces.
std::vector<std::string> trimmedFrom(const std::vector<std::string>& chars, size_t from)
{
    auto first = chars.begin() + static_cast<std::ptrdiff_t>(std::min(from, chars.size()));
    auto last = chars.end();
    while (first != last && *first == " ")
        ++first;
    while (last != first && *(last - 1) == " ")
        --last;
    return { first, last };
}

} // namespace

// The angle, in degrees, turns the font and picks the anchor, while the drawing helpers go by
// LabelType, so the two must match: 0 for type 0, 90 for type 1, 270 for type 2.
void gdxLabel::DrawLabelCaption(int32_t angle)
{
    if (props_.Caption.empty() || !props_.Fount)
        return;
    const platform::ole::StdFont& fount = *props_.Fount;
    try {
        // Pixels must be set before the size is read, as all coordinates below are handed to GDI.
        // The surface gets the same face and size because TextHeight and TextWidth measure with
        // its font. If it refuses either, the caption is left out and no error reaches the caller.
        ScaleMode(platform::forms::vbPixels);
        FontName(fount.Name());
        FontSize(fount.Size());
    } catch (const platform::core::VbError&) {
        return;
    }
    const HDC dc = hDC();
    const auto W = static_cast<int32_t>(ScaleWidth());
    const auto H = static_cast<int32_t>(ScaleHeight());
    const bool horizontal = angle == 0;
    // A point is 20 twips, so at 15 twips to the pixel 12 points give 16 pixels; the minus sign
    // asks GDI for character height rather than cell height. The escapement is in tenths of a
    // degree, 900 for 90 degrees. The font is made outside the inner block so that it outlives its
    // selection.
    const UniqueGdiObject font(
        CreateFont(-roundedCoordinate(20.0 * fount.Size() / kTwipsPerPixel), 0, angle * 10, 0,
            fount.Bold() ? 700 : 0, fount.Italic(), fount.Underline(), 0, 0, 0, 0, 2, 0, fount.Name()));
    {
        const ScopedSelect selected(dc, font.get());
        RECT measured = horizontal ? RECT { props_.Offset, 0, roundedCoordinate(W - props_.Offset), 0 }
                                   : RECT { 0, 0, 0, W };
        // Draws nothing; it only extends the rectangle's bottom to the height of the text, which
        // centres the caption below.
        DrawText(dc, props_.Caption, &measured, DT_CALCRECT | (props_.WordWrap ? DT_WORDBREAK : 0));
        const int32_t h = measured.bottom;
        const int32_t lh = roundedCoordinate(TextHeight(" "));
        // An alignment outside 0..2 leaves the drawing position where the
        // clearing put it.
        double x = CurrentX();
        double y = CurrentY();
        const int32_t alignment = props_.CaptionAlignment;
        if (horizontal) {
            if (alignment == 0)
                x = props_.Offset;
            else if (alignment == 1)
                x = W / 2.0;
            else if (alignment == 2)
                x = W - props_.Offset;
            y = (H - h) / 2.0;
        } else {
            // These anchors suit upward reading, where the text starts at the bottom. For downward
            // reading drawUnwrapped mirrors y, and drawWrappedTurned sets its own.
            if (alignment == 0)
                y = H - props_.Offset;
            else if (alignment == 1)
                y = H / 2.0;
            else if (alignment == 2)
                y = props_.Offset;
            x = (W - h) / 2.0;
        }
        if (!props_.WordWrap)
            drawUnwrapped(W, H, x, y);
        else if (horizontal)
            drawWrappedHorizontal(W, measured, y);
        else
            drawWrappedTurned(W, H, lh, y);
    }
    Refresh();
}

void gdxLabel::outputWithShadow(double x, double y, const std::string& text)
{
    const HDC dc = hDC();
    // The shadow goes first so that the caption covers it. Its offset is along the surface's axes
    // and does not turn with the text.
    if (props_.TextShadow) {
        SetTextColor(dc, static_cast<COLORREF>(TranslateColour(props_.TextShadowColour)));
        TextOut(dc, roundedCoordinate(x + props_.TextShadowXOffset),
            roundedCoordinate(y + props_.TextShadowYOffset), text);
    }
    SetTextColor(dc, static_cast<COLORREF>(TranslateColour(props_.CaptionColour)));
    TextOut(dc, roundedCoordinate(x), roundedCoordinate(y), text);
}

void gdxLabel::drawUnwrapped(int32_t, int32_t H, double x, double y)
{
    const HDC dc = hDC();
    const int32_t alignment = props_.CaptionAlignment;
    if (alignment == 0)
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    else if (alignment == 1)
        SetTextAlign(dc, TA_CENTER);
    else if (alignment == 2)
        SetTextAlign(dc, TA_RIGHT);
    // Downward glyphs lie left of their reference point.
    if (props_.LabelType == 2) {
        x = TextHeight(props_.Caption) + x;
        // Mirrors the upward anchor: with H 100 and Offset 6, start alignment arrives as 94 and
        // becomes 6, near the top, where downward text begins.
        y = H - y;
    }
    outputWithShadow(x, y, props_.Caption);
}

void gdxLabel::drawWrappedHorizontal(int32_t W, RECT rect, double y)
{
    const HDC dc = hDC();
    const auto move = [&rect](LONG dx, LONG dy) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    };
    move(0, roundedCoordinate(y));
    // DrawText puts each line at the rectangle's left edge, where the
    // device context's alignment then centres or ends it.
    const int32_t alignment = props_.CaptionAlignment;
    if (alignment == 1) {
        // The left edge stands at Offset, so this brings it to the middle: with W 120 and Offset 6
        // it moves by 54, from 6 to 60. Centred lines then reach out to the left of the rectangle,
        // which is why the drawing needs DT_NOCLIP.
        move(roundedCoordinate(W / 2.0 - props_.Offset), 0);
        SetTextAlign(dc, TA_CENTER);
    } else if (alignment == 2) {
        // With the same numbers the left edge moves by 108, from 6 to 114, which is W less Offset,
        // and the lines end there.
        move(roundedCoordinate(W - 2.0 * props_.Offset), 0);
        SetTextAlign(dc, TA_RIGHT);
    } else {
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    }
    if (props_.TextShadow) {
        move(props_.TextShadowXOffset, props_.TextShadowYOffset);
        SetTextColor(dc, static_cast<COLORREF>(TranslateColour(props_.TextShadowColour)));
        DrawText(dc, props_.Caption, &rect, DT_NOCLIP | DT_WORDBREAK);
        // Undoes the shadow's shift exactly, so the caption lands on its own place.
        move(-props_.TextShadowXOffset, -props_.TextShadowYOffset);
    }
    SetTextColor(dc, static_cast<COLORREF>(TranslateColour(props_.CaptionColour)));
    DrawText(dc, props_.Caption, &rect, DT_NOCLIP | DT_WORDBREAK);
}

void gdxLabel::drawWrappedTurned(int32_t W, int32_t H, int32_t lh, double y)
{
    const HDC dc = hDC();
    // The lines run along the height, so the margin is taken off both ends of H.
    const std::vector<std::string> lines
        = turnedLines(props_.Caption, roundedCoordinate(H - 2.0 * props_.Offset));
    const auto n = static_cast<int32_t>(lines.size());
    const bool up = props_.LabelType == 1;
    for (int32_t j = 1; j <= n; ++j) {
        // Alignments 0 to 2 replace the y passed in; other values keep it for each column.
        switch (props_.CaptionAlignment) {
        case 0:
            SetTextAlign(dc, TA_LEFT | TA_TOP);
            y = up ? H - props_.Offset : props_.Offset;
            break;
        case 1:
            SetTextAlign(dc, TA_CENTER);
            y = H / 2.0;
            break;
        case 2:
            SetTextAlign(dc, TA_RIGHT);
            y = up ? props_.Offset : H - props_.Offset;
            break;
        default:
            break;
        }
        // Centres the block of columns. With W 100, two lines and lh 20, x is 30 and then 50.
        // Reading downwards mirrors these to 70 and 50, so the first line is the rightmost column.
        double x = (W - static_cast<double>(n) * lh) / 2 + static_cast<double>(j - 1) * lh;
        if (!up)
            x = W - x;
        outputWithShadow(x, y, lines[static_cast<size_t>(j - 1)]);
    }
}

// A carriage return ends a line and goes with the line feed after it; a lone
// one goes alone, so the character after it stays.
std::vector<std::string> gdxLabel::turnedLines(const std::string& caption, int32_t available)
{
    std::vector<std::string> s = charactersOf(caption);
    std::vector<std::string> lines;
    size_t space = 0; // 1-based position of the remembered space; 0: none
    size_t g = 1;
    // The bound keeps s[g], the character after the current one, within range for the line feed
    // test below. After each break s holds only the rest of the text, and g and space start over.
    while (g < s.size()) {
        const std::string& c = s[g - 1];
        if (c == "\r") {
            // With the return in first place this adds an empty line, so blank lines keep their
            // column.
            lines.push_back(joined(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(g - 1)));
            const size_t lost = s[g] == "\n" ? g + 1 : g;
            s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(lost));
            space = 0;
            g = 1;
        } else if (c == " ") {
            space = g++;
        } else if (TextWidth(joined(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(g))) > available) {
            // Without a space the line ends before the character that did not fit, but takes at
            // least one, so even a width too small for a single character makes progress. With "AB
            // CD" growing too wide at C, space is 3: the line is "AB" and the rest "CD".
            const size_t lineLength = space ? space - 1 : std::max<size_t>(g - 1, 1);
            const size_t restFrom = space ? space : lineLength;
            const std::vector<std::string> line(
                s.begin(), s.begin() + static_cast<std::ptrdiff_t>(lineLength));
            const std::vector<std::string> trimmedLine = trimmedFrom(line, 0);
            lines.push_back(joined(trimmedLine.begin(), trimmedLine.end()));
            s = trimmedFrom(s, restFrom);
            space = 0;
            g = 1;
        } else {
            ++g;
        }
    }
    // What remains becomes the last line; an empty caption gives no lines at all.
    if (!s.empty())
        lines.push_back(joined(s.begin(), s.end()));
    return lines;
}
