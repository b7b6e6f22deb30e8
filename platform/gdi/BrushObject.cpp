/*
 * Produces brush colours one horizontal run at a time: for n pixels from x0 on row y it writes a
 * colour and a covered flag for each. Hatches and patterns are tiled from the brush origin rather
 * than from x0, so separately requested runs join without a seam.
 */
#include "platform/gdi/internal/BrushObject.h"

namespace platform::gdi {

namespace {

int wrap(long long v, int period)
{
    // The remainder takes the sign of v, so positions left of or above the origin need the period
    // added: v = -3 with period 8 gives -3, then 5. The period must be positive.
    const long long m = v % period;
    return static_cast<int>(m < 0 ? m + period : m);
}

// The 8 x 8 hatch patterns: true where the hatch line lies.
bool hatchAt(int style, int x, int y)
{
    switch (style) {
    case HS_HORIZONTAL:
        return y == 7;
    case HS_VERTICAL:
        return x == 7;
    case HS_FDIAGONAL:
        return x == y;
    case HS_BDIAGONAL:
        return x + y == 7;
    case HS_CROSS:
        return x == 7 || y == 7;
    case HS_DIAGCROSS:
        return x == y || x + y == 7;
    default:
        return false;
    }
}

} // namespace

void BrushObject::colorsAt(
    int y, int x0, int n, const BrushPaint& paint, ColorWord* out, std::uint8_t* covered) const
{
    const ColorWord color = toColorWord(log.lbColor);
    switch (log.lbStyle) {
    case BS_SOLID:
        for (int i = 0; i < n; ++i) {
            out[i] = color;
            covered[i] = 1;
        }
        return;
    case BS_HATCHED: {
        const ColorWord bk = toColorWord(paint.bkColor);
        const int py = wrap(static_cast<long long>(y) - paint.origin.y, 8);
        for (int i = 0; i < n; ++i) {
            const bool line
                = hatchAt(log.lbHatch, wrap(static_cast<long long>(x0) + i - paint.origin.x, 8), py);
            out[i] = line ? color : bk;
            // A gap gets the background colour in out even in transparent mode; only the covered
            // flag tells the two modes apart.
            covered[i] = line || paint.opaqueBackground;
        }
        return;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
        if (pattern) {
            const int py = wrap(static_cast<long long>(y) - paint.origin.y, pattern->height());
            for (int i = 0; i < n; ++i) {
                const int px = wrap(static_cast<long long>(x0) + i - paint.origin.x, pattern->width());
                pattern->readColors(
                    py, px, 1, out + i, toColorWord(paint.textColor), toColorWord(paint.bkColor));
                covered[i] = 1;
            }
            return;
        }
        break;
    default:
        break;
    }
    // Null brushes, unknown styles and pattern brushes without a bitmap end here, covering
    // nothing.
    for (int i = 0; i < n; ++i) {
        out[i] = 0;
        covered[i] = 0;
    }
}

} // namespace platform::gdi
