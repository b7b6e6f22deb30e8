/*
 * Cuts a ragged edge by filling the polygon between one side of the box and a jagged line. Each
 * effect works out its greatest depth first, which can raise before anything is painted, then
 * measures the box, lists the points from one corner of the side to the other and hands them to
 * cutAndCommit. An unknown side gives an empty list: nothing is filled, but the image is still
 * committed as the picture.
 */
#include "app/imaging/ModEdgeEffects.h"

#include "app/imaging/KeyColor.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Convert.h"
#include "platform/core/Random.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/DoEvents.h"

#include <cmath>
#include <functional>
#include <vector>

using platform::forms::PictureBoxSurface;
using namespace platform::gdi;

namespace ModEdgeEffects {

namespace {

constexpr double kTwips = PictureBoxSurface::kTwipsPerPixel;

// The greatest depth is four times the intensity: 8191 gives 32764 and fits, while 8192 gives
// 32768 and raises.
int16_t depthOf(int16_t intensity)
{
    return platform::core::checkedInteger(4 * static_cast<int64_t>(intensity));
}

struct Frame {
    int32_t W, H;
    double length; // the side's length in pixels, unrounded
};

Frame frameOf(const PictureBoxSurface& box, int16_t side)
{
    Frame f;
    f.W = static_cast<int32_t>(platform::core::roundHalfEven(box.Width() / kTwips));
    f.H = static_cast<int32_t>(platform::core::roundHalfEven(box.Height() / kTwips));
    // Left and right edges run down the height, the others across the width. The fraction is kept
    // because sidePoints compares positions with it.
    f.length = (side == SideLeft || side == SideRight ? box.Height() : box.Width()) / kTwips;
    return f;
}

// A point at position p along the side and depth d into the picture.
POINT pointAt(int16_t side, const Frame& f, int32_t p, int32_t d)
{
    switch (side) {
    case SideBottom:
        return { p, f.H - d };
    case SideTop:
        return { p, d };
    case SideLeft:
        return { d, p };
    default:
        return { f.W - d, p };
    }
}

// The corner at position 0 and depth 0 of the side, where the polygon begins.
POINT startPoint(int16_t side, const Frame& f)
{
    return side == SideRight ? POINT { f.W, 0 } : POINT { 0, side == SideBottom ? f.H : 0 };
}

// The corner at the far end of the side. The polygon closes itself from here to the start point,
// along the side.
POINT closingPoint(int16_t side, const Frame& f)
{
    switch (side) {
    case SideBottom:
        return { f.W, f.H };
    case SideTop:
        return { f.W, 0 };
    case SideLeft:
        return { 0, f.H };
    default:
        return { f.W, f.H };
    }
}

bool knownSide(int16_t side)
{
    return side >= SideBottom && side <= SideRight;
}

// Fills the polygon of the points (alternate rule) in KeyColor and commits the
// image as the box's picture.
void cutAndCommit(PictureBoxSurface& box, const std::vector<POINT>& points)
{
    const UniqueGdiObject brush(CreateSolidBrush(static_cast<COLORREF>(KeyColor)));
    UniqueGdiObject region;
    if (!points.empty())
        region.reset(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), ALTERNATE));
    if (region)
        FillRgn(box.hDC(), region.get(), brush.get());
    box.Picture(box.Image());
}

// Points along the side from position 0 while the previous position lies
// inside the side; the first point that reaches its end becomes the closing
// point. next(k) gives point k's position and depth.
std::vector<POINT> sidePoints(int16_t side, const Frame& f,
    const std::function<std::pair<int32_t, int32_t>(int)>& next,
    const std::function<void()>& beforePoint = {})
{
    if (!knownSide(side))
        return {};
    std::vector<POINT> points { startPoint(side, f) };
    int32_t previous = 0;
    // next must keep moving the position on, or the loop does not end. A zigzag on a side 25
    // pixels long gets positions 10, 20 and 30.
    for (int k = 1; previous < f.length; ++k) {
        if (beforePoint)
            beforePoint();
        const auto [position, depth] = next(k);
        points.push_back(pointAt(side, f, position, depth));
        previous = position;
    }
    // Replaces the point that reached the end, 30 in that case, so the line finishes in the
    // corner. With a length of 0 it replaces the start point and one point is left.
    points.back() = closingPoint(side, f);
    return points;
}

} // namespace

int32_t RandomBetween(int32_t lower, int32_t upper)
{
    // Rnd stays below 1, so upper is reached but not passed: for 0 to 10, a draw of 0.99 gives
    // floor(10.89) = 10. Working in double keeps the span from overflowing.
    return static_cast<int32_t>(
        std::floor(platform::core::Rnd() * (static_cast<double>(upper) - lower + 1) + lower));
}

void EdgeZigzag(PictureBoxSurface& box, int16_t side, int16_t intensity)
{
    const int16_t D = depthOf(intensity);
    const Frame f = frameOf(box, side);
    const auto points = sidePoints(side, f, [&](int k) {
        // Odd points go in to the full depth and even ones return to the edge, so a tooth is 20
        // pixels wide.
        return std::pair { 10 * k, k % 2 == 1 ? int32_t(D) : 0 };
    });
    cutAndCommit(box, points);
}

void EdgeTorn(PictureBoxSurface& box, int16_t side, int16_t intensity)
{
    const int16_t D = depthOf(intensity);
    const Frame f = frameOf(box, side);
    // Lives outside the lambda so that the random steps add up from point to point. A step may be
    // 0, which puts two depths at one position.
    int32_t position = 0;
    const auto points = sidePoints(
        side, f,
        [&](int) {
            // The depth is drawn before the step; swapping them would change the edge that a given
            // random sequence produces.
            const int32_t depth = RandomBetween(intensity, D);
            position += RandomBetween(0, 10);
            return std::pair { position, depth };
        },
        side == SideTop ? std::function<void()>(platform::ui::DoEvents) : std::function<void()>());
    cutAndCommit(box, points);
}

void EdgeFringes(PictureBoxSurface& box, int16_t side, int16_t intensity)
{
    const int16_t D = depthOf(intensity);
    if (!knownSide(side))
        return cutAndCommit(box, {});
    const Frame f = frameOf(box, side);
    const double along = side == SideLeft || side == SideRight ? box.Height() : box.Width();
    const int64_t N = static_cast<int64_t>(platform::core::roundHalfEven(along / 2));
    // Taking off an even number leaves the half-even rounding alike, so last is N - 2: a length of
    // 3000 gives N = 1500 and last = 1498, and the closing corner fills index 1499.
    const int64_t last = static_cast<int64_t>(platform::core::roundHalfEven(along / 2 - 2));
    if (N <= 0)
        return cutAndCommit(box, {});
    // The extra slot lets index N be written before the list is cut back to N points.
    std::vector<POINT> points(static_cast<size_t>(N) + 1);
    // Steps that fail (an index outside the list) are skipped, as the loop
    // bounds allow for a very short side.
    auto set = [&](int64_t i, POINT p) {
        if (i >= 0 && i <= N)
            points[static_cast<size_t>(i)] = p;
    };
    int64_t first = 0;
    if (side == SideBottom || side == SideTop) {
        set(0, startPoint(side, f));
        set(1, pointAt(side, f, 0, intensity));
        // Points 0 and 1 are already placed, both at position 0.
        first = 2;
    }
    int32_t depth = 0;
    for (int64_t i = first; i <= last; ++i) {
        set(i, pointAt(side, f, static_cast<int32_t>(i), depth));
        // Drawn after the point is placed, so it serves the next one, and the loop's first point
        // lies on the edge itself. An intensity of 5 gives depths from 5 to 20.
        depth = static_cast<int32_t>(
            std::floor(platform::core::Rnd() * (static_cast<double>(D) - intensity + 1) + intensity));
    }
    set(N - 1, closingPoint(side, f));
    set(N, closingPoint(side, f));
    points.resize(static_cast<size_t>(N)); // the polygon is points 0 .. N - 1
    cutAndCommit(box, points);
}

} // namespace ModEdgeEffects
