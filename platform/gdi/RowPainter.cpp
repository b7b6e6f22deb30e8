/*
 * Combines brush, source and destination pixels one row at a time under a raster operation code
 * and writes the result into a bitmap. A caller picks the paint with useBrush or useColor, then
 * calls paint for spans it has already clipped, or paintVisible to have the device context cut the
 * span into visible runs first. The painted area gathers in touched_ and is reported when the
 * painter is destroyed.
 */
#include "platform/gdi/internal/RowPainter.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/internal/SolidLine.h"

#include <algorithm>

namespace platform::gdi {

RowPainter::RowPainter(const DcObject& dc, BitmapObject& target, std::uint8_t code)
    : dc_(dc)
    , target_(target)
    , code_(code)
{
}

RowPainter::~RowPainter()
{
    // Reported once for the painter's whole life, so dc_ must outlive it.
    dc_.changed(touched_);
}

void RowPainter::useBrush(const BrushObject* brush)
{
    brush_ = nullptr;
    // A missing or null brush stops painting only when the operation reads a pattern; DSTINVERT,
    // for one, still runs without a brush.
    paintsNothing_ = raster::usesPattern(code_) && (!brush || brush->isNull());
    if (paintsNothing_ || !brush)
        return;
    if (brush->isSolid())
        solid_ = target_.valueOfColor(toColorWord(brush->log.lbColor));
    else
        brush_ = brush;
}

void RowPainter::useColor(COLORREF color)
{
    brush_ = nullptr;
    paintsNothing_ = false;
    solid_ = target_.valueOfColor(toColorWord(color));
}

void RowPainter::paint(int y, int x0, int x1, const std::uint32_t* source)
{
    const int n = x1 - x0;
    if (n <= 0 || paintsNothing_)
        return;
    // A plain copy of one colour at four bytes a pixel needs no reading or mixing, so it is stored
    // directly.
    if (target_.bpp() == 32 && !brush_ && code_ == raster::ropIndex(PATCOPY)) {
        storeRun(target_.row(y) + static_cast<std::size_t>(x0) * 4, n, solid_);
        touch({ x0, y, x1, y + 1 });
        return;
    }
    const bool needPattern = raster::usesPattern(code_);
    // The destination is read only when the operation or a gappy pattern
    // needs it.
    const bool needDest = raster::usesDest(code_) || (needPattern && brush_);
    result_.resize(n);
    if (needDest) {
        dest_.resize(n);
        target_.readValues(y, x0, n, dest_.data());
        std::copy(dest_.begin(), dest_.end(), result_.begin());
    }
    const std::uint32_t* pattern = nullptr;
    bool partial = false;
    if (needPattern) {
        pattern_.resize(n);
        if (brush_) {
            colors_.resize(n);
            covered_.resize(n);
            brush_->colorsAt(y, x0, n, dc_.brushPaint(), colors_.data(), covered_.data());
            for (int i = 0; i < n; ++i) {
                pattern_[i] = target_.valueOfColor(colors_[i]);
                partial = partial || !covered_[i];
            }
        } else {
            std::fill(pattern_.begin(), pattern_.end(), solid_);
        }
        pattern = pattern_.data();
    }
    raster::applyRun(code_, pattern, source, result_.data(), n, target_.valueMask());
    // applyRun has also changed the pixels the brush leaves open, so they get their old values
    // back. dest_ is filled here, because partial is set only with a brush pattern, which forces
    // needDest.
    if (partial)
        for (int i = 0; i < n; ++i)
            if (!covered_[i])
                result_[i] = dest_[i];
    target_.writeValues(y, x0, n, result_.data());
    touch({ x0, y, x1, y + 1 });
}

std::optional<std::uint32_t> RowPainter::storedValue() const
{
    // A value exists only when the result is the same for every pixel whatever lies beneath.
    if (paintsNothing_ || brush_ || code_ != raster::ropIndex(PATCOPY))
        return std::nullopt;
    return solid_ & target_.valueMask();
}

void RowPainter::touch(const RECT& area)
{
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    // An empty touched_ is replaced, not merged, or its zero corner would stretch the union to the
    // origin.
    if (touched_.left >= touched_.right)
        touched_ = area;
    else
        touched_ = { std::min(touched_.left, area.left), std::min(touched_.top, area.top),
            std::max(touched_.right, area.right), std::max(touched_.bottom, area.bottom) };
}

void RowPainter::paintVisible(int y, long long x0, long long x1)
{
    dc_.visibleRuns(y, x0, x1, target_.width(), target_.height(), [&](int a, int b) { paint(y, a, b); });
}

} // namespace platform::gdi
