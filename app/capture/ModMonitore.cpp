/*
 * Lists the display monitors, works out the desktop's extent from them and filters the windows
 * that an enumeration hands over. GetMonitors gathers its records in a local structure through a
 * callback and copies them out at the end, so a failed run leaves the caller's list untouched.
 * GetDesktopExtent keeps its count and list in the CaptureState it is given. WindowEnumProc
 * appends to that state's WindowList without clearing it, so entries of an earlier run stay unless
 * the caller empties it.
 */
#include "app/capture/ModMonitore.h"

#include "app/capture/PopupMenuClasses.h"

#include <algorithm>

using namespace platform::desktop;

namespace ModMonitore {

namespace {

// What the enumeration collects while it runs.
struct MonitorEnumeration {
    std::vector<MonitorRecord> list;
    int32_t count = 0;
};

bool MonitorEnumProc(
    MonitorEnumeration& enumeration, HMONITOR hMonitor, HDC hdc, const RECT* rect, std::intptr_t data)
{
    // count is still the number before this monitor, so the list grows by exactly one and back()
    // is the new record.
    enumeration.list.resize(static_cast<size_t>(enumeration.count) + 1);
    MonitorRecord& record = enumeration.list.back();
    record.hMonitor = hMonitor;
    record.hdcMonitor = hdc;
    if (rect)
        record.rcMonitor = *rect;
    record.dwData = data;
    // Must be set before the call: GetMonitorInfo reads cbSize to tell which structure it is to
    // fill.
    record.info.cbSize = 72;
    GetMonitorInfo(hMonitor, &record.info);
    ++enumeration.count;
    return true;
}

// The primary monitor from (0, 0); the desktop window's rectangle when no
// monitor says it is the primary one.
RECT primaryScreen()
{
    // A local list, so that GetDesktopExtent's fallback leaves MonitorList as it was.
    std::vector<MonitorRecord> monitors;
    GetMonitors(monitors);
    for (const MonitorRecord& m : monitors)
        if (m.info.dwFlags & MONITORINFOF_PRIMARY)
            return { 0, 0, m.rcMonitor.right, m.rcMonitor.bottom };
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    return desktop;
}

bool isDesktopIconView(HWND hwnd)
{
    const HWND grandparent = GetParent(GetParent(hwnd));
    return grandparent != 0 && GetClassName(grandparent, 256) == "Progman"
        && GetWindowText(grandparent, 256) == "Program Manager";
}

} // namespace

int32_t GetMonitors(std::vector<MonitorRecord>& list)
{
    MonitorEnumeration enumeration;
    const bool listed = EnumDisplayMonitors(
        0, nullptr,
        [&](HMONITOR monitor, HDC hdc, const RECT* rect, std::intptr_t data) {
            return MonitorEnumProc(enumeration, monitor, hdc, rect, data);
        },
        0);
    if (listed)
        list = enumeration.list;
    return enumeration.count;
}

RECT GetDesktopExtent(CaptureState& state)
{
    state.MonitorCount = GetSystemMetrics(SM_CMONITORS);
    if (state.MonitorCount <= 1)
        return primaryScreen();
    GetMonitors(state.MonitorList);
    // A failed enumeration leaves what an earlier one listed, or nothing.
    if (state.MonitorList.empty())
        return primaryScreen();
    // Monitors (0, 0)-(1920, 1080) and (1920, 0)-(3200, 1024) give right 3200 and bottom 1080,
    // each edge from a different monitor.
    RECT extent;
    for (const MonitorRecord& m : state.MonitorList) {
        extent.right = std::max(extent.right, m.rcMonitor.right);
        extent.bottom = std::max(extent.bottom, m.rcMonitor.bottom);
    }
    return extent;
}

bool WindowEnumProc(CaptureState& state, HWND hwnd)
{
    try {
        if (!IsWindowVisible(hwnd))
            return true;
        if (state.EnumAllWindowsMode) {
            if (!isDesktopIconView(hwnd))
                state.WindowList.push_back(hwnd);
            // Leaving here keeps a visible popup menu from being appended a second time by the
            // class test below.
            return true;
        }
        const std::string className = GetClassName(hwnd, 256);
        if (PopupMenuClasses::isInset(className) || PopupMenuClasses::isFlat(className))
            state.WindowList.push_back(hwnd);
    } catch (const std::exception&) {
        // A failing window is left out; the enumeration goes on.
    }
    return true;
}

} // namespace ModMonitore
