#include "platform/ole/OleColor.h"

#include <array>
#include <cstddef>

namespace platform::ole {

namespace {

constexpr COLORREF rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

// The classic standard scheme, by index.
constexpr std::array<COLORREF, COLOR_MENUBAR + 1> kClassicScheme = {
    rgb(212, 208, 200), // scroll bar
    rgb(58, 110, 165), // desktop
    rgb(10, 36, 106), // active caption
    rgb(128, 128, 128), // inactive caption
    rgb(212, 208, 200), // menu
    rgb(255, 255, 255), // window
    rgb(0, 0, 0), // window frame
    rgb(0, 0, 0), // menu text
    rgb(0, 0, 0), // window text
    rgb(255, 255, 255), // caption text
    rgb(212, 208, 200), // active border
    rgb(212, 208, 200), // inactive border
    rgb(128, 128, 128), // application workspace
    rgb(10, 36, 106), // highlight
    rgb(255, 255, 255), // highlight text
    rgb(212, 208, 200), // button face
    rgb(128, 128, 128), // button shadow
    rgb(128, 128, 128), // grey text
    rgb(0, 0, 0), // button text
    rgb(212, 208, 200), // inactive caption text
    rgb(255, 255, 255), // button highlight
    rgb(64, 64, 64), // 3-D dark shadow
    rgb(212, 208, 200), // 3-D light
    rgb(0, 0, 0), // tooltip text
    rgb(255, 255, 225), // tooltip background
    rgb(181, 181, 181), // alternate button face
    rgb(0, 0, 128), // hot-tracked item
    rgb(166, 202, 240), // gradient of the active caption
    rgb(192, 192, 192), // gradient of the inactive caption
    rgb(10, 36, 106), // highlighted menu item
    rgb(212, 208, 200), // menu bar
};

} // namespace

COLORREF GetSysColor(int64_t index)
{
    if (index < 0 || index >= static_cast<int64_t>(kClassicScheme.size()))
        return 0;
    return kClassicScheme[static_cast<size_t>(index)];
}

HRESULT OleTranslateColor(OLE_COLOR color, COLORREF* out)
{
    const uint32_t kind = color >> 24;
    COLORREF result;
    if (kind == 0) {
        result = color;
    } else if (kind == 0x80) {
        const uint32_t index = color & 0x00FFFFFF;
        if (index > COLOR_MENUBAR)
            return E_INVALIDARG;
        result = kClassicScheme[index];
    } else {
        return E_INVALIDARG;
    }
    if (out)
        *out = result;
    return S_OK;
}

} // namespace platform::ole
