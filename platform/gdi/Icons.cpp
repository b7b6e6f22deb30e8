/*
 * Creates, copies, queries and draws icons, which live in the same handle table as the GDI
 * objects. Creation and copying both end in addIcon, which gives each icon its own bitmaps.
 * Drawing takes one of two paths: a colour image with alpha is blended, and anything else is
 * combined through the mask and image raster operations.
 */
#include "platform/gdi/Icons.h"

#include "platform/gdi/Shapes.h"
#include "platform/gdi/internal/BlitEngine.h"
#include "platform/gdi/internal/HandleTable.h"

namespace platform::gdi {

namespace {

class IconObject : public GdiObject {
public:
    IconObject()
        : GdiObject(ObjectKind::Icon)
    {
    }

    ICONINFO info; // the bitmap handles are not used
    // Always set once addIcon has succeeded, so the size methods rely on it; color stays null for
    // a monochrome icon.
    std::shared_ptr<BitmapObject> mask;
    std::shared_ptr<BitmapObject> color;

    int width() const { return mask->width(); }
    // Without a colour bitmap the mask stacks the AND half above the XOR half, so a 32 x 64 mask
    // is an icon 32 high.
    int height() const { return color ? mask->height() : mask->height() / 2; }
};

// Every bitmap entering or leaving an icon is copied here, and a copy of a View becomes a DIB
// section.
std::shared_ptr<BitmapObject> copyOf(const BitmapObject& bitmap)
{
    return bitmap.copy(bitmap.storage() == BitmapObject::Storage::View ? BitmapObject::Storage::DibSection
                                                                       : bitmap.storage());
}

HICON addIcon(const ICONINFO& info, const BitmapObject& mask, const BitmapObject* color)
{
    auto icon = std::make_shared<IconObject>();
    icon->info = info;
    icon->mask = copyOf(mask);
    if (!icon->mask || (color && !(icon->color = copyOf(*color))))
        return 0;
    // A monochrome mask of one row would halve to an icon of height 0.
    if (!color && icon->mask->height() < 2)
        return 0;
    return HandleTable::instance().add(icon);
}

// One nonzero alpha byte is enough. A 32-bit image whose alpha is zero throughout counts as having
// none and is drawn with its mask.
bool hasAlpha(const BitmapObject& bitmap)
{
    if (bitmap.bpp() != 32)
        return false;
    std::vector<std::uint32_t> row(static_cast<size_t>(bitmap.width()));
    for (int y = 0; y < bitmap.height(); ++y) {
        bitmap.readValues(y, 0, bitmap.width(), row.data());
        for (std::uint32_t v : row)
            if (v >> 24)
                return true;
    }
    return false;
}

// Straight alpha to premultiplied, as the blend expects.
std::shared_ptr<BitmapObject> premultiplied(const BitmapObject& bitmap)
{
    // Works on a copy, so the icon keeps its straight alpha for later draws and for GetIconInfo.
    auto out = bitmap.copy(BitmapObject::Storage::DibSection);
    if (!out)
        return nullptr;
    std::vector<std::uint32_t> row(static_cast<size_t>(out->width()));
    for (int y = 0; y < out->height(); ++y) {
        out->readValues(y, 0, out->width(), row.data());
        for (std::uint32_t& v : row) {
            const std::uint32_t a = v >> 24;
            std::uint32_t r = a << 24;
            // Adding 127 rounds to nearest: channel 200 at alpha 128 gives (25600 + 127) / 255 =
            // 100.
            for (int ch = 0; ch < 3; ++ch)
                r |= (((v >> (8 * ch)) & 0xFF) * a + 127) / 255 << (8 * ch);
            v = r;
        }
        out->writeValues(y, 0, out->width(), row.data());
    }
    return out;
}

// Mask bits of monochrome bitmaps read as black (0) and white (1) here,
// whatever colours the device context holds.
class BlackAndWhite {
public:
    explicit BlackAndWhite(DcObject& dc)
        : dc_(dc)
        , text_(dc.textColor)
        , bk_(dc.bkColor)
    {
        dc.textColor = RGB(0, 0, 0);
        dc.bkColor = RGB(255, 255, 255);
    }
    // Restores the caller's colours on every way out of the drawing function.
    ~BlackAndWhite()
    {
        dc_.textColor = text_;
        dc_.bkColor = bk_;
    }
    BlackAndWhite(const BlackAndWhite&) = delete;
    BlackAndWhite& operator=(const BlackAndWhite&) = delete;

private:
    DcObject& dc_;
    COLORREF text_, bk_;
};

} // namespace

HICON CreateIconIndirect(const ICONINFO* info)
{
    if (!info)
        return 0;
    auto mask = lookup<BitmapObject>(info->hbmMask);
    auto color = lookup<BitmapObject>(info->hbmColor);
    // A colour handle of 0 means a monochrome icon, while a nonzero handle that finds no bitmap is
    // an error.
    if (!mask || (info->hbmColor && !color))
        return 0;
    return addIcon(*info, *mask, color.get());
}

bool GetIconInfo(HICON handle, ICONINFO* info)
{
    auto icon = lookup<IconObject>(handle);
    if (!icon || !info)
        return false;
    *info = icon->info;
    // The table returns 0 for a null object, so a failed copy of the mask shows up in the result
    // below.
    info->hbmMask = HandleTable::instance().add(copyOf(*icon->mask));
    info->hbmColor = icon->color ? HandleTable::instance().add(copyOf(*icon->color)) : 0;
    return info->hbmMask != 0;
}

HICON CopyIcon(HICON handle)
{
    // The new icon shares no bitmap with the old one, so either can be destroyed first.
    auto icon = lookup<IconObject>(handle);
    return icon ? addIcon(icon->info, *icon->mask, icon->color.get()) : 0;
}

bool DestroyIcon(HICON handle)
{
    // The typed lookup comes first so that the handle of another kind of object is not removed.
    return lookup<IconObject>(handle) && HandleTable::instance().remove(handle);
}

bool DrawIconEx(
    HDC hdc, int x, int y, HICON handle, int width, int height, UINT, HBRUSH flickerFreeBrush, UINT flags)
{
    auto dc = lookup<DcObject>(hdc);
    auto icon = lookup<IconObject>(handle);
    if (!dc || !icon || !(flags & DI_NORMAL))
        return false;
    const int w = icon->width(), h = icon->height();
    // Each dimension falls back on its own, so a caller may fix the width and leave the height to
    // the icon.
    if (width == 0)
        width = flags & DI_DEFAULTSIZE ? 32 : w;
    if (height == 0)
        height = flags & DI_DEFAULTSIZE ? 32 : h;
    if (flickerFreeBrush) {
        const RECT area { x, y, static_cast<LONG>(static_cast<long long>(x) + width),
            static_cast<LONG>(static_cast<long long>(y) + height) };
        FillRect(hdc, &area, flickerFreeBrush);
    }
    const BlitRect dst { x, y, width, height };
    if ((flags & DI_IMAGE) && icon->color && hasAlpha(*icon->color)) {
        auto source = premultiplied(*icon->color);
        return source
            && alphaBlend(*dc, { source.get(), std::nullopt }, dst, { 0, 0, w, h },
                { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA });
    }
    // Set after the flicker-free fill, which therefore still uses the caller's colours, and kept
    // for both blits below.
    const BlackAndWhite colours(*dc);
    bool ok = true;
    // White mask pixels keep the destination and black ones clear it. The XOR that follows then
    // puts the image on cleared pixels, while on kept pixels black changes nothing and white
    // inverts.
    if (flags & DI_MASK)
        ok = stretchBlit(*dc, { icon->mask.get(), std::nullopt }, dst, { 0, 0, w, h }, SRCAND, COLORONCOLOR);
    if (flags & DI_IMAGE) {
        const BitmapObject* image = icon->color ? icon->color.get() : icon->mask.get();
        // A monochrome icon's image is the lower half of its mask, so for a 32 x 64 mask the
        // source starts at row 32.
        const BlitRect src { 0, icon->color ? 0 : h, w, h };
        // The blit stands before "&& ok" so that the image is drawn even when the mask step
        // failed.
        ok = stretchBlit(
                 *dc, { image, std::nullopt }, dst, src, flags & DI_MASK ? SRCINVERT : SRCCOPY, COLORONCOLOR)
            && ok;
    }
    return ok;
}

bool DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    return DrawIconEx(hdc, x, y, icon, 0, 0, 0, 0, DI_NORMAL);
}

} // namespace platform::gdi
