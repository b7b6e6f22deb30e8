#pragma once

#include "app/capture/MonitorRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// One listed window: 0 the handle as decimal text, 1 the class name, 2 the
// title; 3 to 5 stay empty. An entry with an empty handle text is no window.
using WindowRow = std::array<std::string, 6>;

// The capture engine's process-wide values. Every user refreshes the monitor
// and window lists right before reading them.
struct CaptureState {
    std::vector<MonitorRecord> MonitorList;
    int32_t MonitorCount = 0;
    // Ends with an empty entry.
    std::vector<WindowRow> WindowTable { WindowRow {} };

    // Entry 0 stays 0.
    std::vector<platform::desktop::HWND> WindowList { 0 };
    bool EnumAllWindowsMode = false;

    // Set by the main window's handle timer.
    platform::desktop::HWND WindowUnderCursor = 0;
    // The window the last release on the object overlay picked; kept from
    // one object capture to the next.
    platform::desktop::HWND ObjectCapHWND = 0;
    // Twips: the canvas origin of the multi-area capture; 32-bit, since a
    // window right of 2184 pixels lies beyond 16 bits of twips.
    int32_t MCBMLeftTwips = 0;
    int32_t MCBMTopTwips = 0;

    // Set by a capture source before it shows its overlay, cleared by the
    // overlay when it closes.
    bool FrozenSelectionActive = false;
    // Set by an overlay when Escape is pressed on it, however briefly: the
    // source then ends without a capture. Cleared by the source as it starts.
    bool FrozenSelectionCancelled = false;
    bool FreehandSelectionActive = false;
    bool PolygonSelectionActive = false;
};
