/*
 * Copies, stretches and blends pixels from a source bitmap or device context into the bitmap of a
 * destination context. Each transfer is split into two independent axes, clipped to the visible
 * destination, and for each visible column and row a list of source pixels, the taps, is worked
 * out. Only the source area those taps span is fetched, and it is copied first when source and
 * target are one bitmap. Rows are then sampled, converted to the target's pixel values and handed
 * to a RowPainter, which applies the raster operation. Plain 32-bit copies take a shorter way
 * through whole rows, and alpha blending shares the axes and taps but mixes and writes its pixels
 * itself.
 */
#include "platform/gdi/internal/BlitEngine.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/internal/RowPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::gdi {

namespace {

// One axis of a stretch: destination [d0, d0 + n), source [s0, s0 + m).
struct Axis {
    long long d0 = 0, n = 0;
    long long s0 = 0, m = 0;
    // Set when just one of the two extents was negative. Offsets then count from the far end of
    // the source.
    bool mirror = false;
};

// Makes both extents positive and moves the origins to match. d 10 with dw -4 becomes [6, 10), and
// with a positive sw the axis is mirrored. Two negative extents cancel out and do not mirror.
Axis axisOf(long long d, long long dw, long long s, long long sw)
{
    Axis a;
    a.d0 = dw < 0 ? d + dw : d;
    a.n = dw < 0 ? -dw : dw;
    a.s0 = sw < 0 ? s + sw : s;
    a.m = sw < 0 ? -sw : sw;
    a.mirror = (dw < 0) != (sw < 0);
    return a;
}

// Both axes of a transfer and the part of the destination that is visible.
struct Mapping {
    Axis ax, ay;
    // The visible part as half-open ranges in destination coordinates, within the destination
    // rectangle.
    long long vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;

    Mapping(const DcObject& dc, const BitmapObject& target, const BlitRect& dst, const BlitRect& src)
        : ax(axisOf(dst.x, dst.w, src.x, src.w))
        , ay(axisOf(dst.y, dst.h, src.y, src.h))
    {
        // These are only bounds. A clipping region of several parts is applied later, row by row,
        // through visibleRuns.
        const RECT visible = dc.visibleBounds(target.width(), target.height());
        vx0 = std::max<long long>(ax.d0, visible.left);
        vx1 = std::min<long long>(ax.d0 + ax.n, visible.right);
        vy0 = std::max<long long>(ay.d0, visible.top);
        vy1 = std::min<long long>(ay.d0 + ay.n, visible.bottom);
    }
    bool empty() const { return vx0 >= vx1 || vy0 >= vy1; }
};

// Nearest takes one source pixel, And and Or combine the pixels that shrinking would drop, and
// Area averages them by the share each one covers.
enum class Sampling { Nearest, And, Or, Area };

// One source pixel and its share in a destination pixel. The weight matters only to Area sampling;
// the other ways set it to 1.
struct Tap {
    int index;
    double weight;
};

// The source pixels (within [0, limit)) that make destination offset i.
void tapsOf(const Axis& a, long long i, Sampling sampling, int limit, std::vector<Tap>& out)
{
    out.clear();
    // Mirroring is done here alone, by counting the offset from the other end, so the rest works
    // with rising source positions.
    const long long j = a.mirror ? a.n - 1 - i : i;
    // And and Or need more than one pixel only when shrinking. An enlarged axis drops nothing and
    // takes the nearest pixel instead.
    if (sampling == Sampling::Nearest || (sampling != Sampling::Area && a.m <= a.n) || a.m == a.n) {
        // Takes the source pixel under the centre of the destination pixel. With m 10 and n 4, the
        // offsets 0 to 3 give 1, 3, 6 and 8. The product is taken in 128 bits, as it could outgrow
        // 64.
        const long long k
            = a.m == a.n ? j : static_cast<long long>((static_cast<__int128>(2 * j + 1) * a.m) / (2 * a.n));
        const long long s = a.s0 + k;
        // A position outside the source gives no tap, which later leaves the destination pixel as
        // it was.
        if (s >= 0 && s < limit)
            out.push_back({ static_cast<int>(s), 1.0 });
        return;
    }
    // Footprint [lo, hi) in units of 1/n source pixels.
    const __int128 lo = static_cast<__int128>(j) * a.m, hi = static_cast<__int128>(j + 1) * a.m;
    // With m 10 and n 4, offset 0 has the footprint [0, 10). Area rounds the end up and takes
    // pixels 0 to 2, the last one in part. And and Or round it down and take 0 and 1; pixel 2 goes
    // to offset 1, so no source pixel is combined twice.
    long long first = static_cast<long long>(lo / a.n);
    long long last = sampling == Sampling::Area ? static_cast<long long>((hi + a.n - 1) / a.n)
                                                : static_cast<long long>(hi / a.n);
    // Keeps s0 + k within the source. Weights cut off here are missing from the total too, so an
    // average at the edge is taken over the pixels that exist.
    first = std::max(first, -a.s0);
    last = std::min(last, limit - a.s0);
    for (long long k = first; k < last; ++k) {
        double w = 1.0;
        if (sampling == Sampling::Area) {
            const __int128 a0 = std::max<__int128>(lo, static_cast<__int128>(k) * a.n);
            const __int128 a1 = std::min<__int128>(hi, static_cast<__int128>(k + 1) * a.n);
            // The overlap of source pixel k with the footprint. In the example above offset 0 gets
            // the weights 4, 4 and 2, which add up to m.
            w = static_cast<double>(a1 - a0);
        }
        out.push_back({ static_cast<int>(a.s0 + k), w });
    }
}

Sampling samplingOf(int mode)
{
    switch (mode) {
    case HALFTONE:
        return Sampling::Area;
    case BLACKONWHITE:
        return Sampling::And;
    case WHITEONBLACK:
        return Sampling::Or;
    // COLORONCOLOR and unknown modes both end here.
    default:
        return Sampling::Nearest;
    }
}

// The destination offsets [v0, v1) of one axis and the source pixels of each.
struct AxisTaps {
    std::vector<int> start; // taps of offset i: [start[i - v0], start[i - v0 + 1])
    std::vector<Tap> taps;
    // The lowest and highest source index in use. The starting values describe an empty range, so
    // maxIndex - minIndex + 1 is 0 without taps.
    int minIndex = 0, maxIndex = -1;

    // Expects v0 <= v1, both within the axis. The callers make sure of this by leaving early on an
    // empty Mapping.
    AxisTaps(const Axis& a, long long v0, long long v1, Sampling sampling, int limit)
    {
        std::vector<Tap> one;
        start.reserve(static_cast<size_t>(v1 - v0) + 1);
        if (a.m == a.n) {
            // Unstretched: tapsOf's one tap for each offset, worked out
            // here, since every plain copy of the layer comes this way.
            taps.resize(static_cast<size_t>(v1 - v0));
            // Counts the taps really written. Offsets outside the source add none but still get a
            // start entry, so their range is empty.
            size_t n = 0;
            for (long long v = v0; v < v1; ++v) {
                start.push_back(static_cast<int>(n));
                const long long i = v - a.d0;
                const long long s = a.s0 + (a.mirror ? a.n - 1 - i : i);
                if (s >= 0 && s < limit)
                    taps[n++] = { static_cast<int>(s), 1.0 };
            }
            taps.resize(n);
        }
        // The second condition skips the loop for an unstretched axis, whose taps are already
        // there.
        for (long long v = v0; v < v1 && a.m != a.n; ++v) {
            start.push_back(static_cast<int>(taps.size()));
            tapsOf(a, v - a.d0, sampling, limit, one);
            taps.insert(taps.end(), one.begin(), one.end());
        }
        // One closing entry, so that start[i + 1] can be read for the last offset too.
        start.push_back(static_cast<int>(taps.size()));
        if (!taps.empty()) {
            minIndex = maxIndex = taps.front().index;
            // A mirrored axis has falling indices, so the first and last tap cannot be taken as
            // the bounds.
            for (const Tap& t : taps) {
                minIndex = std::min(minIndex, t.index);
                maxIndex = std::max(maxIndex, t.index);
            }
        }
    }
    bool empty() const { return taps.empty(); }
};

// Halftone averages of one destination row in integers: each source row's
// weighted column sums, then those rows weighted, then each channel's
// quotient rounded half up, as lround rounds the general route's. Blue and
// green share one 64-bit word, red and alpha another, each in 32 bits: the
// caller makes sure that 255 times the weights of a pixel stays below 2^32.
class AreaSums {
public:
    // The products of the source extents for which every sum fits.
    static constexpr long long kLargestArea = 0xFFFFFFFFLL / 255;

    // Takes over the column taps once per transfer and must run before average. count is the
    // number of visible columns, so columns.start needs count + 1 entries.
    void prepare(const AxisTaps& columns, size_t count)
    {
        const size_t taps = columns.taps.size();
        index_.resize(taps);
        weight_.resize(taps);
        for (size_t t = 0; t < taps; ++t) {
            // Relative to the first column read, because average reads its rows into a line that
            // begins there.
            index_[t] = columns.taps[t].index - columns.minIndex;
            weight_[t] = static_cast<std::uint32_t>(columns.taps[t].weight);
        }
        start_.assign(columns.start.begin(), columns.start.end());
        // The column weights are the same for each row, so they are added up once and later
        // multiplied by the weight of the rows.
        columnWeight_.assign(count, 0);
        for (size_t c = 0; c < count; ++c)
            for (int t = start_[c]; t < start_[c + 1]; ++t)
                columnWeight_[c] += weight_[static_cast<size_t>(t)];
        blueGreen_.resize(count);
        redAlpha_.resize(count);
    }

    // Makes one destination row from its row taps. line is working space as wide as the columns
    // read, and minIndex is the source column it starts at. Columns without taps keep what values
    // held before.
    void average(const BitmapObject& source, int minIndex, const Tap* rowTaps, const Tap* rowTapsEnd,
        std::vector<std::uint32_t>& line, ColorWord zero, ColorWord one, std::vector<std::uint32_t>& values)
    {
        const size_t count = columnWeight_.size();
        std::fill(blueGreen_.begin(), blueGreen_.end(), 0);
        std::fill(redAlpha_.begin(), redAlpha_.end(), 0);
        std::uint64_t rowWeight = 0;
        for (const Tap* rowTap = rowTaps; rowTap != rowTapsEnd; ++rowTap) {
            source.readColors(rowTap->index, minIndex, static_cast<int>(line.size()), line.data(), zero, one);
            const auto w = static_cast<std::uint64_t>(rowTap->weight);
            rowWeight += w;
            for (size_t c = 0; c < count; ++c) {
                std::uint64_t bg = 0, ra = 0;
                for (int t = start_[c]; t < start_[c + 1]; ++t) {
                    const std::uint64_t v = line[static_cast<size_t>(index_[static_cast<size_t>(t)])];
                    const std::uint64_t cw = weight_[static_cast<size_t>(t)];
                    // Blue stays in the low half and green moves to bit 32, so one multiplication
                    // weights both. The low half cannot carry into the high one while the sums
                    // stay below 2^32.
                    bg += cw * ((v & 0xFF) | ((v & 0xFF00) << 24));
                    ra += cw * (((v >> 16) & 0xFF) | ((v & 0xFF000000) << 8));
                }
                blueGreen_[c] += w * bg;
                redAlpha_[c] += w * ra;
            }
        }
        for (size_t c = 0; c < count; ++c) {
            const std::uint64_t total = rowWeight * columnWeight_[c];
            // No source pixel fell on this column, and dividing by 0 has to be avoided.
            if (total == 0)
                continue;
            const std::uint64_t twice = 2 * total;
            const double inverse = 1.0 / static_cast<double>(twice);
            // (2 sum + total) / (2 total), from a floating estimate that is
            // at most one off.
            const auto rounded = [&](std::uint64_t sum) {
                // Adding total to twice the sum rounds halves up: sum 5 over total 2 is (10 + 2) /
                // 4 = 3.
                const std::uint64_t num = 2 * sum + total;
                auto q = static_cast<std::uint64_t>(static_cast<double>(num) * inverse);
                // The estimate can miss the whole quotient by one either way, so it is checked
                // with integers and corrected.
                if (q * twice > num)
                    --q;
                else if ((q + 1) * twice <= num)
                    ++q;
                return static_cast<std::uint32_t>(q);
            };
            values[c] = rounded(blueGreen_[c] & 0xFFFFFFFF) | rounded(blueGreen_[c] >> 32) << 8
                | rounded(redAlpha_[c] & 0xFFFFFFFF) << 16 | rounded(redAlpha_[c] >> 32) << 24;
        }
    }

private:
    // Column taps as flat arrays: source positions relative to the first column read, their
    // whole-number weights, and where the taps of each column start.
    std::vector<int> index_;
    std::vector<std::uint32_t> weight_;
    std::vector<int> start_;
    std::vector<std::uint64_t> columnWeight_;
    // Channel sums of the row in work, one entry per column, set to zero at the start of each
    // average.
    std::vector<std::uint64_t> blueGreen_, redAlpha_;
};

// A bitmap given directly goes before the device context, as in readFrom. With neither the size is
// 0 by 0.
SIZE sizeOf(const BlitSource& src)
{
    if (src.bitmap)
        return { src.bitmap->width(), src.bitmap->height() };
    return src.dc ? src.dc->size() : SIZE {};
}

// The source's pixels for what a transfer reads, the columns and rows of
// area. A bitmap of the caller stays the caller's.
std::shared_ptr<const BitmapObject> readFrom(const BlitSource& src, const RECT& area)
{
    // Points at the bitmap without owning it, so nothing is freed when the pointer goes. The
    // bitmap must outlive the transfer.
    if (src.bitmap)
        return std::shared_ptr<const BitmapObject>(std::shared_ptr<void>(), src.bitmap);
    return src.dc->source(area);
}

// The indices are inclusive and a RECT is not, hence the + 1. Both axes must have taps.
RECT readArea(const AxisTaps& columns, const AxisTaps& rows)
{
    return { columns.minIndex, rows.minIndex, columns.maxIndex + 1, rows.maxIndex + 1 };
}

// What a transfer of one size without mirroring reads of the source: the
// visible destination moved onto the source, within the source.
RECT identityArea(const Mapping& map, const SIZE& sourceSize)
{
    // The offset from source to destination. With d0 100 and s0 20 it is 80, so visible columns
    // 100 to 149 read source columns 20 to 69, cut at the source's width.
    const long long dx = map.ax.d0 - map.ax.s0, dy = map.ay.d0 - map.ay.s0;
    const long long l = std::max<long long>(map.vx0 - dx, 0),
                    r = std::min<long long>(map.vx1 - dx, sourceSize.cx);
    const long long t = std::max<long long>(map.vy0 - dy, 0),
                    b = std::min<long long>(map.vy1 - dy, sourceSize.cy);
    // An empty result is given as all zeros, so the caller need only compare left and right.
    if (l >= r || t >= b)
        return {};
    return { static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b) };
}

// A copy of the picture when it is read and written at once, so every
// source pixel is read before any is written.
const BitmapObject* apartFrom(
    const BitmapObject* source, const BitmapObject& target, std::shared_ptr<BitmapObject>& snapshot)
{
    // Only the very same object needs a copy.
    if (source != &target)
        return source;
    // The caller's snapshot variable owns the copy and has to live as long as the returned pointer
    // is used. A view is copied into a DIB section, as the copy needs memory of its own. The
    // result is null when no copy could be made.
    snapshot
        = source->copy(source->storage() == BitmapObject::Storage::View ? BitmapObject::Storage::DibSection
                                                                        : source->storage());
    return snapshot.get();
}

// SRCCOPY of one size from 32-bit or 24-bit pixels (area of the source)
// onto 32-bit pixels of a rectangle: each row of 32 bits is one block of
// memory; 24 bits take alpha 0, as the colours the general path reads.
// Within one bitmap the rows go in the order that reads each before it is
// overwritten.
void copyRows(const DcObject& dc, BitmapObject& target, const BitmapObject& source, const Axis& ax,
    const Axis& ay, const RECT& area)
{
    // area is in source coordinates, and adding dx and dy gives the destination.
    const long long dx = ax.d0 - ax.s0, dy = ay.d0 - ay.s0;
    const int x0 = static_cast<int>(area.left + dx);
    const int width = area.right - area.left;
    const int count = area.bottom - area.top;
    // Moving down within one bitmap starts at the bottom row. With dy 2, copying row 0 first would
    // overwrite row 2 before it was read.
    const bool upwards = &source == &target && dy > 0;
    for (int i = 0; i < count; ++i) {
        const int sy = upwards ? area.bottom - 1 - i : area.top + i;
        std::uint8_t* to = target.row(static_cast<int>(sy + dy)) + static_cast<std::size_t>(x0) * 4;
        const std::uint8_t* from = source.row(sy) + static_cast<std::size_t>(area.left) * (source.bpp() / 8);
        if (source.bpp() == 32) {
            // memmove and not memcpy, since the two parts of a row may overlap when the bitmap is
            // its own source.
            std::memmove(to, from, static_cast<std::size_t>(width) * 4);
            continue;
        }
        // Overlap is no matter here, as a 24-bit source cannot be the 32-bit target itself.
        for (int x = 0; x < width; ++x, to += 4, from += 3) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
    }
    // The rectangle is reported once, in destination coordinates, after the rows are written.
    dc.changed({ x0, static_cast<LONG>(area.top + dy), static_cast<LONG>(x0 + width),
        static_cast<LONG>(area.bottom + dy) });
}

// A surface that hands out one given bitmap and shares its ownership. scratchDC uses it to draw
// into a bitmap directly.
struct FixedSurface : DcSurface {
    explicit FixedSurface(std::shared_ptr<BitmapObject> b)
        : bitmap(std::move(b))
    {
    }
    std::shared_ptr<BitmapObject> pixels() override { return bitmap; }
    std::shared_ptr<BitmapObject> bitmap;
};

// Paints the runs of row y where have[] is set.
template <class Paint>
void forEachCovered(const DcObject& dc, const BitmapObject& target, int y, long long vx0, long long vx1,
    const std::vector<char>& have, Paint paint)
{
    // have is indexed from vx0, not from the start of a run. With vx0 10, have 0 1 1 0 1 and one
    // run [10, 15), paint is called for [11, 13) and [14, 15).
    dc.visibleRuns(y, vx0, vx1, target.width(), target.height(), [&](int a, int b) {
        int x = a;
        while (x < b) {
            while (x < b && !have[x - vx0])
                ++x;
            int e = x;
            while (e < b && have[e - vx0])
                ++e;
            // Both are equal when the rest of the run has no source pixels.
            if (x < e)
                paint(x, e);
            x = e;
        }
    });
}

} // namespace

// Wraps the caller's DIB memory as a bitmap without copying it, so bits must outlive the view.
// rows, when not 0, replaces the height of the header, for a band that holds only part of the DIB.
std::shared_ptr<BitmapObject> dibView(
    const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits, long long rows)
{
    if (!bits || header.biCompression != BI_RGB)
        return nullptr;
    auto layout = PixelLayout::make(header.biWidth, rows ? rows : header.biHeight, header.biBitCount, 4);
    if (!layout)
        return nullptr;
    // Taken from the header, because rows is a plain count and says nothing about the row order.
    layout->topDown = header.biHeight < 0;
    // The const is cast away only because BitmapObject takes plain memory. The view serves as a
    // source and must not be drawn into.
    auto view = std::make_shared<BitmapObject>(*layout, const_cast<void*>(bits));
    if (colors) {
        // biClrUsed 0 stands for a full colour table.
        const int count = header.biClrUsed == 0
            ? view->colorCount()
            : std::min<int>(static_cast<int>(header.biClrUsed), view->colorCount());
        std::copy(colors, colors + count, view->colors.begin());
    }
    return view;
}

// The device context shares ownership of the bitmap, so the caller may let go of its own pointer.
std::shared_ptr<DcObject> scratchDC(std::shared_ptr<BitmapObject> target)
{
    return std::make_shared<DcObject>(std::make_shared<FixedSurface>(std::move(target)));
}

// False means the transfer could not be done, such as a missing target or source. A transfer that
// touches no pixel, through an extent of 0 or clipping, counts as done and gives true.
bool stretchBlit(
    const DcObject& dc, const BlitSource& src, BlitRect dst, BlitRect srcRect, DWORD rop, int mode)
{
    auto target = dc.target();
    if (!target)
        return false;
    const std::uint8_t code = raster::ropIndex(rop);
    const bool useSource = raster::usesSource(code);
    if (useSource && !src.bitmap && !src.dc)
        return false;
    if (dst.w == 0 || dst.h == 0 || (useSource && (srcRect.w == 0 || srcRect.h == 0)))
        return true;
    // The caller's source rectangle means nothing here and may have extents of 0. Using dst gives
    // two plain unstretched axes.
    if (!useSource)
        srcRect = dst;
    const Mapping map(dc, *target, dst, srcRect);
    if (map.empty())
        return true;
    const Axis &ax = map.ax, &ay = map.ay;
    const long long vx0 = map.vx0, vx1 = map.vx1, vy0 = map.vy0, vy1 = map.vy1;

    RowPainter painter(dc, *target, code);
    // Set before the first paint, as an operation may combine the brush with source and
    // destination.
    painter.useBrush(dc.brush.object.get());
    if (!useSource) {
        for (long long y = vy0; y < vy1; ++y)
            painter.paintVisible(static_cast<int>(y), vx0, vx1);
        return true;
    }

    // Same size both ways: every mode takes the one covered pixel.
    const bool identity = !ax.mirror && !ay.mirror && ax.m == ax.n && ay.m == ay.n;
    const Sampling sampling = identity ? Sampling::Nearest : samplingOf(mode);
    const SIZE sourceSize = sizeOf(src);
    std::shared_ptr<const BitmapObject> fetched;
    // An unstretched transfer can name its source area without taps, so the pixels are fetched
    // here and the short way below is tried before the tap lists are built.
    if (identity) {
        const RECT area = identityArea(map, sourceSize);
        if (area.left >= area.right)
            return true;
        fetched = readFrom(src, area);
        if (!fetched)
            return false;
        // copyRows does no clipping of its own. The visible bounds equal the visible part only
        // without a clipping region or with a single rectangle, so other regions take the general
        // path.
        if (code == raster::ropIndex(SRCCOPY) && (fetched->bpp() == 32 || fetched->bpp() == 24)
            && target->bpp() == 32 && (!dc.clip || dc.clip->isSingleRect())) {
            copyRows(dc, *target, *fetched, ax, ay, area);
            return true;
        }
    }
    const AxisTaps columns(ax, vx0, vx1, sampling, sourceSize.cx);
    const AxisTaps rows(ay, vy0, vy1, sampling, sourceSize.cy);
    if (columns.empty() || rows.empty())
        return true;
    // A stretched or mirrored transfer fetches here, once the taps tell which part of the source
    // is needed.
    if (!fetched)
        fetched = readFrom(src, readArea(columns, rows));
    if (!fetched)
        return false;
    std::shared_ptr<BitmapObject> snapshot;
    const BitmapObject* source = apartFrom(fetched.get(), *target, snapshot);
    if (!source)
        return false;

    // Between equal formats pixel values are moved without conversion. Averaging needs real
    // colours, as the mean of two table indices would be an unrelated entry.
    const bool raw = source->sameFormatAs(*target) && sampling != Sampling::Area;
    // A colour source written into a monochrome device bitmap gives 1 where it equals the source's
    // background colour and 0 elsewhere. Without a background colour, as for DIB memory,
    // valueOfColor decides.
    const bool monoRule = target->isMonochromeDevice() && src.bkColor && !source->isMonochromeDevice();
    // The top byte is masked off here and in the comparison below, so alpha does not affect the
    // match.
    const ColorWord bkWord = src.bkColor ? toColorWord(*src.bkColor) & 0xFFFFFF : 0;
    // The colours that 0 and 1 of a monochrome source stand for. They come from the destination's
    // context, not from the source's.
    const ColorWord zero = toColorWord(dc.textColor), one = toColorWord(dc.bkColor);

    const size_t count = static_cast<size_t>(vx1 - vx0);
    std::vector<std::uint32_t> line(static_cast<size_t>(columns.maxIndex - columns.minIndex + 1));
    std::vector<std::uint32_t> values(count);
    // Every area weight is a whole number (of 1/n source pixels, or 1 on an
    // unstretched axis) and a pixel's weights add up to at most the product
    // of the source extents: while that stays small the floating sums are
    // these integers exactly, and halves rounded up of their quotient are
    // what lround gives of the floating one, so the sums are taken in
    // integers.
    const bool wholeArea = sampling == Sampling::Area
        && static_cast<__int128>(ax.m) * static_cast<__int128>(ay.m) <= AreaSums::kLargestArea;
    AreaSums area;
    if (wholeArea)
        area.prepare(columns, count);
    // Empty unless the averages are taken in floating point, which makes the clearing in the row
    // loop cost nothing on the other routes.
    std::vector<double> sums(sampling == Sampling::Area && !wholeArea ? count * 4 : 0);
    std::vector<double> weights(sampling == Sampling::Area && !wholeArea ? count : 0);
    std::vector<char> have(count);

    for (long long y = vy0; y < vy1; ++y) {
        const Tap* rowTaps = rows.taps.data() + rows.start[y - vy0];
        const Tap* rowTapsEnd = rows.taps.data() + rows.start[y - vy0 + 1];
        // The row lies outside the source, so the destination row stays as it is.
        if (rowTaps == rowTapsEnd)
            continue;
        if (identity) {
            // The covered columns are one run of the source row.
            const int n = columns.maxIndex - columns.minIndex + 1;
            // Moves past the columns that lie left of the source. With s0 -3, d0 and vx0 0 and
            // minIndex 0, the first source pixel goes to values[3].
            std::uint32_t* into = values.data() + (columns.minIndex - (ax.s0 + (vx0 - ax.d0)));
            if (raw)
                source->readValues(rowTaps->index, columns.minIndex, n, into);
            else
                source->readColors(rowTaps->index, columns.minIndex, n, into, zero, one);
        }
        // The neutral start of each combination: all ones for AND, zeros for OR.
        const std::uint32_t start = sampling == Sampling::And ? 0xFFFFFFFF : 0;
        // An unstretched row was read straight into values above and must not be cleared.
        if (!identity)
            std::fill(values.begin(), values.end(), start);
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(weights.begin(), weights.end(), 0.0);
        if (wholeArea) {
            area.average(*source, columns.minIndex, rowTaps, rowTapsEnd, line, zero, one, values);
            // Empties the range of row taps, so the loop below does not sum the row again.
            rowTapsEnd = rowTaps;
        }
        for (const Tap* rowTap = rowTaps; rowTap != rowTapsEnd && !identity; ++rowTap) {
            const int n = columns.maxIndex - columns.minIndex + 1;
            if (raw)
                source->readValues(rowTap->index, columns.minIndex, n, line.data());
            else
                source->readColors(rowTap->index, columns.minIndex, n, line.data(), zero, one);
            for (size_t c = 0; c < count; ++c) {
                for (int t = columns.start[c]; t < columns.start[c + 1]; ++t) {
                    const std::uint32_t v = line[columns.taps[t].index - columns.minIndex];
                    if (sampling == Sampling::Area) {
                        // The area a source pixel covers is the product of its shares on the two
                        // axes.
                        const double w = rowTap->weight * columns.taps[t].weight;
                        for (int ch = 0; ch < 4; ++ch)
                            sums[c * 4 + ch] += w * ((v >> (8 * ch)) & 0xFF);
                        weights[c] += w;
                    } else if (sampling == Sampling::And) {
                        values[c] &= v;
                    } else if (sampling == Sampling::Or) {
                        values[c] |= v;
                    } else {
                        // Nearest has at most one tap on each axis, so nothing is overwritten
                        // twice.
                        values[c] = v;
                    }
                }
            }
        }
        for (size_t c = 0; c < count; ++c) {
            // A column without taps has no source pixel. forEachCovered leaves it out, and the
            // destination shows through unchanged.
            have[c] = columns.start[c + 1] > columns.start[c];
            if (!have[c])
                continue;
            std::uint32_t v = values[c];
            if (sampling == Sampling::Area && !wholeArea) {
                v = 0;
                // The weights cannot be 0 here, since both the row and this column have taps. Each
                // channel is rounded and put back in its byte.
                for (int ch = 0; ch < 4; ++ch)
                    v |= static_cast<std::uint32_t>(std::lround(sums[c * 4 + ch] / weights[c])) << (8 * ch);
            }
            // From here on values holds pixel values in the target's own format, which the painter
            // expects.
            if (!raw)
                v = monoRule ? ((v & 0xFFFFFF) == bkWord ? 1u : 0u) : target->valueOfColor(v);
            values[c] = v;
        }
        forEachCovered(dc, *target, static_cast<int>(y), vx0, vx1, have,
            [&](int a, int b) { painter.paint(static_cast<int>(y), a, b, values.data() + (a - vx0)); });
    }
    return true;
}

// Blends by the constant alpha, or with AC_SRC_ALPHA by each pixel's alpha times the constant.
// rowPath false sends 32-bit targets through the general read and write as well, with the same
// mixing rule.
bool alphaBlend(const DcObject& dc, const BlitSource& src, BlitRect dst, BlitRect srcRect,
    BLENDFUNCTION blend, bool rowPath)
{
    auto target = dc.target();
    if (!target || blend.BlendOp != AC_SRC_OVER || blend.AlphaFormat > AC_SRC_ALPHA)
        return false;
    const SIZE sourceSize = sizeOf(src);
    // A source rectangle that reaches outside the source fails as a whole instead of being
    // clipped. It also means that each visible column and row below has exactly one tap.
    if (dst.w < 0 || dst.h < 0 || srcRect.w < 0 || srcRect.h < 0 || srcRect.x < 0 || srcRect.y < 0
        || srcRect.x + srcRect.w > sourceSize.cx || srcRect.y + srcRect.h > sourceSize.cy)
        return false;
    if (dst.w == 0 || dst.h == 0 || srcRect.w == 0 || srcRect.h == 0)
        return true;
    const Mapping map(dc, *target, dst, srcRect);
    if (map.empty())
        return true;
    const Axis &ax = map.ax, &ay = map.ay;
    const long long vx0 = map.vx0, vx1 = map.vx1, vy0 = map.vy0, vy1 = map.vy1;

    const AxisTaps columns(ax, vx0, vx1, Sampling::Nearest, sourceSize.cx);
    const AxisTaps rows(ay, vy0, vy1, Sampling::Nearest, sourceSize.cy);
    if (columns.empty() || rows.empty())
        return true;
    const auto fetched = readFrom(src, readArea(columns, rows));
    const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
    // Only 32-bit pixels carry an alpha byte. This can be checked only after fetching, when the
    // real format is known.
    if (!fetched || (perPixel && fetched->bpp() != 32))
        return false;
    std::shared_ptr<BitmapObject> snapshot;
    const BitmapObject* source = apartFrom(fetched.get(), *target, snapshot);
    if (!source)
        return false;
    const int n = columns.maxIndex - columns.minIndex + 1;
    std::vector<ColorWord> line(static_cast<size_t>(n));
    std::vector<ColorWord> dest;
    std::vector<std::uint32_t> out;
    const int sca = blend.SourceConstantAlpha;
    // a * b / 255 rounded to the nearest: 255 and 255 give 255, 128 and 128 give 64.
    const auto scaled = [](int a, int b) { return (a * b + 127) / 255; };
    // An icon's pixels are mostly opaque or empty, which the rule gives as
    // the source and the destination.
    const bool wholeOrNone = perPixel && sca == 255;
    const auto mixed = [&](ColorWord s, ColorWord d) {
        // With alpha 255 the destination's share is 0, and a source of 0 adds nothing at alpha 0,
        // so both results are exact and the arithmetic can be skipped.
        if (wholeOrNone && (s >> 24 == 255 || s == 0))
            return s == 0 ? d : s;
        ColorWord r = 0;
        const int alpha = perPixel ? scaled(static_cast<int>(s >> 24), sca) : 0;
        for (int ch = 0; ch < 4; ++ch) {
            const int sc = (s >> (8 * ch)) & 0xFF, dcv = (d >> (8 * ch)) & 0xFF;
            // The source channels count as already multiplied by their alpha. Source 64 with alpha
            // 128 over 200, at constant 255, gives 64 + 200 * 127 / 255 = 164. The limit of 255
            // catches colours larger than their alpha allows. Without pixel alpha, source 100 over
            // 200 at constant 64 gives 175.
            const int v = perPixel ? std::min(255, scaled(sc, sca) + scaled(dcv, 255 - alpha))
                                   : (sc * sca + dcv * (255 - sca) + 127) / 255;
            r |= static_cast<ColorWord>(v) << (8 * ch);
        }
        return r;
    };
    // 32-bit pixels are their colours: blended where they lie.
    const bool inPlace = rowPath && target->bpp() == 32;
    // Grows to the bounds of what was written, and stays empty when nothing is.
    RECT touched {};

    for (long long y = vy0; y < vy1; ++y) {
        if (rows.start[y - vy0] == rows.start[y - vy0 + 1])
            continue;
        // Nearest sampling gives one tap per row, so the first is the whole list.
        source->readColors(rows.taps[rows.start[y - vy0]].index, columns.minIndex, n, line.data());
        const int row = static_cast<int>(y);
        dc.visibleRuns(row, vx0, vx1, target->width(), target->height(), [&](int a, int b) {
            const int len = b - a;
            // The start entries of this run's columns, so that sourceAt can count from the left
            // end of the run.
            const int* tap = &columns.start[static_cast<std::size_t>(a - vx0)];
            const auto sourceAt = [&](int i) {
                return line[columns.taps[static_cast<std::size_t>(tap[i])].index - columns.minIndex];
            };
            if (inPlace) {
                std::uint8_t* at = target->row(row) + static_cast<std::size_t>(a) * 4;
                for (int i = 0; i < len; ++i, at += 4) {
                    const ColorWord s = sourceAt(i);
                    // An empty pixel leaves the destination as it is, so reading and writing it
                    // back is spared.
                    if (wholeOrNone && s == 0)
                        continue;
                    ColorWord d;
                    // Copied bytewise, as the row is byte memory and not an array of ColorWord.
                    std::memcpy(&d, at, 4);
                    d = mixed(s, d);
                    std::memcpy(at, &d, 4);
                }
            } else {
                // Other formats are read as colours, mixed, and turned back into the target's
                // values before a whole run is written.
                dest.resize(len);
                out.resize(len);
                target->readColors(row, a, len, dest.data());
                for (int i = 0; i < len; ++i)
                    out[i] = target->valueOfColor(mixed(sourceAt(i), dest[i]));
                target->writeValues(row, a, len, out.data());
            }
            // Rows come in rising order, so the top stays that of the first run and the bottom
            // moves to the current row. Left and right widen as needed.
            touched = touched.left < touched.right ? RECT { std::min<LONG>(touched.left, a), touched.top,
                std::max<LONG>(touched.right, b), row + 1 }
                                                   : RECT { a, row, b, row + 1 };
        });
    }
    // Reported once, after the last row, instead of for each run.
    dc.changed(touched);
    return true;
}

} // namespace platform::gdi
