/*
 * Builds the tip text and the record for the tray icon, and recovers the mouse message that a
 * callback carries in its x coordinate.
 */
#include "app/mainwindow/TrayIconData.h"

#include <cmath>

namespace ModTrayIcon {

std::string Tip(int32_t major, int32_t minor, int32_t revision, const std::vector<std::string>& lines)
{
    std::string tip = "Capsilo 3 SE (Version " + std::to_string(major) + "." + std::to_string(minor) + "."
        + std::to_string(revision) + ")";
    for (const std::string& line : lines)
        tip += "\n" + line;
    // Appended before the padding, so the text ends here and the spaces come after it.
    tip += '\0';
    tip.resize(kTipLength, ' ');
    return tip;
}

NOTIFYICONDATA Record(platform::ui::Hwnd window, platform::gdi::HICON icon, std::string tip)
{
    NOTIFYICONDATA data;
    data.hWnd = window;
    data.uID = kIconId;
    data.uFlags = kFlags;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon;
    data.szTip = std::move(tip);
    return data;
}

int32_t Message(float x, float twipsPerPixelX)
{
    // At 15 twips per pixel, x = 7695 gives 513, kLeftButtonDown; rounding absorbs a quotient
    // slightly below the whole number.
    return static_cast<int32_t>(std::lround(x / twipsPerPixelX));
}

} // namespace ModTrayIcon
