#pragma once

#include <cstdint>

// One registered hot key.
class clsHotkeys {
public:
    // Virtual-key code of the main key.
    int32_t KeyCode = 0;
    // Modifier bits as the system takes them: Alt 1, Ctrl 2, Shift 4.
    int32_t Shift = 0;
    // The identity given to the system: a profile's UniIndex or OHKUniKey.
    int32_t ID = 0;
};
