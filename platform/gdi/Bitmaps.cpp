/*
 * Makes bitmaps, wraps them in handles and answers questions about GDI objects by handle. A
 * creation call first turns size and depth into a PixelLayout, with rows padded to 4 bytes for DIB
 * sections and to 2 for device bitmaps, then builds a BitmapObject and adds it to the shared
 * HandleTable. Later calls find the object again through that table. The colour table calls take a
 * device context instead and work on the bitmap selected into it, so the section has to be
 * selected first.
 */
#include "platform/gdi/Bitmaps.h"

#include "platform/gdi/DibBits.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace platform::gdi {

namespace {

// Only uncompressed, single-plane headers with RGB colours get a layout. The sign of biHeight is
// kept in topDown, which decides whether the first row in memory is the top or the bottom one.
std::optional<PixelLayout> sectionLayout(const BITMAPINFOHEADER& header, UINT usage)
{
    if (usage != DIB_RGB_COLORS || header.biCompression != BI_RGB || header.biPlanes != 1)
        return std::nullopt;
    auto layout = PixelLayout::make(header.biWidth, header.biHeight, header.biBitCount, 4);
    if (layout)
        layout->topDown = header.biHeight < 0;
    return layout;
}

HBITMAP makeSection(const BITMAPINFOHEADER& header, const RGBQUAD* colors, UINT usage, void** bits)
{
    // Cleared before the first check, so the caller sees null on each failure below.
    if (bits)
        *bits = nullptr;
    const auto layout = sectionLayout(header, usage);
    if (!layout)
        return 0;
    auto bitmap = BitmapObject::create(*layout, BitmapObject::Storage::DibSection);
    if (!bitmap)
        return 0;
    if (colors) {
        // biClrUsed 0 means a full table. A larger count than the table holds is cut: with 16
        // entries and biClrUsed 300, 16 are copied.
        const UINT count = header.biClrUsed == 0 ? bitmap->colorCount()
                                                 : std::min<UINT>(header.biClrUsed, bitmap->colorCount());
        std::copy(colors, colors + count, bitmap->colors.begin());
    }
    if (bits)
        *bits = bitmap->bits();
    return HandleTable::instance().add(bitmap);
}

// Null for a screen device context as well as for an unknown handle. The shared pointer keeps the
// bitmap alive while the caller works on it.
std::shared_ptr<BitmapObject> selectedBitmap(HDC hdc)
{
    auto dc = lookup<DcObject>(hdc);
    return dc && dc->isMemoryDC() ? dc->bitmap.object : nullptr;
}

HBITMAP makeDeviceBitmap(int width, int height, int bpp)
{
    auto layout = PixelLayout::make(width, height, bpp, 2);
    if (!layout)
        return 0;
    return HandleTable::instance().add(BitmapObject::create(*layout, BitmapObject::Storage::DeviceBitmap));
}

} // namespace

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD)
{
    if (!info || section)
        return 0;
    return makeSection(info->bmiHeader, info->bmiColors, usage, bits);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFOHEADER* header, UINT usage, void** bits)
{
    if (!header)
        return 0;
    return makeSection(*header, nullptr, usage, bits);
}

HBITMAP CreateDIBSectionOver(const BITMAPINFOHEADER* header, void* memory)
{
    // A null header takes the same failure path as a bad one, so the block is freed there too.
    const auto layout = header ? sectionLayout(*header, DIB_RGB_COLORS) : std::nullopt;
    if (!layout) {
        // The caller gave up the block with the call, so a refused header must free it here or it
        // would leak.
        std::free(memory);
        return 0;
    }
    auto bitmap = BitmapObject::takeOver(*layout, BitmapObject::Storage::DibSection, memory);
    return bitmap ? HandleTable::instance().add(bitmap) : 0;
}

HBITMAP CreateTopDownSection(int width, int height, void** bits)
{
    BITMAPINFOHEADER header {};
    header.biWidth = width;
    // The negative height is what makes sectionLayout mark the section as top-down.
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    return CreateDIBSection(0, &header, DIB_RGB_COLORS, bits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    // Handle 0 is let through as the screen, while a nonzero handle that is no device context
    // fails.
    if (hdc != 0 && !lookup<DcObject>(hdc))
        return 0;
    auto current = selectedBitmap(hdc);
    return makeDeviceBitmap(width, height, current && current->isMonochromeDevice() ? 1 : 32);
}

HBITMAP CreateDIBitmap(
    HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info, UINT usage)
{
    // INT32_MIN is refused because its negation below does not fit an int.
    if (!header || header->biWidth <= 0 || header->biHeight == 0 || header->biHeight == INT32_MIN)
        return 0;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, header->biWidth, height);
    if (!bitmap || !(init & CBM_INIT))
        return bitmap;
    // The number of scan lines comes from info, not from header, which only sizes the bitmap. A
    // missing info gives 0 rows and so fails below.
    const LONG rows = info ? info->bmiHeader.biHeight : 0;
    if (!bits || rows == 0 || rows == INT32_MIN
        || SetDIBits(hdc, bitmap, 0, UINT(rows < 0 ? -rows : rows), bits, info, usage) == 0) {
        // The bitmap already has a handle, which the caller would never learn of, so it is deleted
        // before reporting failure.
        DeleteObject(bitmap);
        return 0;
    }
    return bitmap;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return 0;
    const HBITMAP handle = makeDeviceBitmap(width, height, static_cast<int>(bitsPerPixel));
    auto bitmap = lookup<BitmapObject>(handle);
    // Copies the whole image in one block, so the caller's rows need exactly this layout: a 1-bit
    // bitmap 17 pixels wide has 4 bytes a row, 3 used and 1 of padding.
    if (bitmap && bits)
        std::memcpy(bitmap->bits(), bits, bitmap->layout().imageBytes());
    return handle;
}

bool DeleteObject(HGDIOBJ object)
{
    auto found = HandleTable::instance().find(object);
    if (!found || found->kind() == ObjectKind::DC || found->kind() == ObjectKind::Icon)
        return false;
    // Tested before the selection count, so a stock object gives true even while it is selected.
    if (found->stock)
        return true;
    // A device context still draws with a selected object, so it has to be deselected before it
    // can be deleted.
    if (found->selectedCount > 0)
        return false;
    return HandleTable::instance().remove(object);
}

int GetObjectType(HGDIOBJ object)
{
    auto found = HandleTable::instance().find(object);
    if (!found)
        return 0;
    switch (found->kind()) {
    case ObjectKind::Pen:
        return OBJ_PEN;
    case ObjectKind::Brush:
        return OBJ_BRUSH;
    case ObjectKind::DC:
        return static_cast<const DcObject&>(*found).isMemoryDC() ? OBJ_MEMDC : OBJ_DC;
    case ObjectKind::Font:
        return OBJ_FONT;
    case ObjectKind::Bitmap:
        return OBJ_BITMAP;
    case ObjectKind::Region:
        return OBJ_REGION;
    case ObjectKind::Icon:
        return 0;
    }
    return 0;
}

int GetObject(HGDIOBJ object, BITMAP& out)
{
    auto bitmap = lookup<BitmapObject>(object);
    if (!bitmap)
        return 0;
    out = {};
    out.bmWidth = bitmap->width();
    out.bmHeight = bitmap->height();
    out.bmWidthBytes = static_cast<LONG>(bitmap->layout().stride);
    out.bmPlanes = 1;
    out.bmBitsPixel = static_cast<WORD>(bitmap->bpp());
    // Device bitmaps do not show their memory. Callers can use a null bmBits to tell them from
    // sections.
    out.bmBits = bitmap->isDibSection() ? bitmap->bits() : nullptr;
    return static_cast<int>(sizeof(BITMAP));
}

int GetObject(HGDIOBJ object, DIBSECTION& out)
{
    auto bitmap = lookup<BitmapObject>(object);
    // A device bitmap fills only dsBm and returns sizeof(BITMAP), so the return value tells the
    // caller whether dsBmih was written.
    if (!bitmap || !bitmap->isDibSection())
        return GetObject(object, out.dsBm);
    GetObject(object, out.dsBm);
    out.dsBmih = {};
    out.dsBmih.biWidth = bitmap->width();
    // height() is positive for both row orders, so the sign is put back here as CreateDIBSection
    // takes it.
    out.dsBmih.biHeight = bitmap->layout().topDown ? -bitmap->height() : bitmap->height();
    out.dsBmih.biBitCount = static_cast<WORD>(bitmap->bpp());
    out.dsBmih.biSizeImage = static_cast<DWORD>(bitmap->layout().imageBytes());
    out.dsBmih.biClrUsed = static_cast<DWORD>(bitmap->colorCount());
    return static_cast<int>(sizeof(DIBSECTION));
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    auto bitmap = selectedBitmap(hdc);
    if (!bitmap || !bitmap->isDibSection() || !colors || start >= static_cast<UINT>(bitmap->colorCount()))
        return 0;
    // The test of start above keeps this subtraction from wrapping. With 256 entries, start 250
    // and count 10, 6 entries are set.
    count = std::min<UINT>(count, bitmap->colorCount() - start);
    std::copy(colors, colors + count, bitmap->colors.begin() + start);
    // Has to follow the copy, as it tells the bitmap that its table now holds other colours.
    bitmap->colorsChanged();
    return count;
}

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    auto bitmap = selectedBitmap(hdc);
    if (!bitmap || !bitmap->isDibSection() || !colors || start >= static_cast<UINT>(bitmap->colorCount()))
        return 0;
    // Cut as in SetDIBColorTable, so colors needs room for no more than the requested count.
    count = std::min<UINT>(count, bitmap->colorCount() - start);
    std::copy(bitmap->colors.begin() + start, bitmap->colors.begin() + start + count, colors);
    return count;
}

} // namespace platform::gdi
