#pragma once

#include "platform/desktop/Desktop.h"

#include <array>
#include <cstdint>
#include <functional>

// The capture sources that CaptureIt chooses from by the profile's Quelle,
// each filled in where its source exists; an empty entry captures nothing.
struct SourceTable {
    static constexpr int16_t kCount = 14;
    // Entry 4 is the window source without the picker.
    std::array<std::function<void()>, kCount> ByQuelle;

    // The window picker FrmSelectWindow, shown without waiting; it clears
    // WindowSelection when it closes. Without it there is no picking.
    std::function<void()> ShowWindowPicker;
    // The window source for the picked window; reads the handle only.
    std::function<void(platform::desktop::HWND&)> CapChosenWindow;
};
