/*
 * Works out which pixels rounded boxes, polygons and lines cover, without drawing them. Shapes are
 * sampled at pixel centres and answer row by row with half-open runs. Lines are first reduced by
 * lineSteps to the range of step numbers inside a box, which stepLine then walks through
 * LineSteps::at. Polygon and line arithmetic stays in integers, widened to 128 bits for products,
 * while the curved corners use doubles.
 */
#include "platform/gdi/ShapeRaster.h"

#include <algorithm>
#include <cmath>

namespace platform::gdi {

namespace {

using Wide = __int128;

// Smallest integer >= a / b for b > 0.
long long ceilDiv(Wide a, Wide b)
{
    // Integer division truncates towards zero, so the two signs need different forms: 7 / 2 gives
    // (7 + 1) / 2 = 4, and -7 / 2 gives -(7 / 2) = -3.
    if (a >= 0)
        return static_cast<long long>((a + b - 1) / b);
    return -static_cast<long long>((-a) / b);
}

} // namespace

RoundRectShape::RoundRectShape(long long left, long long top, long long right, long long bottom,
    long long cornerWidth, long long cornerHeight)
    : left_(std::min(left, right))
    , top_(std::min(top, bottom))
    , right_(std::max(left, right))
    , bottom_(std::max(top, bottom))
{
    // The corner sizes are clamped against the ordered edges, so the initialisers above must have
    // run first. Negative sizes count by their magnitude.
    cornerWidth_ = static_cast<double>(
        std::clamp<long long>(cornerWidth < 0 ? -cornerWidth : cornerWidth, 0, right_ - left_));
    cornerHeight_ = static_cast<double>(
        std::clamp<long long>(cornerHeight < 0 ? -cornerHeight : cornerHeight, 0, bottom_ - top_));
}

RowSpan RoundRectShape::row(long long y) const
{
    if (y < top_ || y >= bottom_)
        return {};
    // Rows of the lower half mirror those of the upper half.
    long long k = y - top_;
    // The middle row of an odd height belongs to the upper half: with 5 rows, k runs 0, 1, 2, 1,
    // 0. Mirroring the index makes both halves compute identical insets.
    if (k >= (bottom_ - top_ + 1) / 2)
        k = bottom_ - 1 - y;
    const double halfHeight = cornerHeight_ / 2, halfWidth = cornerWidth_ / 2;
    const double dy = (static_cast<double>(k) + 0.5) - halfHeight;
    // Rows at or below the corner's centre have full width. A corner height of 0 also leaves here,
    // since dy is then at least 0.5, so the division below cannot be by zero.
    if (dy >= 0 || halfWidth <= 0)
        return { left_, right_ };
    const double t = dy / halfHeight;
    const double hw = halfWidth * std::sqrt(std::max(0.0, 1 - t * t));
    // The inset is the number of pixels whose centres lie left of the curve. In a 4 x 4 ellipse
    // row 0 has dy = -1.5 and hw of about 1.32, so the inset is ceil(0.18) = 1 and the run is
    // [left + 1, right - 1). The 1e-9 keeps a centre exactly on the curve inside despite rounding.
    const long long inset
        = std::max<long long>(0, static_cast<long long>(std::ceil(halfWidth - hw - 0.5 - 1e-9)));
    return { left_ + inset, right_ - inset };
}

void scanPolygon(const POINT* points, int count, int fillMode, long long y0, long long y1,
    const std::function<void(long long, const std::vector<long long>&)>& f)
{
    struct Edge {
        long long x0, y0, x1, y1; // y0 != y1
        long long top, bottom;
        int dir;
    };
    if (!points || count < 3)
        return;
    std::vector<Edge> edges;
    for (int i = 0; i < count; ++i) {
        const POINT p = points[i], q = points[(i + 1) % count];
        // Horizontal edges cross no row centre. The others cover rows [top, bottom), so a vertex
        // shared by two edges is not counted twice on its row.
        if (p.y == q.y)
            continue;
        edges.push_back({ p.x, p.y, q.x, q.y, std::min<long long>(p.y, q.y), std::max<long long>(p.y, q.y),
            q.y > p.y ? 1 : -1 });
    }
    if (edges.empty())
        return;
    // Ordering by top lets the row loop take up edges with a single forward cursor. The active
    // list points into edges, which must not change from here on.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    long long lowest = edges.front().bottom;
    for (const Edge& e : edges)
        lowest = std::max(lowest, e.bottom);
    const long long first = std::max(y0, edges.front().top), last = std::min(y1, lowest);

    std::vector<const Edge*> active;
    std::vector<std::pair<long long, int>> crossings;
    std::vector<long long> runs;
    size_t next = 0;
    for (long long y = first; y < last; ++y) {
        while (next < edges.size() && edges[next].top <= y)
            active.push_back(&edges[next++]);
        active.erase(
            std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->bottom <= y; }),
            active.end());
        crossings.clear();
        for (const Edge* e : active) {
            if (y < e->top)
                continue;
            // First pixel whose centre lies right of the edge on row y + 0.5.
            Wide num = static_cast<Wide>(2 * e->x0 - 1) * (e->y1 - e->y0)
                + static_cast<Wide>(2 * y + 1 - 2 * e->y0) * (e->x1 - e->x0);
            // Doubling both sides keeps the half-pixel offsets exact. For the edge (0, 0) to (3,
            // 2) on row 0, num is -2 + 3 = 1 and den is 4, giving pixel 1: the crossing is at
            // 0.75, right of pixel 0's centre.
            Wide den = static_cast<Wide>(2) * (e->y1 - e->y0);
            // An edge running upwards has a negative height, and ceilDiv needs a positive divisor.
            if (den < 0) {
                num = -num;
                den = -den;
            }
            crossings.emplace_back(ceilDiv(num, den), e->dir);
        }
        std::sort(crossings.begin(), crossings.end());
        runs.clear();
        int winding = 0;
        bool inside = false;
        for (const auto& [x, dir] : crossings) {
            winding += fillMode == WINDING ? dir : 1;
            const bool now = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            if (now == inside)
                continue;
            // Leaving where the run began would give an empty run, so its start is dropped.
            // Entering where the last run ended drops that end instead: ALTERNATE crossings 2, 5,
            // 5, 9 become the single run 2, 9.
            if (!now && runs.back() == x)
                runs.pop_back();
            else if (now && !runs.empty() && runs.back() == x)
                runs.pop_back(); // touching runs join
            else
                runs.push_back(x);
            inside = now;
        }
        if (!runs.empty())
            f(y, runs);
    }
}

long long LineSteps::minorAt(long long i) const
{
    // Truncation equals floor here because i is not negative. For n = 5 and minorDelta = 2, steps
    // 0 to 4 give 0, 0, 1, 1, 2.
    return static_cast<long long>((static_cast<Wide>(2) * i * minorDelta + n) / (2 * static_cast<Wide>(n)));
}

LinePixel LineSteps::at(long long i) const
{
    const long long major = majorStart + majorSign * i, minor = minorStart + minorSign * minorAt(i);
    return xMajor ? LinePixel { major, minor } : LinePixel { minor, major };
}

LineSteps lineSteps(long long x0, long long y0, long long x1, long long y1, long long bx0, long long by0,
    long long bx1, long long by1)
{
    LineSteps s;
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    s.xMajor = adx >= ady;
    s.n = s.xMajor ? adx : ady;
    s.minorDelta = s.xMajor ? ady : adx;
    // A line of no length has no pixel besides its excluded end, and the default range is already
    // empty.
    if (s.n == 0)
        return s;
    s.majorStart = s.xMajor ? x0 : y0;
    s.minorStart = s.xMajor ? y0 : x0;
    s.majorSign = (s.xMajor ? dx : dy) < 0 ? -1 : 1;
    s.minorSign = (s.xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorLo = s.xMajor ? bx0 : by0, majorHi = s.xMajor ? bx1 : by1;
    const long long minorLo = s.xMajor ? by0 : bx0, minorHi = s.xMajor ? by1 : bx1;

    // Offsets k with start + sign * k inside [lo, hi).
    const auto offsets = [](long long start, int sign, long long lo, long long hi) {
        // A falling axis swaps the bounds and moves the open end: start 5 with [0, 4) gives
        // offsets [2, 6), which are pixels 3 down to 0.
        return sign > 0 ? std::pair { lo - start, hi - start } : std::pair { start - hi + 1, start - lo + 1 };
    };
    auto [iLo, iHi] = offsets(s.majorStart, s.majorSign, majorLo, majorHi);
    iLo = std::max<long long>(iLo, 0);
    // Stopping at n leaves out the end pixel.
    iHi = std::min(iHi, s.n);
    auto [mLo, mHi] = offsets(s.minorStart, s.minorSign, minorLo, minorHi);
    if (s.minorDelta == 0) {
        // The minor offset stays 0, so the whole line is in or out. This case also keeps
        // firstReaching from dividing by zero.
        if (mLo > 0 || mHi <= 0)
            return s;
    } else {
        // m(i) >= k exactly when i >= ceil((2k - 1) n / (2 minorDelta)).
        const auto firstReaching = [&](long long k) {
            return ceilDiv(static_cast<Wide>(2 * k - 1) * s.n, static_cast<Wide>(2) * s.minorDelta);
        };
        // m(i) never decreases, so the steps within the minor bounds are contiguous. With n = 5
        // and minorDelta = 2, firstReaching(1) = ceil(5 / 4) = 2, so a box ending before minor
        // offset 1 keeps steps 0 and 1.
        iLo = std::max(iLo, firstReaching(mLo));
        iHi = std::min(iHi, firstReaching(mHi));
    }
    s.first = iLo;
    s.last = iHi;
    return s;
}

void stepLine(long long x0, long long y0, long long x1, long long y1, long long bx0, long long by0,
    long long bx1, long long by1, const std::function<void(long long, long long)>& f)
{
    const LineSteps s = lineSteps(x0, y0, x1, y1, bx0, by0, bx1, by1);
    for (long long i = s.first; i < s.last; ++i) {
        const LinePixel p = s.at(i);
        f(p.x, p.y);
    }
}

} // namespace platform::gdi
