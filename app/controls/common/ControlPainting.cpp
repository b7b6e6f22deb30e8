/*
 * Draws captions and frames for controls from OLE colours, translating each colour first and
 * leaving the text mode and text colour of the device context as they were.
 */
#include "app/controls/common/ControlPainting.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/ole/OleColor.h"

namespace ControlPainting {

using namespace platform::gdi;

COLORREF rgbOf(uint32_t oleColor)
{
    platform::ole::COLORREF rgb = 0;
    return platform::ole::OleTranslateColor(oleColor, &rgb) == platform::ole::S_OK ? rgb : 0;
}

void drawCaption(HDC dc, const std::string& caption, const platform::ole::StdFont& font, uint32_t color,
    RECT rect, UINT format)
{
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, rgbOf(color));
    {
        // The inner block ends the font selection before the colour and mode are restored. The
        // rectangle is a by-value copy, so a DT_CALCRECT flag cannot alter the caller's.
        const ScopedSelect selected(dc, font.hFont());
        DrawText(dc, caption, &rect, format);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
}

void frame(HDC dc, const RECT& rect, uint32_t color)
{
    const UniqueGdiObject brush(CreateSolidBrush(rgbOf(color)));
    FrameRect(dc, &rect, brush.get());
}

} // namespace ControlPainting
