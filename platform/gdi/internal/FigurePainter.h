#pragma once

#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/RowPainter.h"

#include <functional>
#include <optional>

namespace platform::gdi {

class Region;

// Draws figures on a device context the way GDI does: outlines with the
// selected pen, insides with the selected brush, both through the binary
// raster operation, everything clipped to what the device context shows.
// Only the visible rows and columns are ever visited.
class FigurePainter {
public:
    explicit FigurePainter(const DcObject& dc);

    bool ready() const { return target_ != nullptr; }

    // A rectangle, rounded rectangle or ellipse in the box [l, r) x [t, b).
    // A one-pixel pen draws the outermost pixels of the figure; a wider pen is
    // centred on them (PS_INSIDEFRAME keeps it inside). With the null pen the
    // figure loses its right column and bottom row, as in GDI.
    // keep, when given, picks the outline pixels to draw (an arc); the inside
    // is then not filled.
    void convex(long long l, long long t, long long r, long long b, long long cornerWidth,
        long long cornerHeight, bool fill = true, const std::function<bool(long long, long long)>& keep = {});
    // A polygon's inside by the fill mode, then its closed outline.
    void polygon(const POINT* points, int count, bool fill, bool close);
    // One line without its end pixel, in the pen.
    void line(long long x0, long long y0, long long x1, long long y1);
    // Every pixel of a region with a brush and a ternary operation.
    void region(const Region& region, const BrushObject* brush, std::uint8_t code);

private:
    void penRun(
        long long y, long long x0, long long x1, const std::function<bool(long long, long long)>& keep);

    const DcObject& dc_;
    std::shared_ptr<BitmapObject> target_;
    RECT visible_ {};
    std::optional<RowPainter> brush_;
    std::optional<RowPainter> pen_;
    bool nullPen_ = true;
    int penWidth_ = 1;
    bool insideFrame_ = false;
};

} // namespace platform::gdi
