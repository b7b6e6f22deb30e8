// Device contexts on the screen: a window's part of it, or all of it.
#include "platform/desktop/Desktop.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/ui/WindowDC.h"

#include <algorithm>
#include <cstring>

namespace platform::desktop {

namespace {

// The screen's pixels inside one rectangle of the screen; device pixel
// (0, 0) is its corner. Every read fetches from the backend again, since the
// screen changes under it; what is drawn on it is dropped at the next read,
// as the program never draws on other programs' windows.
class ScreenPartSurface : public gdi::DcSurface {
public:
    explicit ScreenPartSurface(const RECT& onScreen)
        : onScreen_(onScreen)
    {
    }

    std::shared_ptr<gdi::BitmapObject> pixels() override
    {
        if (!allocate())
            return nullptr;
        fetch({ 0, 0, bitmap_->width(), bitmap_->height() });
        return bitmap_;
    }

    // Without fetching: read operations size their work by it.
    SIZE size() override
    {
        return { extent(onScreen_.right - onScreen_.left), extent(onScreen_.bottom - onScreen_.top) };
    }

    std::shared_ptr<gdi::BitmapObject> pixelsToRead(const RECT& area) override
    {
        if (!allocate())
            return nullptr;
        fetch({ std::max<int>(area.left, 0), std::max<int>(area.top, 0),
            std::min<int>(area.right, bitmap_->width()), std::min<int>(area.bottom, bitmap_->height()) });
        return bitmap_;
    }

private:
    // An empty window still has a pixel, as the system's contexts do.
    static int extent(int length) { return std::max(1, length); }

    // Pages of the zeroed memory cost nothing until the first fetch.
    bool allocate()
    {
        if (bitmap_)
            return true;
        const SIZE whole = size();
        const auto layout = gdi::PixelLayout::make(whole.cx, whole.cy, 32, 2);
        if (layout)
            bitmap_ = gdi::BitmapObject::create(*layout, gdi::BitmapObject::Storage::DeviceBitmap);
        return bitmap_ != nullptr;
    }

    void fetch(const RECT& area)
    {
        if (area.left >= area.right || area.top >= area.bottom)
            return;
        const RECT screen { onScreen_.left + area.left, onScreen_.top + area.top, onScreen_.left + area.right,
            onScreen_.top + area.bottom };
        auto* first = reinterpret_cast<std::uint32_t*>(bitmap_->row(area.top)) + area.left;
        const size_t stride = bitmap_->layout().stride;
        if (backend().copyScreen(screen, first, stride))
            return;
        for (int y = area.top; y < area.bottom; ++y)
            std::memset(bitmap_->row(y) + area.left * 4, 0, static_cast<size_t>(area.right - area.left) * 4);
    }

    RECT onScreen_;
    std::shared_ptr<gdi::BitmapObject> bitmap_;
};

HDC screenDC(const RECT& onScreen)
{
    return gdi::CreateSurfaceDC(std::make_shared<ScreenPartSurface>(onScreen));
}

} // namespace

HDC GetDC(HWND hwnd)
{
    // A window made by CreateWindowEx draws itself.
    if (const HDC own = ui::ownWindowDC(hwnd))
        return own;
    RECT r;
    if (hwnd == 0)
        hwnd = GetDesktopWindow();
    if (!GetClientRect(hwnd, &r))
        return 0;
    POINT corner;
    ClientToScreen(hwnd, &corner);
    return screenDC({ corner.x, corner.y, corner.x + r.right, corner.y + r.bottom });
}

HDC GetWindowDC(HWND hwnd)
{
    if (const HDC own = ui::ownFrameDC(hwnd))
        return own;
    RECT r;
    if (hwnd == 0)
        hwnd = GetDesktopWindow();
    return GetWindowRect(hwnd, &r) ? screenDC(r) : 0;
}

int ReleaseDC(HWND, HDC hdc)
{
    return gdi::DeleteDC(hdc) ? 1 : 0;
}

int GetDeviceCaps(HDC hdc, int index)
{
    const int type = gdi::GetObjectType(hdc);
    if (type != gdi::OBJ_DC && type != gdi::OBJ_MEMDC)
        return 0;
    // Bit blocks, stretching and device-independent bitmaps.
    constexpr int kRasterCaps = 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x0800 | 0x2000;
    switch (index) {
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case RASTERCAPS:
        return kRasterCaps;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
    default:
        return 0;
    }
}

} // namespace platform::desktop
