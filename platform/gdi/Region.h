#pragma once

#include "platform/gdi/GdiTypes.h"

#include <vector>

namespace platform::gdi {

// A set of whole pixels, as GDI keeps a region: horizontal bands, each a
// sorted list of disjoint runs [x0, x1). Bands never overlap, come top to
// bottom, and two touching bands with the same runs are one band.
class Region {
public:
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<int> xs; // x0, x1, x0, x1, ... ascending

        bool operator==(const Band&) const = default;
    };

    enum class Op { And, Or, Xor, Diff };

    Region() = default;
    // Normalises the corners; an empty rectangle gives an empty region.
    static Region rect(long long left, long long top, long long right, long long bottom);
    // Builds a region row by row: rows[i] holds the runs of row top + i.
    static Region fromRows(int top, const std::vector<std::vector<int>>& rows);

    static Region combine(const Region& a, const Region& b, Op op);

    bool empty() const { return bands_.empty(); }
    bool isSingleRect() const { return bands_.size() == 1 && bands_[0].xs.size() == 2; }
    RECT bounds() const;
    bool contains(int x, int y) const;
    // The runs of row y, or null when the row is empty.
    const std::vector<int>* runsAt(int y) const;
    // Moves the region; false (and unchanged) when a coordinate would leave
    // the 32-bit range.
    bool offset(long long dx, long long dy);
    // The pixels whose neighbours up to dx columns left and right and dy
    // rows up and down all belong to the region.
    Region eroded(long long dx, long long dy) const;
    // One rectangle per run of every band, top to bottom, left to right.
    std::vector<RECT> rects() const;
    const std::vector<Band>& bands() const { return bands_; }

    bool operator==(const Region&) const = default;

private:
    void append(Band band);

    std::vector<Band> bands_;
};

} // namespace platform::gdi
