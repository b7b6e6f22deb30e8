/*
 * Works out the window's start position, its first profile and its least height from plain
 * numbers, without touching a window. Stored positions are twips and monitors are pixels, so
 * RestorePlacement converts before it compares.
 */
#include "app/mainwindow/ModMainStart.h"

#include <algorithm>

namespace ModMainStart {

namespace {

using platform::desktop::RECT;

// Whether the half-open spans [from, to) and [low, high) share a pixel.
bool meets(double from, double to, double low, double high)
{
    // Touching is not sharing: a window from 1920 on misses a monitor that spans 0 to 1920.
    return from < high && to > low;
}

} // namespace

Placement RestorePlacement(
    const StoredPlacement& stored, double designWidth, double designHeight, const Desktop& desktop)
{
    Placement p;
    p.Width = stored.Width ? *stored.Width : designWidth;
    p.Height = stored.Height ? *stored.Height : designHeight;
    const double tx = desktop.TwipsPerPixelX, ty = desktop.TwipsPerPixelY;
    const RECT& primary = desktop.Primary;
    // Reads p.Width when called, so the size must be set first. A primary monitor 1920 pixels wide
    // at 15 twips and a width of 9000 give (28800 - 9000) / 2 = 9900.
    const auto centreX
        = [&] { return primary.left * tx + ((primary.right - primary.left) * tx - p.Width) / 2; };
    const auto centreY
        = [&] { return primary.top * ty + ((primary.bottom - primary.top) * ty - p.Height) / 2; };
    p.Left = stored.Left ? *stored.Left : centreX();
    p.Top = stored.Top ? *stored.Top : centreY();
    if (desktop.Monitors.empty())
        return p;

    const double left = p.Left / tx, right = (p.Left + p.Width) / tx;
    const double top = p.Top / ty, bottom = (p.Top + p.Height) / ty;
    bool spanX = false, spanY = false;
    for (const RECT& m : desktop.Monitors) {
        const bool x = meets(left, right, m.left, m.right);
        const bool y = meets(top, bottom, m.top, m.bottom);
        if (x && y)
            return p;
        spanX = spanX || x;
        spanY = spanY || y;
    }
    // Both axes meet a monitor, but never the same one, as between two monitors set corner to
    // corner.
    const bool inAGap = spanX && spanY;
    if (!spanX || inAGap)
        p.Left = centreX();
    if (!spanY || inAGap)
        p.Top = centreY();
    return p;
}

int16_t StartProfileIndex(std::optional<int32_t> storedIndex, long profileButtons)
{
    if (profileButtons < 1)
        return 0;
    // Buttons count from 1: a stored 5 with three buttons falls through to 1.
    if (storedIndex && *storedIndex >= 1 && *storedIndex <= profileButtons)
        return static_cast<int16_t>(*storedIndex);
    return 1;
}

double LeastHeight(double screenHeight, int32_t taskBarHeight, double twipsPerPixelY)
{
    constexpr double kTallScreen = 8700;
    // A screen of exactly 8700 takes the second branch: with a 30-pixel task bar at 15 twips it
    // gives 8250.
    return screenHeight > kTallScreen ? kTallScreen : screenHeight - taskBarHeight * twipsPerPixelY;
}

} // namespace ModMainStart
