/*
 * Builds a few symbol characters from rectangles instead of font outlines. isSymbolFace recognises
 * the face name, and symbolGlyph returns the rectangles for one character, scaled to a square cell
 * whose origin is its top left corner.
 */
#include "platform/gdi/internal/SymbolGlyphs.h"

#include <algorithm>
#include <cctype>

namespace platform::gdi {

namespace {

// A solid triangle whose point lies `half` rows (or columns) from its base,
// the base 2 x half - 1 pixels long, centred on (cx, cy).
enum class Toward { Left, Right, Up, Down };
void triangle(std::vector<RECT>& out, int cx, int cy, int half, Toward toward)
{
    // Each pass adds one line, from the base to the point. Down with half = 3 gives widths 5, 3
    // and 1 on rows cy - 1, cy and cy + 1; subtracting half / 2 is what centres it.
    for (int i = 0; i < half; ++i) {
        const int reach = half - 1 - i;
        const int along = i - half / 2;
        switch (toward) {
        case Toward::Down:
            out.push_back({ cx - reach, cy + along, cx + reach + 1, cy + along + 1 });
            break;
        case Toward::Up:
            out.push_back({ cx - reach, cy - along, cx + reach + 1, cy - along + 1 });
            break;
        case Toward::Right:
            out.push_back({ cx + along, cy - reach, cx + along + 1, cy + reach + 1 });
            break;
        case Toward::Left:
            out.push_back({ cx - along, cy - reach, cx - along + 1, cy + reach + 1 });
            break;
        }
    }
}

void box(std::vector<RECT>& out, int l, int t, int r, int b, int top)
{
    // The strips overlap at the corners, so the rectangles are to be read as a union: inverting
    // them one by one would flip the shared pixels twice.
    out.push_back({ l, t, r, t + top });
    out.push_back({ l, b - 1, r, b });
    out.push_back({ l, t, l + 1, b });
    out.push_back({ r - 1, t, r, b });
}

} // namespace

bool isSymbolFace(std::string_view faceName)
{
    constexpr std::string_view kFace = "marlett";
    // The length test comes first, so the comparison cannot run past kFace. Only the given name is
    // lowered, which requires kFace to be in lower case.
    return faceName.size() == kFace.size()
        && std::equal(faceName.begin(), faceName.end(), kFace.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::vector<RECT> symbolGlyph(char32_t c, int cell)
{
    std::vector<RECT> out;
    // Sizes below 4, negative ones included, are drawn as 4, so the rectangles can then reach
    // beyond the requested cell. For a cell of 16, big is 4, small is 3 and m is 4.
    const int s = std::max(cell, 4);
    const int cx = s / 2, cy = s / 2;
    const int big = std::max(2, (s + 2) / 4);
    const int small = std::max(2, big - 1);
    const int m = s / 4;
    switch (c) {
    case U'0':
        out.push_back({ m, s - m - 2, s - m, s - m });
        break;
    case U'1':
        box(out, m, m, s - m, s - m, 2);
        break;
    case U'2': {
        // The two boxes are shifted by d in opposite corners of the same square. In a cell of 16,
        // d is 2, giving (6, 4, 12, 10) and (4, 6, 10, 12), both within 4 to 12.
        const int d = std::max(2, s / 6);
        box(out, m + d, m, s - m, s - m - d, 2);
        box(out, m, m + d, s - m - d, s - m, 2);
        break;
    }
    case U'3':
        triangle(out, cx, cy, big, Toward::Left);
        break;
    case U'4':
        triangle(out, cx, cy, big, Toward::Right);
        break;
    case U'5':
        triangle(out, cx, cy, big, Toward::Up);
        break;
    case U'6':
        triangle(out, cx, cy, big, Toward::Down);
        break;
    case U'7':
        triangle(out, cx, cy, small, Toward::Left);
        break;
    case U'8':
        triangle(out, cx, cy, small, Toward::Right);
        break;
    case U'9':
        triangle(out, cx, cy, small, Toward::Down);
        break;
    case U'-':
        out.push_back({ m, cy - 1, s - m, cy + 1 });
        break;
    default:
        // Other characters give an empty list, not an error.
        break;
    }
    return out;
}

} // namespace platform::gdi
