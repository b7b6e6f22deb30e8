#pragma once

#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <vector>

namespace platform::gdi {

// Which pixels GDI's figures cover. Coordinates are 64-bit so that boxes
// widened by a pen never overflow; callers visit only the rows they can show.

// [left, right); empty when left >= right.
struct RowSpan {
    long long left = 0;
    long long right = 0;
    bool empty() const { return left >= right; }
};

// A rectangle [left, right) x [top, bottom) with quarter-ellipse corners of
// cornerWidth x cornerHeight (clamped to the box). A corner as large as the
// box gives the ellipse inscribed in it, pixel for pixel the same as an
// ellipse, since both use this one rule: a pixel belongs to the figure when
// its centre lies inside. The figure is symmetric in both axes.
class RoundRectShape {
public:
    RoundRectShape(long long left, long long top, long long right, long long bottom, long long cornerWidth,
        long long cornerHeight);

    long long top() const { return top_; }
    long long bottom() const { return bottom_; }
    long long left() const { return left_; }
    long long right() const { return right_; }
    bool empty() const { return left_ >= right_ || top_ >= bottom_; }
    // The run of row y; empty outside [top, bottom).
    RowSpan row(long long y) const;

private:
    long long left_, top_, right_, bottom_;
    double cornerWidth_, cornerHeight_;
};

// Runs of a polygon per row, by the fill mode (ALTERNATE: odd crossings,
// WINDING: non-zero winding number), sampled at pixel centres: a pixel is
// inside when its centre is. f(y, runs) is called for each row of [y0, y1)
// that has runs; runs holds x0, x1, x0, x1, ... ascending.
void scanPolygon(const POINT* points, int count, int fillMode, long long y0, long long y1,
    const std::function<void(long long, const std::vector<long long>&)>& f);

// The steps of a line from (x0, y0) towards (x1, y1) without its end pixel,
// by Bresenham's rule, that fall inside the box [bx0, bx1) x [by0, by1).
// Step i is the pixel majorStart + majorSign * i on the major axis and
// minorStart + minorSign * m(i) on the other, m(i) = floor((2 i minorDelta
// + n) / (2 n)); the steps inside are [first, last), empty when first >= last.
struct LinePixel {
    long long x = 0;
    long long y = 0;
};
struct LineSteps {
    bool xMajor = true;
    long long majorStart = 0, minorStart = 0;
    int majorSign = 1, minorSign = 1;
    long long n = 0, minorDelta = 0;
    long long first = 0, last = 0;

    long long minorAt(long long i) const;
    LinePixel at(long long i) const;
};
LineSteps lineSteps(long long x0, long long y0, long long x1, long long y1, long long bx0, long long by0,
    long long bx1, long long by1);

// The pixels of a line from (x0, y0) towards (x1, y1) without its end pixel,
// by Bresenham's rule, limited to the box [bx0, bx1) x [by0, by1): only the
// pixels inside are visited, in order from the start, however long the line.
void stepLine(long long x0, long long y0, long long x1, long long y1, long long bx0, long long by0,
    long long bx1, long long by1, const std::function<void(long long, long long)>& f);

} // namespace platform::gdi
