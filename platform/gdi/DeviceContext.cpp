/*
 * Implements the handle-based calls that create, delete and configure device contexts. Each call
 * on an existing context looks its handle up first and returns a failure value if that does not
 * succeed. Simple attributes go through setField and getField, while selected objects go through
 * swapSelected, which keeps the selection counts in step with the slots. Bounds calls work on the
 * same rectangle that drawing extends through DcObject.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/FontObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdi/internal/RegionObject.h"
#include "platform/gdi/internal/StockObjects.h"

namespace platform::gdi {

namespace {

// The object must not be null. Selecting the one already in the slot lowers and raises the same
// count, leaving it unchanged.
template <class T> HGDIOBJ swapSelected(Selected<T>& slot, HGDIOBJ handle, std::shared_ptr<T> object)
{
    const HGDIOBJ previous = slot.handle;
    if (slot.object)
        --slot.object->selectedCount;
    slot = { handle, std::move(object) };
    ++slot.object->selectedCount;
    return previous;
}

// When the context is missing or the value invalid, nothing is stored and failure is returned;
// otherwise the caller gets the previous value, which it can use to restore the state.
template <class Value> Value setField(HDC hdc, Value DcObject::*field, Value value, bool valid, Value failure)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !valid)
        return failure;
    const Value previous = (*dc).*field;
    (*dc).*field = value;
    return previous;
}

template <class Value> Value getField(HDC hdc, Value DcObject::*field, Value failure)
{
    auto dc = lookup<DcObject>(hdc);
    return dc ? (*dc).*field : failure;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    // The given context is only checked, not copied from: 0 is accepted, and the new context
    // starts with the stock objects.
    if (hdc != 0 && !lookup<DcObject>(hdc))
        return 0;
    return HandleTable::instance().add(std::make_shared<DcObject>());
}

HDC CreateSurfaceDC(std::shared_ptr<DcSurface> surface)
{
    if (!surface)
        return 0;
    return HandleTable::instance().add(std::make_shared<DcObject>(std::move(surface)));
}

bool DeleteDC(HDC hdc)
{
    // The typed lookup comes first so that the handle of a pen or other object is not removed
    // through this call.
    if (!lookup<DcObject>(hdc))
        return false;
    return HandleTable::instance().remove(hdc);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    auto dc = lookup<DcObject>(hdc);
    auto found = HandleTable::instance().find(object);
    if (!dc || !found)
        return 0;
    switch (found->kind()) {
    case ObjectKind::Bitmap: {
        auto bitmap = std::static_pointer_cast<BitmapObject>(found);
        if (!dc->isMemoryDC())
            return 0;
        // This must precede the count test: the bitmap's selection into this very context already
        // makes its count at least 1, so reselecting it would be refused.
        if (dc->bitmap.object == bitmap)
            return object;
        // A bitmap can be selected into one context at a time. The stock bitmap is exempt because
        // each new memory context starts with it.
        if (bitmap->selectedCount > 0 && !bitmap->stock)
            return 0;
        return swapSelected(dc->bitmap, object, bitmap);
    }
    case ObjectKind::Pen:
        return swapSelected(dc->pen, object, std::static_pointer_cast<PenObject>(found));
    case ObjectKind::Brush:
        return swapSelected(dc->brush, object, std::static_pointer_cast<BrushObject>(found));
    case ObjectKind::Font:
        return swapSelected(dc->font, object, std::static_pointer_cast<FontObject>(found));
    case ObjectKind::Region: {
        const Region& region = static_cast<const RegionObject&>(*found).region;
        // The context gets its own Region object, so the region handle is not counted as selected,
        // and the result is a complexity code instead of a previous handle.
        dc->clip = std::make_shared<Region>(region);
        return static_cast<HGDIOBJ>(complexityOf(region));
    }
    default:
        return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return 0;
    switch (type) {
    case OBJ_CURRENT_PEN:
        return dc->pen.handle;
    case OBJ_CURRENT_BRUSH:
        return dc->brush.handle;
    case OBJ_CURRENT_FONT:
        return dc->font.handle;
    case OBJ_CURRENT_BITMAP:
        return dc->bitmap.handle;
    default:
        return 0;
    }
}

HGDIOBJ GetStockObject(int index)
{
    return stockHandle(index);
}

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    // Masking to 24 bits also keeps a stored colour from ever equalling CLR_INVALID, so the
    // failure value stays unambiguous.
    return setField(hdc, &DcObject::bkColor, color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetBkColor(HDC hdc)
{
    return getField(hdc, &DcObject::bkColor, CLR_INVALID);
}
COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    return setField(hdc, &DcObject::textColor, color & 0xFFFFFF, true, CLR_INVALID);
}
COLORREF GetTextColor(HDC hdc)
{
    return getField(hdc, &DcObject::textColor, CLR_INVALID);
}
int SetBkMode(HDC hdc, int mode)
{
    return setField(hdc, &DcObject::bkMode, mode, mode == TRANSPARENT || mode == OPAQUE, 0);
}
int GetBkMode(HDC hdc)
{
    return getField(hdc, &DcObject::bkMode, 0);
}
int SetROP2(HDC hdc, int mode)
{
    return setField(hdc, &DcObject::rop2, mode, mode >= R2_BLACK && mode <= R2_WHITE, 0);
}
int GetROP2(HDC hdc)
{
    return getField(hdc, &DcObject::rop2, 0);
}
int SetStretchBltMode(HDC hdc, int mode)
{
    return setField(hdc, &DcObject::stretchMode, mode, mode >= BLACKONWHITE && mode <= HALFTONE, 0);
}
int GetStretchBltMode(HDC hdc)
{
    return getField(hdc, &DcObject::stretchMode, 0);
}
int SetPolyFillMode(HDC hdc, int mode)
{
    return setField(hdc, &DcObject::polyFillMode, mode, mode == ALTERNATE || mode == WINDING, 0);
}
int GetPolyFillMode(HDC hdc)
{
    return getField(hdc, &DcObject::polyFillMode, 0);
}

bool SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return false;
    if (previous)
        *previous = dc->brushOrigin;
    dc->brushOrigin = { x, y };
    return true;
}

namespace {
bool emptyBounds(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}
} // namespace

UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return 0;
    // Taken before any flag is applied, so the result describes the old state: disabled and empty
    // gives DCB_DISABLE | DCB_RESET.
    const UINT before
        = (dc->boundsEnabled ? DCB_ENABLE : DCB_DISABLE) | (emptyBounds(dc->bounds) ? DCB_RESET : DCB_SET);
    // Reset runs before accumulate, so both flags together replace the bounds: old {0,0,50,50}
    // with rect {10,10,20,20} leaves {10,10,20,20}.
    if (flags & DCB_RESET)
        dc->bounds = {};
    if (flags & DCB_ENABLE)
        dc->boundsEnabled = true;
    // Tested after DCB_ENABLE, so disabling wins if both are passed.
    if (flags & DCB_DISABLE)
        dc->boundsEnabled = false;
    // An explicit rectangle is added even while collecting is disabled, because addBounds does not
    // look at boundsEnabled.
    if ((flags & DCB_ACCUMULATE) && rect)
        dc->addBounds(*rect);
    return before;
}

UINT GetBoundsRect(HDC hdc, RECT* rect, UINT flags)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !rect)
        return 0;
    // Decided before the reset below, so the return value matches the rectangle handed out.
    const bool empty = emptyBounds(dc->bounds);
    *rect = empty ? RECT {} : dc->bounds;
    if (flags & DCB_RESET)
        dc->bounds = {};
    return empty ? DCB_RESET : DCB_SET;
}

} // namespace platform::gdi
