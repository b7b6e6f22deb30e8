/*
 * Does set arithmetic on pixel regions stored as bands of horizontal runs. combine cuts both
 * operands into strips at every band edge, merges the runs of each strip with combineRuns and
 * hands the result to append, which joins equal neighbours. Lookups by row go through runsOf, and
 * eroded is built from offset and combine. Bands must be appended from top to bottom, because the
 * binary search in runsOf and the joining in append both depend on that order.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <climits>

namespace platform::gdi {

namespace {

int clampInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool applies(Region::Op op, bool inA, bool inB)
{
    switch (op) {
    case Region::Op::And:
        return inA && inB;
    case Region::Op::Or:
        return inA || inB;
    case Region::Op::Xor:
        return inA != inB;
    case Region::Op::Diff:
        return inA && !inB;
    }
    return false;
}

// Sweeps the edges of both lists from left to right, toggling inside and outside, and writes an
// edge wherever the combined state changes. Xor of {0, 10} and {5, 15} gives {0, 5, 10, 15}.
std::vector<int> combineRuns(const std::vector<int>& a, const std::vector<int>& b, Region::Op op)
{
    std::vector<int> out;
    size_t i = 0, j = 0;
    bool inA = false, inB = false, inOut = false;
    while (i < a.size() || j < b.size()) {
        const int x = std::min(i < a.size() ? a[i] : INT_MAX, j < b.size() ? b[j] : INT_MAX);
        // Takes all edges at x before deciding, so runs that touch, as in {0, 5, 5, 9}, toggle
        // twice at 5 and come out as one.
        while (i < a.size() && a[i] == x) {
            inA = !inA;
            ++i;
        }
        while (j < b.size() && b[j] == x) {
            inB = !inB;
            ++j;
        }
        const bool now = applies(op, inA, inB);
        if (now != inOut) {
            if (!now && !out.empty() && out.back() == x)
                out.pop_back(); // an empty run
            else
                out.push_back(x);
            inOut = now;
        }
    }
    return out;
}

// The reference points into bands or at a shared empty list, so it must not be used after the
// bands change.
const std::vector<int>& runsOf(const std::vector<Region::Band>& bands, int y)
{
    static const std::vector<int> none;
    // Finds the first band ending below y, which may still start below it. With bands [0, 5) and
    // [8, 12), row 6 finds the second and then fails the test against its top.
    auto it = std::upper_bound(
        bands.begin(), bands.end(), y, [](int v, const Region::Band& b) { return v < b.bottom; });
    if (it == bands.end() || y < it->top)
        return none;
    return it->xs;
}

} // namespace

Region Region::rect(long long left, long long top, long long right, long long bottom)
{
    Region r;
    const int l = clampInt(std::min(left, right)), rr = clampInt(std::max(left, right));
    const int t = clampInt(std::min(top, bottom)), b = clampInt(std::max(top, bottom));
    if (l < rr && t < b)
        r.bands_.push_back({ t, b, { l, rr } });
    return r;
}

Region Region::fromRows(int top, const std::vector<std::vector<int>>& rows)
{
    Region r;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty())
            continue;
        // An empty row appends nothing and so leaves a gap, while equal consecutive rows grow into
        // one band.
        const int y = top + static_cast<int>(i);
        r.append({ y, y + 1, rows[i] });
    }
    return r;
}

void Region::append(Band band)
{
    if (band.xs.empty() || band.top >= band.bottom)
        return;
    // Comparing with the last band alone is enough because bands arrive in order.
    if (!bands_.empty() && bands_.back().bottom == band.top && bands_.back().xs == band.xs) {
        bands_.back().bottom = band.bottom;
        return;
    }
    bands_.push_back(std::move(band));
}

Region Region::combine(const Region& a, const Region& b, Op op)
{
    std::vector<int> ys;
    for (const Region* r : { &a, &b })
        for (const Band& band : r->bands_) {
            ys.push_back(band.top);
            ys.push_back(band.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    // Neither operand changes between two neighbouring cuts, so the runs at ys[k] hold for the
    // whole strip. Rows 0 to 10 and 5 to 15 give the cuts 0, 5, 10, 15 and thus three strips.
    for (size_t k = 0; k + 1 < ys.size(); ++k)
        out.append({ ys[k], ys[k + 1], combineRuns(runsOf(a.bands_, ys[k]), runsOf(b.bands_, ys[k]), op) });
    return out;
}

RECT Region::bounds() const
{
    if (bands_.empty())
        return {};
    RECT r { INT_MAX, bands_.front().top, INT_MIN, bands_.back().bottom };
    for (const Band& band : bands_) {
        // Runs ascend, so a band's first and last edges are its extremes.
        r.left = std::min(r.left, band.xs.front());
        r.right = std::max(r.right, band.xs.back());
    }
    return r;
}

const std::vector<int>* Region::runsAt(int y) const
{
    const std::vector<int>& runs = runsOf(bands_, y);
    return runs.empty() ? nullptr : &runs;
}

bool Region::contains(int x, int y) const
{
    const std::vector<int>& runs = runsOf(bands_, y);
    for (size_t i = 0; i + 1 < runs.size(); i += 2)
        if (x >= runs[i] && x < runs[i + 1])
            return true;
    return false;
}

bool Region::offset(long long dx, long long dy)
{
    if (bands_.empty())
        return true;
    const RECT b = bounds();
    // Testing the bounding box first covers every edge at once, so a refused move leaves no band
    // half shifted.
    if (b.left + dx < INT_MIN || b.right + dx > INT_MAX || b.top + dy < INT_MIN || b.bottom + dy > INT_MAX)
        return false;
    for (Band& band : bands_) {
        band.top += static_cast<int>(dy);
        band.bottom += static_cast<int>(dy);
        for (int& x : band.xs)
            x += static_cast<int>(dx);
    }
    return true;
}

// Shrinks the runs sideways first, then keeps only pixels also present in copies of the region
// moved up and down by 1 to dy rows. The copies are of the original region, not the shrunk one, so
// diagonal neighbours are not considered.
Region Region::eroded(long long dx, long long dy) const
{
    Region out;
    for (const Band& band : bands_) {
        Band shrunk { band.top, band.bottom, {} };
        for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
            if (band.xs[i + 1] - band.xs[i] > 2 * dx) {
                // A run [0, 10) with dx 2 becomes [2, 8); with dx 5 nothing would remain, and the
                // strict test above drops it.
                shrunk.xs.push_back(static_cast<int>(band.xs[i] + dx));
                shrunk.xs.push_back(static_cast<int>(band.xs[i + 1] - dx));
            }
        out.append(std::move(shrunk));
    }
    const RECT box = bounds();
    // A region no taller than 2 * dy has no row with dy rows on both sides, so the loop below is
    // not needed.
    if (2 * dy >= static_cast<long long>(box.bottom) - box.top)
        return {};
    for (long long k = 1; k <= dy && !out.empty(); ++k) {
        Region up = *this, down = *this;
        up.offset(0, -k);
        down.offset(0, k);
        out = combine(combine(out, up, Op::And), down, Op::And);
    }
    return out;
}

std::vector<RECT> Region::rects() const
{
    std::vector<RECT> out;
    for (const Band& band : bands_)
        for (size_t i = 0; i + 1 < band.xs.size(); i += 2)
            out.push_back({ band.xs[i], band.top, band.xs[i + 1], band.bottom });
    return out;
}

} // namespace platform::gdi
