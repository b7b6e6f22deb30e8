#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>

// One display monitor as its enumeration reported it.
struct MonitorRecord {
    platform::desktop::HMONITOR hMonitor = 0;
    platform::desktop::HDC hdcMonitor = 0;
    platform::desktop::RECT rcMonitor; // virtual-screen pixels
    std::intptr_t dwData = 0;
    platform::desktop::MONITORINFOEX info;
};
