#pragma once

#include <cstdint>

namespace platform::ole {

// An OLE colour: 0x00BBGGRR, or 0x80000000 + index for a system colour.
using OLE_COLOR = uint32_t;
// A plain RGB value, red in the lowest byte.
using COLORREF = uint32_t;

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// System colour indexes, COLOR_SCROLLBAR (0) to COLOR_MENUBAR (30).
enum SysColorIndex : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26,
    COLOR_GRADIENTACTIVECAPTION = 27,
    COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29,
    COLOR_MENUBAR = 30,
};

// The colour of a system colour index in the classic standard scheme (the
// system's colours are fixed on this platform); 0 for an index outside
// COLOR_SCROLLBAR .. COLOR_MENUBAR.
COLORREF GetSysColor(int64_t index);

// Turns an OLE colour into RGB. A plain colour (top byte 0) passes unchanged; a
// system colour gives its table colour; anything else, and a system colour
// whose index lies outside the table, gives E_INVALIDARG and leaves *out alone.
// The palette argument of the system call has no use here and is left out.
HRESULT OleTranslateColor(OLE_COLOR color, COLORREF* out);

} // namespace platform::ole
