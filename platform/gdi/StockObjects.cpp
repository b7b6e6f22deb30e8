/*
 * Creates the shared brushes, pens, fonts and default bitmap once, registers them in the handle
 * table and hands out their handles by index. Both public functions read the one table built by
 * makeStock on the first request.
 */
#include "platform/gdi/internal/StockObjects.h"

#include "platform/gdi/internal/FontObject.h"
#include "platform/gdi/internal/HandleTable.h"

#include <array>

namespace platform::gdi {

namespace {

constexpr int kStockCount = 20;
// One past the public indexes, so stockHandle refuses it and the bitmap is reached through
// stockBitmap.
constexpr int kDefaultBitmap = kStockCount;

HGDIOBJ addStock(std::shared_ptr<GdiObject> object)
{
    // The flag must be set before the pointer is moved into the table, which leaves object empty.
    object->stock = true;
    return HandleTable::instance().add(std::move(object));
}

HGDIOBJ solidBrush(COLORREF c)
{
    return addStock(std::make_shared<BrushObject>(LOGBRUSH { BS_SOLID, c, 0 }));
}

HGDIOBJ pen(UINT style, COLORREF c)
{
    return addStock(std::make_shared<PenObject>(LOGPEN { style, { 1, 0 }, c }));
}

std::array<HGDIOBJ, kStockCount + 1> makeStock()
{
    // Zero-filled, so an index that gets no object below yields the handle 0, just like an index
    // out of range.
    std::array<HGDIOBJ, kStockCount + 1> stock {};
    stock[WHITE_BRUSH] = solidBrush(RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = solidBrush(RGB(192, 192, 192));
    stock[GRAY_BRUSH] = solidBrush(RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = solidBrush(RGB(64, 64, 64));
    stock[BLACK_BRUSH] = solidBrush(RGB(0, 0, 0));
    stock[NULL_BRUSH] = addStock(std::make_shared<BrushObject>(LOGBRUSH { BS_NULL, 0, 0 }));
    stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    stock[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    stock[NULL_PEN] = pen(PS_NULL, 0);
    stock[SYSTEM_FONT] = addStock(makeStockFont(SYSTEM_FONT));
    stock[DEFAULT_GUI_FONT] = addStock(makeStockFont(DEFAULT_GUI_FONT));
    auto mono = BitmapObject::create(*PixelLayout::make(1, 1, 1, 2), BitmapObject::Storage::DeviceBitmap);
    stock[kDefaultBitmap] = addStock(mono);
    return stock;
}

const std::array<HGDIOBJ, kStockCount + 1>& stock()
{
    // A local static is initialised once even when several threads arrive together.
    static const auto table = makeStock();
    return table;
}

} // namespace

HGDIOBJ stockHandle(int index)
{
    if (index < 0 || index >= kStockCount)
        return 0;
    return stock()[index];
}

Selected<BitmapObject> stockBitmap()
{
    const HGDIOBJ handle = stock()[kDefaultBitmap];
    return { handle, lookup<BitmapObject>(handle) };
}

} // namespace platform::gdi
