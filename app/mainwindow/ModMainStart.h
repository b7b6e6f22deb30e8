#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <optional>
#include <vector>

// The main window's start-up decisions that need no window: where it goes
// and which profile it selects.
namespace ModMainStart {

// Twips.
struct Placement {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool operator==(const Placement&) const = default;
};

// The Settings values "CXWindowSizeX", "CXWindowSizeY", "CXWindowPosX" and
// "CXWindowPosY", twips; each may be missing.
struct StoredPlacement {
    std::optional<int32_t> Width, Height, Left, Top;
};

// The desktop the window is placed on: monitor rectangles in pixels (any
// origin) and the twips of one pixel.
struct Desktop {
    std::vector<platform::desktop::RECT> Monitors;
    platform::desktop::RECT Primary;
    double TwipsPerPixelX = 15;
    double TwipsPerPixelY = 15;
};

// The stored size, or the design size; the stored position, or centred on
// the primary monitor on that axis. Then a window that no monitor shows any
// part of is centred on every axis on which its span meets no monitor (on
// both when each span meets one, but never the same one); a window some
// monitor shows in part stays. Without monitors the position stays.
Placement RestorePlacement(
    const StoredPlacement& stored, double designWidth, double designHeight, const Desktop& desktop);

// The profile button the start selects: none (0) without profiles; the
// stored "Index" when it names a button; else button 1, also for a missing
// value and for 0.
int16_t StartProfileIndex(std::optional<int32_t> storedIndex, long profileButtons);

// The least height of the window, twips: 8700 on a screen higher than that,
// else the screen less the task bar (pixels).
double LeastHeight(double screenHeight, int32_t taskBarHeight, double twipsPerPixelY);

} // namespace ModMainStart
