/*
 * Puts region handles on top of the Region class. The creators build a Region and register it in
 * the handle table; the ones for curved and polygonal shapes first collect runs row by row, with
 * the extent limited before the row list is allocated. The editing calls look up the stored
 * object, change it in place and return its complexity. The painting calls share withDcAndRegion,
 * which resolves both handles before it sets up a painter.
 */
#include "platform/gdi/Regions.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/internal/FigurePainter.h"
#include "platform/gdi/internal/HandleTable.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::gdi {

namespace {

HRGN addRegion(Region region)
{
    return HandleTable::instance().add(std::make_shared<RegionObject>(std::move(region)));
}

int toInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool tooLarge(long long extent)
{
    return extent > kMaxRegionExtent;
}

// GDI's rounded and elliptic regions hold the pixels that the figure fills
// with the null pen: one column and one row short of the pen-drawn figure.
HRGN roundRegion(long long l, long long t, long long r, long long b, long long w, long long h)
{
    // The corners must be in order before one is subtracted from r and b, or the figure would lose
    // its column and row on the wrong side.
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const RoundRectShape shape(l, t, r - 1, b - 1, w, h);
    // Has to come before the allocation below, which takes one list for each row of the figure.
    if (tooLarge(shape.bottom() - shape.top()) || tooLarge(shape.right() - shape.left()))
        return 0;
    std::vector<std::vector<int>> rows(static_cast<size_t>(shape.bottom() - shape.top()));
    for (long long y = shape.top(); y < shape.bottom(); ++y) {
        const RowSpan s = shape.row(y);
        if (!s.empty())
            rows[static_cast<size_t>(y - shape.top())] = { toInt(s.left), toInt(s.right) };
    }
    return addRegion(Region::fromRows(toInt(shape.top()), rows));
}

// True means that both handles were found, not that any pixel changed. The callback receives the
// stored region by reference, not a copy.
template <class Use> bool withDcAndRegion(HDC hdc, HRGN region, Use use)
{
    auto dc = lookup<DcObject>(hdc);
    auto object = lookup<RegionObject>(region);
    if (!dc || !object)
        return false;
    FigurePainter painter(*dc);
    use(*dc, painter, object->region);
    return true;
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    return addRegion(Region::rect(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    // An ellipse is a rounded rectangle whose corner ellipse is as large as its box. Widening to
    // long long before the subtraction keeps far-apart corners from overflowing.
    return roundRegion(left, top, right, bottom, std::abs(static_cast<long long>(right) - left),
        std::abs(static_cast<long long>(bottom) - top));
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height)
{
    return roundRegion(left, top, right, bottom, width, height);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (!points || count < 1 || (fillMode != ALTERNATE && fillMode != WINDING))
        return 0;
    long long top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
    for (int i = 1; i < count; ++i) {
        top = std::min<long long>(top, points[i].y);
        bottom = std::max<long long>(bottom, points[i].y);
        left = std::min<long long>(left, points[i].x);
        right = std::max<long long>(right, points[i].x);
    }
    if (tooLarge(bottom - top) || tooLarge(right - left))
        return 0;
    // A polygon without height gets no rows and still yields a valid handle, to an empty region.
    std::vector<std::vector<int>> rows(static_cast<size_t>(bottom - top));
    scanPolygon(points, count, fillMode, top, bottom, [&](long long y, const std::vector<long long>& runs) {
        // Relies on scanPolygon reporting only rows from top up to but not including bottom; any
        // other row would index outside the list.
        auto& row = rows[static_cast<size_t>(y - top)];
        for (long long x : runs)
            row.push_back(toInt(x));
    });
    return addRegion(Region::fromRows(toInt(top), rows));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    auto target = lookup<RegionObject>(dest);
    auto a = lookup<RegionObject>(src1);
    if (!target || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Handled before src2 is looked up, so a copy works whatever that handle is.
    if (mode == RGN_COPY) {
        target->region = a->region;
        return complexityOf(target->region);
    }
    auto b = lookup<RegionObject>(src2);
    if (!b)
        return ERROR;
    static constexpr Region::Op ops[]
        = { Region::Op::And, Region::Op::Or, Region::Op::Xor, Region::Op::Diff };
    // The mode constants are consecutive, so RGN_AND selects index 0 and RGN_DIFF index 3. The
    // result is built in full before it is assigned, which lets dest also be one of the sources.
    target->region = Region::combine(a->region, b->region, ops[mode - RGN_AND]);
    return complexityOf(target->region);
}

bool PtInRegion(HRGN region, int x, int y)
{
    auto object = lookup<RegionObject>(region);
    return object && object->region.contains(x, y);
}

int GetRgnBox(HRGN region, RECT* box)
{
    auto object = lookup<RegionObject>(region);
    if (!object || !box)
        return ERROR;
    *box = object->region.bounds();
    return complexityOf(object->region);
}

int OffsetRgn(HRGN region, int dx, int dy)
{
    auto object = lookup<RegionObject>(region);
    // A move that would leave the 32-bit range fails here with the region unchanged.
    if (!object || !object->region.offset(dx, dy))
        return ERROR;
    return complexityOf(object->region);
}

// Called without a buffer it returns the size needed: 32 bytes of header plus 16 per rectangle, so
// 80 for three. A buffer that is too small gets nothing written. On success the caller's count
// comes back, which may exceed the bytes written.
DWORD GetRegionData(HRGN region, DWORD count, void* data)
{
    struct Header {
        DWORD dwSize, iType, nCount, nRgnSize;
        RECT rcBound;
    };
    static_assert(sizeof(Header) == 32 && sizeof(RECT) == 16);
    auto object = lookup<RegionObject>(region);
    if (!object)
        return 0;
    const std::vector<RECT> rects = object->region.rects();
    const DWORD needed = static_cast<DWORD>(sizeof(Header) + rects.size() * sizeof(RECT));
    if (!data)
        return needed;
    if (count < needed)
        return 0;
    const Header header { 32, 1, static_cast<DWORD>(rects.size()),
        static_cast<DWORD>(rects.size() * sizeof(RECT)), object->region.bounds() };
    auto* out = static_cast<std::uint8_t*>(data);
    std::memcpy(out, &header, sizeof header);
    if (!rects.empty())
        std::memcpy(out + sizeof header, rects.data(), rects.size() * sizeof(RECT));
    return count;
}

HRGN ExtCreateRegion(const void* xform, DWORD count, const void* data)
{
    static_assert(sizeof(RGNDATAHEADER) == 32);
    // Transforms are not supported, so a non-null xform fails. The size test also keeps count -
    // sizeof header below from wrapping.
    if (xform || !data || count < sizeof(RGNDATAHEADER))
        return 0;
    RGNDATAHEADER header;
    // Copying the header out means that data needs no particular alignment.
    std::memcpy(&header, data, sizeof header);
    // The product is taken in 64 bits: a count of 0x10000000 times 16 would be 0 in 32 bits and
    // slip past the comparison.
    if (header.dwSize != sizeof header || header.iType != RDH_RECTANGLES
        || uint64_t(header.nCount) * sizeof(RECT) > count - sizeof header)
        return 0;
    std::vector<RECT> rects(header.nCount);
    if (!rects.empty())
        std::memcpy(
            rects.data(), static_cast<const uint8_t*>(data) + sizeof header, rects.size() * sizeof(RECT));
    // Row by row when the rectangles are short (as regions of pixel runs
    // are); otherwise one union at a time.
    long long top = LLONG_MAX, bottom = LLONG_MIN, rowWork = 0;
    for (RECT& r : rects) {
        if (r.left > r.right)
            std::swap(r.left, r.right);
        if (r.top > r.bottom)
            std::swap(r.top, r.bottom);
        // Empty rectangles add nothing to the extent but stay in the list, so the row loop further
        // down has to skip them again.
        if (r.left == r.right || r.top == r.bottom)
            continue;
        top = std::min<long long>(top, r.top);
        bottom = std::max<long long>(bottom, r.bottom);
        rowWork += static_cast<long long>(r.bottom) - r.top;
    }
    // The starting values are still in place when no rectangle had any area; the result is then an
    // empty region, not a failure.
    if (top > bottom)
        return addRegion({});
    // The row method costs one list per row of the extent and one entry per row of each rectangle,
    // so both amounts are limited.
    if (tooLarge(bottom - top) || rowWork > 4 * kMaxRegionExtent) {
        Region all;
        for (const RECT& r : rects)
            all = Region::combine(all, Region::rect(r.left, r.top, r.right, r.bottom), Region::Op::Or);
        return addRegion(std::move(all));
    }
    std::vector<std::vector<std::pair<int, int>>> runs(static_cast<size_t>(bottom - top));
    for (const RECT& r : rects) {
        if (r.left == r.right || r.top == r.bottom)
            continue;
        for (long long y = r.top; y < r.bottom; ++y)
            runs[static_cast<size_t>(y - top)].push_back({ r.left, r.right });
    }
    std::vector<std::vector<int>> rows(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        auto& row = runs[i];
        // Sorted by left edge, each run need only be compared with the last one written. The runs
        // {0, 5}, {3, 8} and {8, 9} become {0, 9}; touching runs are joined as well, since Region
        // expects its runs to be disjoint.
        std::sort(row.begin(), row.end());
        for (const auto& [x0, x1] : row) {
            if (!rows[i].empty() && x0 <= rows[i].back())
                rows[i].back() = std::max(rows[i].back(), x1);
            else {
                rows[i].push_back(x0);
                rows[i].push_back(x1);
            }
        }
    }
    return addRegion(Region::fromRows(toInt(top), rows));
}

// The brush is looked up first and its shared pointer held until painting ends, so the raw pointer
// given to the painter stays valid.
bool FillRgn(HDC hdc, HRGN region, HBRUSH brush)
{
    auto object = lookup<BrushObject>(brush);
    if (!object)
        return false;
    return withDcAndRegion(hdc, region, [&](const DcObject&, FigurePainter& painter, const Region& r) {
        painter.region(r, object.get(), raster::ropIndex(PATCOPY));
    });
}

bool FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height)
{
    auto object = lookup<BrushObject>(brush);
    if (!object || width < 0 || height < 0)
        return false;
    return withDcAndRegion(hdc, region, [&](const DcObject&, FigurePainter& painter, const Region& r) {
        // The frame is the region minus its eroded interior: a 10 by 10 square with width and
        // height 1 loses 64 inner pixels and keeps 36. Zero for both erodes nothing and so leaves
        // an empty frame.
        painter.region(Region::combine(r, r.eroded(width, height), Region::Op::Diff), object.get(),
            raster::ropIndex(PATCOPY));
    });
}

bool PaintRgn(HDC hdc, HRGN region)
{
    return withDcAndRegion(hdc, region, [](const DcObject& dc, FigurePainter& painter, const Region& r) {
        // Uses the brush selected in the device context and its binary raster operation, widened
        // to a ternary code, where FillRgn takes a given brush and always copies.
        painter.region(r, dc.brush.object.get(), raster::rop2Code(dc.rop2));
    });
}

bool InvertRgn(HDC hdc, HRGN region)
{
    return withDcAndRegion(hdc, region, [](const DcObject&, FigurePainter& painter, const Region& r) {
        // Inverting depends on the destination alone, so no brush is passed.
        painter.region(r, nullptr, raster::ropIndex(DSTINVERT));
    });
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return ERROR;
    // A zero handle removes the clip altogether, unlike an empty region, which is stored as a clip
    // with no pixels.
    if (region == 0) {
        dc->clip.reset();
        return SIMPLEREGION;
    }
    auto object = lookup<RegionObject>(region);
    if (!object)
        return ERROR;
    // The clip is a fresh copy, so later changes to the region behind the handle do not reach the
    // device context.
    dc->clip = std::make_shared<Region>(object->region);
    return complexityOf(object->region);
}

} // namespace platform::gdi
