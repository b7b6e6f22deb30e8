/*
 * Draws UTF-8 text on a device context, either one string at a point or a block laid out in a
 * rectangle. Both entry points resolve the handle through textTarget, which holds the context, its
 * bitmap and the font's glyph renderer for the length of the call, and both leave the pixels to
 * drawLine. DrawText first turns the text into a list of finished lines, then measures or places
 * them. drawLine clips, fills the background, paints the glyphs and last the mnemonic's underline.
 */
#include "platform/gdi/Text.h"

#include "platform/gdi/GlyphRenderer.h"
#include "platform/gdi/RasterOps.h"
#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdi/internal/RowPainter.h"

#include "platform/core/Cp1252.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace platform::gdi {

namespace {

RECT intersect(const RECT& a, const RECT& b)
{
    RECT r { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom) };
    // An overlap that is empty in either direction becomes the all-zero rectangle, so a caller
    // needs to test only one direction.
    if (r.left >= r.right || r.top >= r.bottom)
        return {};
    return r;
}

LONG clampLong(double v)
{
    // Converting a double outside the range of the integer type is undefined, so the value is
    // limited first; fractions are cut towards zero.
    return static_cast<LONG>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// Draws one line at the reference point (x, y) by the text alignment;
// returns the advance.
int drawLine(const DcObject& dc, BitmapObject& target, const GlyphRenderer& glyphs, std::string_view marked,
    long long x, long long y, const RECT* clip)
{
    const std::string line = text::withoutMnemonic(marked);
    const int advance = glyphs.advance(line);
    const TEXTMETRIC& m = glyphs.metrics();
    const UINT align = dc.textAlign;
    // TA_CENTER contains the TA_RIGHT bit and TA_BASELINE the TA_BOTTOM bit, so the full masks are
    // compared before the single bits. With an advance of 41, centring gives -20 and right
    // alignment -41.
    const double ox = (align & TA_CENTER) == TA_CENTER ? -(advance / 2) : (align & TA_RIGHT) ? -advance : 0;
    const double oy = (align & TA_BASELINE) == TA_BASELINE ? -m.tmAscent
        : (align & TA_BOTTOM)                              ? -m.tmHeight
                                                           : 0;
    const double angle = glyphs.escapement() * std::numbers::pi / 180;
    const double c = std::cos(angle), s = std::sin(angle);
    // Turns an offset along the line (u) and down across it (v) into device coordinates. Device y
    // grows downwards, hence the minus on u * s: at 90 degrees the offset (10, 0) lands at (x, y -
    // 10), straight above the reference point.
    const auto device = [&](double u, double v) {
        return std::pair { static_cast<double>(x) + u * c + v * s, static_cast<double>(y) - u * s + v * c };
    };
    const std::pair<double, double> corners[4] = { device(ox, oy), device(ox + advance, oy),
        device(ox + advance, oy + m.tmHeight), device(ox, oy + m.tmHeight) };

    RECT window = dc.visibleBounds(target.width(), target.height());
    if (clip)
        window = intersect(window, *clip);
    // Italic and overhanging glyphs may reach past the cell: a margin of one
    // line height all round.
    double x0 = corners[0].first, x1 = x0, y0 = corners[0].second, y1 = y0;
    for (const auto& [px, py] : corners) {
        x0 = std::min(x0, px);
        x1 = std::max(x1, px);
        y0 = std::min(y0, py);
        y1 = std::max(y1, py);
    }
    const double margin = m.tmHeight;
    window = intersect(window,
        { clampLong(std::floor(x0 - margin)), clampLong(std::floor(y0 - margin)),
            clampLong(std::ceil(x1 + margin)), clampLong(std::ceil(y1 + margin)) });
    // The advance is returned even when nothing can show, because TextOut moves the current
    // position by it.
    if (window.left >= window.right)
        return advance;

    const auto inWindow = [&](RowPainter& painter, long long row, long long a, long long b) {
        // The row is tested before the cast, so a 64-bit row outside the int range cannot wrap
        // into the window.
        if (row < window.top || row >= window.bottom)
            return;
        painter.paintVisible(
            static_cast<int>(row), std::max<long long>(a, window.left), std::min<long long>(b, window.right));
    };
    // The cell is filled before the ink, which it would otherwise cover. It is scanned as a
    // polygon because an escapement can tilt it; runs holds pairs of start and end.
    if (dc.bkMode == OPAQUE) {
        RowPainter background(dc, target, raster::ropIndex(PATCOPY));
        background.useColor(dc.bkColor);
        POINT cell[4];
        for (int i = 0; i < 4; ++i)
            cell[i] = { clampLong(std::round(corners[i].first)), clampLong(std::round(corners[i].second)) };
        scanPolygon(cell, 4, ALTERNATE, window.top, window.bottom,
            [&](long long row, const std::vector<long long>& runs) {
                for (size_t i = 0; i + 1 < runs.size(); i += 2)
                    inWindow(background, row, runs[i], runs[i + 1]);
            });
    }
    RowPainter ink(dc, target, raster::ropIndex(PATCOPY));
    ink.useColor(dc.textColor);
    glyphs.render(line, static_cast<double>(x), static_cast<double>(y), ox, oy, window,
        [&](int row, int a, int b) { inWindow(ink, row, a, b); });
    // The mnemonic's character is underlined one row below the baseline.
    const size_t mark = marked.find(text::kMnemonic);
    // The underline is one horizontal run, so rotated text goes without it, as does a marker with
    // no character after it.
    if (mark != std::string_view::npos && glyphs.escapement() == 0 && mark + 1 < marked.size()) {
        size_t end = mark + 1;
        core::nextUtf8(marked, end);
        // mark is the same offset in line, since nothing before the first marker was removed; end
        // still counts the marker, hence end - 1. With a marker before the B of "ABc", mark is 1
        // and end is 3, so the underline runs from the advance of "A" to that of "AB".
        const long long from = glyphs.advance(line.substr(0, mark));
        const long long to = glyphs.advance(line.substr(0, end - 1));
        const long long left = x + static_cast<long long>(ox);
        inWindow(ink, y + static_cast<long long>(oy) + m.tmAscent + 1, left + from, left + to);
    }
    return advance;
}

struct TextTarget {
    std::shared_ptr<DcObject> dc;
    // May be null while glyphs is set; DrawText can still measure then.
    std::shared_ptr<BitmapObject> target;
    std::shared_ptr<GlyphRenderer> glyphs;
};

TextTarget textTarget(HDC hdc)
{
    TextTarget t;
    t.dc = lookup<DcObject>(hdc);
    if (!t.dc || !t.dc->font.object)
        return {};
    t.glyphs = GlyphRenderer::of(*t.dc->font.object);
    t.target = t.dc->target();
    return t;
}

} // namespace

bool TextOut(HDC hdc, int x, int y, std::string_view text)
{
    const TextTarget t = textTarget(hdc);
    if (!t.glyphs || !t.target)
        return false;
    const bool updateCp = t.dc->textAlign & TA_UPDATECP;
    const POINT at = updateCp ? t.dc->position : POINT { x, y };
    // Markers are removed beforehand, so drawLine finds none and underlines nothing; an "&" is
    // drawn as it stands.
    const int advance
        = drawLine(*t.dc, *t.target, *t.glyphs, text::withoutMnemonic(text), at.x, at.y, nullptr);
    if (updateCp) {
        // The position follows the direction of the line: an advance of 40 at 90 degrees lowers y
        // by 40 and leaves x.
        const double angle = t.glyphs->escapement() * std::numbers::pi / 180;
        t.dc->position
            = { clampLong(at.x + advance * std::cos(angle)), clampLong(at.y - advance * std::sin(angle)) };
    }
    return true;
}

int DrawText(HDC hdc, std::string_view text, RECT* rect, UINT format)
{
    const TextTarget t = textTarget(hdc);
    if (!t.glyphs || !rect)
        return 0;
    const GlyphRenderer& glyphs = *t.glyphs;
    const auto measure = [&](std::string_view s) { return glyphs.advance(text::withoutMnemonic(s)); };
    const std::string clean = format & DT_NOPREFIX ? std::string(text) : text::stripPrefixes(text);
    const long long width = static_cast<long long>(rect->right) - rect->left;

    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        // Line breaks vanish with no blank in their place: "a\nb" becomes "ab". DT_WORDBREAK has
        // no effect on this path.
        std::string joined;
        for (const std::string& part : text::splitLines(clean))
            joined += part;
        lines.push_back(joined);
    } else {
        for (const std::string& part : text::splitLines(clean)) {
            if (!(format & DT_WORDBREAK)) {
                lines.push_back(part);
                continue;
            }
            for (std::string& piece : text::wrapWords(part, width, measure))
                lines.push_back(std::move(piece));
        }
    }
    // splitLines gives one empty line even for empty text; dropping it makes the measured height
    // 0.
    if (clean.empty())
        lines.clear();
    // This runs after wrapping, so pieces that are still too wide get cut, and before measuring,
    // so DT_CALCRECT sees the shortened lines.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (std::string& line : lines)
            line = text::endEllipsis(line, width, measure);

    const TEXTMETRIC& m = glyphs.metrics();
    const long long lineHeight = m.tmHeight + (format & DT_EXTERNALLEADING ? m.tmExternalLeading : 0);
    const long long height = lineHeight * static_cast<long long>(lines.size());
    // Measuring comes before the check of the target, so it works without a bitmap.
    if (format & DT_CALCRECT) {
        long long widest = 0;
        for (const std::string& line : lines)
            widest = std::max<long long>(widest, measure(line));
        rect->right = clampLong(static_cast<double>(rect->left + widest));
        rect->bottom = clampLong(static_cast<double>(rect->top + height));
        return static_cast<int>(std::min<long long>(height, INT_MAX));
    }
    if (!t.target)
        return 0;
    long long y = rect->top;
    if (format & DT_SINGLELINE) {
        // For a rectangle from 10 to 50 and a line height of 16, centring starts at 10 + (40 - 16)
        // / 2 = 22 and the function returns 28; DT_BOTTOM would start at 34.
        if (format & DT_VCENTER)
            y = rect->top + (static_cast<long long>(rect->bottom) - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    const RECT* clip = format & DT_NOCLIP ? nullptr : rect;
    for (const std::string& line : lines) {
        long long x = rect->left;
        if (format & (DT_CENTER | DT_RIGHT)) {
            // Negative for a line wider than the rectangle, which then hangs over on the left.
            // With a width of 100 and a line of 30, centring adds 35 and right alignment 70.
            const long long free = width - measure(line);
            x += format & DT_CENTER ? free / 2 : free;
        }
        drawLine(*t.dc, *t.target, glyphs, line, x, y, clip);
        y += lineHeight;
    }
    return static_cast<int>(std::min<long long>(y - rect->top, INT_MAX));
}

} // namespace platform::gdi
