#pragma once

#include "app/capture/CaptureState.h"
#include "app/capture/MonitorRecord.h"

#include <vector>

// The display monitors and the desktop extent; the window enumeration of the
// window collection.
namespace ModMonitore {

// The number of monitors enumerated; the list is replaced by one record per
// monitor only when the enumeration succeeds.
int32_t GetMonitors(std::vector<MonitorRecord>& list);

// (0, 0) to the farthest right and bottom monitor edges, pixels. Refreshes
// MonitorCount and, with several monitors, MonitorList; reads only the
// records the list holds.
platform::desktop::RECT GetDesktopExtent(CaptureState& state);

// Appends hwnd to WindowList when EnumAllWindowsMode takes it: every visible
// window but the desktop's icon view, or else only visible popup menus.
// Always goes on with the enumeration.
bool WindowEnumProc(CaptureState& state, platform::desktop::HWND hwnd);

} // namespace ModMonitore
