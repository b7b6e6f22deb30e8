#pragma once

#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/BrushObject.h"
#include "platform/gdi/internal/PenObject.h"

#include <functional>
#include <memory>

namespace platform::gdi {

class FontObject;
class Region;

// Pixels a device context draws on when no bitmap is selected into it: a
// window's persistent image, or a copy of the screen that the desktop layer
// keeps. pixels() may be called for every operation that writes; changed()
// follows every operation that wrote, with the rectangle it may have touched.
// An operation that only reads asks pixelsToRead() instead, for the part it
// reads.
class DcSurface {
public:
    virtual ~DcSurface() = default;
    virtual std::shared_ptr<BitmapObject> pixels() = 0;
    // The size of the surface in pixels. A surface that fetches its pixels
    // gives it without fetching them; the default asks pixels().
    virtual SIZE size()
    {
        auto p = pixels();
        return p ? SIZE { p->width(), p->height() } : SIZE {};
    }
    // The pixels for an operation that only reads within the area (surface
    // coordinates, never empty, already clipped to size()): a surface that
    // fetches its pixels, as a screen does, fetches only that part. The
    // bitmap is addressed as the whole surface; outside the area its pixels
    // may be stale.
    virtual std::shared_ptr<BitmapObject> pixelsToRead(const RECT& area)
    {
        (void)area;
        return pixels();
    }
    virtual void changed(const RECT& area) { (void)area; }
};

template <class T> struct Selected {
    HGDIOBJ handle = 0;
    std::shared_ptr<T> object;
};

class DcObject : public GdiObject {
public:
    // A memory device context holding the stock 1 x 1 monochrome bitmap.
    DcObject();
    // A device context on a surface; SelectObject of a bitmap fails on it.
    explicit DcObject(std::shared_ptr<DcSurface> surface);
    ~DcObject() override;

    bool isMemoryDC() const { return !surface_; }

    // The pixels drawn on: the selected bitmap or the surface's.
    std::shared_ptr<BitmapObject> target() const;
    void changed(const RECT& area) const;
    // The size of target() and source(), without fetching a surface's pixels.
    SIZE size() const;
    // The pixels for reading within area, which lies inside size() and is
    // not empty: a surface fetches only that part. None when the pixels the
    // surface gives do not cover the area.
    std::shared_ptr<BitmapObject> source(const RECT& area) const;

    Selected<BitmapObject> bitmap;
    Selected<PenObject> pen;
    Selected<BrushObject> brush;
    Selected<FontObject> font;
    // The clipping region in device coordinates; none clips to the bitmap.
    std::shared_ptr<Region> clip;

    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    UINT textAlign = 0;
    POINT position;
    POINT brushOrigin;
    // The bounding rectangle that changed() gathers while enabled
    // (SetBoundsRect); empty when left == right.
    bool boundsEnabled = false;
    mutable RECT bounds {};
    void addBounds(const RECT& area) const;

    BrushPaint brushPaint() const { return { textColor, bkColor, bkMode == OPAQUE, brushOrigin }; }

    // Calls f(x0, x1) for the visible runs of row y within [x0, x1) of a
    // target of the given size: inside the bitmap and the clipping region.
    void visibleRuns(int y, long long x0, long long x1, int width, int height,
        const std::function<void(int, int)>& f) const;
    // The rectangle that visibleRuns can reach, clipped to the target.
    RECT visibleBounds(int width, int height) const;

private:
    std::shared_ptr<DcSurface> surface_;
};

} // namespace platform::gdi
