/*
 * Builds brush objects and returns their handles, with 0 standing for refused input. The creators
 * end in addBrush, which masks the colour, attaches the optional pattern and registers the object
 * in the handle table. Pattern brushes are given a copy of the pixels, so they do not depend on
 * the caller's bitmap or packed DIB afterwards.
 */
#include "platform/gdi/Brushes.h"

#include "platform/gdi/internal/BlitEngine.h"
#include "platform/gdi/internal/HandleTable.h"

#include <cstring>

namespace platform::gdi {

namespace {

HBRUSH addBrush(const LOGBRUSH& log, std::shared_ptr<BitmapObject> pattern = nullptr)
{
    auto brush = std::make_shared<BrushObject>(log);
    // Only the low 24 bits are kept, so 0x02FF8040 is stored as 0x00FF8040.
    brush->log.lbColor &= 0xFFFFFF;
    brush->pattern = std::move(pattern);
    return HandleTable::instance().add(brush);
}

} // namespace

HBRUSH CreateSolidBrush(COLORREF color)
{
    return addBrush({ BS_SOLID, color, 0 });
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return 0;
    return addBrush({ BS_HATCHED, color, hatch });
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto source = lookup<BitmapObject>(bitmap);
    if (!source)
        return 0;
    // A view is copied into DIB section storage; other bitmaps keep their storage kind.
    auto copy
        = source->copy(source->storage() == BitmapObject::Storage::View ? BitmapObject::Storage::DibSection
                                                                        : source->storage());
    if (!copy)
        return 0;
    return addBrush({ BS_PATTERN, 0, 0 }, std::move(copy));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage, std::size_t size)
{
    if (!packedDib || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER header;
    // Copied out rather than cast, because a packed DIB may start at an unaligned address.
    std::memcpy(&header, packedDib, sizeof header);
    if (header.biSize < sizeof header)
        return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(packedDib);
    // A zero biClrUsed means a full table: 4 bits per pixel gives 16 entries. Larger counts are
    // capped, so 300 at 8 bits becomes 256, and deeper formats have no table here.
    const std::size_t colors = header.biBitCount <= 8
        ? (header.biClrUsed ? std::min<std::size_t>(header.biClrUsed, std::size_t { 1 } << header.biBitCount)
                            : std::size_t { 1 } << header.biBitCount)
        : 0;
    std::vector<RGBQUAD> table(colors);
    if (colors)
        std::memcpy(table.data(), bytes + header.biSize, colors * sizeof(RGBQUAD));
    const std::uint8_t* pixels = bytes + header.biSize + colors * sizeof(RGBQUAD);
    auto view = dibView(header, colors ? table.data() : nullptr, pixels);
    if (!view)
        return 0;
    // A size of 0 means the caller gave none, and the check is skipped. A 40-byte header, 2
    // colours and 32 bytes of pixels need 80 bytes.
    if (size && size < header.biSize + colors * sizeof(RGBQUAD) + view->layout().imageBytes())
        return 0;
    auto copy = view->copy(BitmapObject::Storage::DibSection);
    if (!copy)
        return 0;
    return addBrush({ BS_DIBPATTERN, 0, 0 }, std::move(copy));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush)
{
    switch (brush.lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush.lbColor);
    case BS_NULL:
        return addBrush({ BS_NULL, 0, 0 });
    case BS_HATCHED:
        return CreateHatchBrush(brush.lbHatch, brush.lbColor);
    default:
        return 0;
    }
}

int GetObject(HGDIOBJ brush, LOGBRUSH& out)
{
    return copyLogical<BrushObject>(brush, out);
}

} // namespace platform::gdi
