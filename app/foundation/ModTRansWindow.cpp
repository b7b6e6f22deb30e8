/*
 * Sets a window's overall opacity through the layered style, on versions named "Vista", "W2K" or
 * "XP"; under other names the window stays unchanged.
 */
#include "app/foundation/ModTRansWindow.h"

#include "app/foundation/ModWindowsVersion.h"
#include "platform/desktop/Desktop.h"

void SetWindowTransparency(platform::ui::Hwnd hWnd, uint8_t opacity)
{
    using namespace platform::ui;
    const std::string version = GetWindowsVersionName();
    if (version != "Vista" && version != "W2K" && version != "XP")
        return;
    // The present style bits are read first so that just the layered bit changes.
    const int32_t exStyle = platform::desktop::GetWindowLong(hWnd, GWL_EXSTYLE);
    if (opacity == 255) {
        SetWindowLong(hWnd, GWL_EXSTYLE, exStyle & ~WS_EX_LAYERED);
        return;
    }
    // The layered style has to be set before the opacity, because SetLayeredWindowAttributes fails
    // on a window without it.
    SetWindowLong(hWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(hWnd, 0, opacity, LWA_ALPHA);
}
