#include "app/profiles/run/ModPipette.h"

#include "app/profiles/clsMakro.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/GdiRaii.h"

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
    int32_t color = 0;
    {
        const platform::gdi::BorrowedDC<desktop::HWND, desktop::ReleaseDC> screen(0, desktop::GetDC(0));
        platform::gdi::BitBlt(PicColor.hDC(), 0, 0, 1, 1, screen.get(), at.x, at.y, platform::gdi::SRCCOPY);
        color = PicColor.Point(0, 0);
    }
    if (color < 0)
        return true;
    PicColor.BackColor(static_cast<uint32_t>(color));
    makro.CapBackColor = color;
    return true;
}

} // namespace ModPipette
