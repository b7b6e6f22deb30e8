/*
 * Keeps a device context's selected objects, drawing destination, clip and record of touched
 * areas. Pixels come either from a DcSurface or from the selected bitmap, and target(), size() and
 * source() each make that choice. Selected objects carry a count that is raised on selection and
 * lowered on release, which lets SelectObject refuse a bitmap already in use.
 */
#include "platform/gdi/internal/DcObject.h"

#include "platform/gdi/Region.h"
#include "platform/gdi/internal/FontObject.h"
#include "platform/gdi/internal/StockObjects.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// The slot must not hold a counted object yet, since its count would not be lowered; the
// constructor calls this on fresh slots.
template <class T> void take(Selected<T>& slot, Selected<T> value)
{
    slot = std::move(value);
    if (slot.object)
        ++slot.object->selectedCount;
}

template <class T> void release(Selected<T>& slot)
{
    if (slot.object)
        --slot.object->selectedCount;
    slot = {};
}

} // namespace

DcObject::DcObject(std::shared_ptr<DcSurface> surface)
    : GdiObject(ObjectKind::DC)
    , surface_(std::move(surface))
{
    // With a surface the bitmap slot stays empty, as the pixels come from the surface.
    if (!surface_)
        take(bitmap, stockBitmap());
    take(pen, stockSelected<PenObject>(BLACK_PEN));
    take(brush, stockSelected<BrushObject>(WHITE_BRUSH));
    take(font, stockSelected<FontObject>(SYSTEM_FONT));
}

DcObject::DcObject()
    : DcObject(nullptr)
{
}

DcObject::~DcObject()
{
    // Without these releases the objects would still count as selected, and a bitmap could not be
    // selected into another context.
    release(bitmap);
    release(pen);
    release(brush);
    release(font);
}

std::shared_ptr<BitmapObject> DcObject::target() const
{
    return surface_ ? surface_->pixels() : bitmap.object;
}

SIZE DcObject::size() const
{
    if (surface_)
        return surface_->size();
    return bitmap.object ? SIZE { bitmap.object->width(), bitmap.object->height() } : SIZE {};
}

std::shared_ptr<BitmapObject> DcObject::source(const RECT& area) const
{
    auto pixels = surface_ ? surface_->pixelsToRead(area) : bitmap.object;
    // A surface may have changed its size since size() was asked.
    if (!pixels || area.left < 0 || area.top < 0 || area.right > pixels->width()
        || area.bottom > pixels->height())
        return nullptr;
    return pixels;
}

void DcObject::addBounds(const RECT& area) const
{
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    // Empty bounds are replaced, not merged: joining {0,0,0,0} with {10,10,20,20} would wrongly
    // stretch the result to {0,0,20,20}.
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom)
        bounds = area;
    else
        bounds = { std::min(bounds.left, area.left), std::min(bounds.top, area.top),
            std::max(bounds.right, area.right), std::max(bounds.bottom, area.bottom) };
}

void DcObject::changed(const RECT& area) const
{
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    // Bounds are collected only while enabled, but a surface is told of each non-empty change.
    if (boundsEnabled)
        addBounds(area);
    if (surface_)
        surface_->changed(area);
}

void DcObject::visibleRuns(
    int y, long long x0, long long x1, int width, int height, const std::function<void(int, int)>& f) const
{
    if (y < 0 || y >= height)
        return;
    // Clamping happens in 64 bits, so the later casts to int cannot lose anything.
    const long long lo = std::max<long long>(x0, 0), hi = std::min<long long>(x1, width);
    if (lo >= hi)
        return;
    if (!clip) {
        f(static_cast<int>(lo), static_cast<int>(hi));
        return;
    }
    const std::vector<int>* runs = clip->runsAt(y);
    if (!runs)
        return;
    // Runs are start and end pairs with the end excluded: {2,5,8,12} cut to 4..10 calls f(4,5) and
    // f(8,10).
    for (size_t i = 0; i + 1 < runs->size(); i += 2) {
        const long long a = std::max<long long>(lo, (*runs)[i]), b = std::min<long long>(hi, (*runs)[i + 1]);
        if (a < b)
            f(static_cast<int>(a), static_cast<int>(b));
    }
}

RECT DcObject::visibleBounds(int width, int height) const
{
    RECT r { 0, 0, width, height };
    if (clip) {
        const RECT c = clip->bounds();
        r = { std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
            std::min(r.bottom, c.bottom) };
    }
    // A clip wholly outside the bitmap leaves an inverted rectangle, such as left 100 and right
    // 50; it becomes all zeros.
    if (r.left >= r.right || r.top >= r.bottom)
        return {};
    return r;
}

} // namespace platform::gdi
