#pragma once

#include <cstdint>
#include <string>

// The one-key hot-key mode's settings, mirrored when the main window loads.
struct HotkeySettings {
    // 1 when the value is missing.
    int16_t OneHotKey = 1;
    int32_t OHKUniKey = 0;
    std::string OHKKey;
    int16_t OHKAlt = 0;
    int16_t OHKCTRL = 0;
    int16_t OHKShift = 0;
};
