#include "app/profiles/run/ModPipette.h"

#include "app/profiles/clsMakro.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Blit.h"

namespace ModPipette {

bool PipetteStep(bool PipetteActive, platform::forms::PictureBox& PicColor, clsMakro& makro,
    platform::desktop::POINT& LastPipettePos)
{
    namespace desktop = platform::desktop;
    if (!PipetteActive)
        return true;
    PicColor.ScaleMode(platform::forms::vbTwips);
    PicColor.AutoRedraw(false);
    desktop::POINT at;
    if (!desktop::GetCursorPos(&at))
        return true;
    if (at.x == LastPipettePos.x && at.y == LastPipettePos.y)
        return false;
    LastPipettePos = at;
    // The screen itself, not the client area of the window there: a title
    // bar or a frame gives its own colour as well.
    const desktop::HDC screen = desktop::GetDC(0);
    platform::gdi::BitBlt(PicColor.hDC(), 0, 0, 1, 1, screen, at.x, at.y, platform::gdi::SRCCOPY);
    const int32_t color = PicColor.Point(0, 0);
    desktop::ReleaseDC(0, screen);
    if (color < 0)
        return true;
    PicColor.BackColor(static_cast<uint32_t>(color));
    makro.CapBackColor = color;
    return true;
}

} // namespace ModPipette
