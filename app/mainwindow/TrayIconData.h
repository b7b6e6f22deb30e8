#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <string>

// The main window's tray-icon record, as the shell's notify call takes it.
struct NOTIFYICONDATA {
    uint32_t cbSize = 488;
    platform::desktop::HWND hWnd = 0;
    uint32_t uID = 0;
    // 1 message, 2 icon, 4 tip.
    uint32_t uFlags = 0;
    uint32_t uCallbackMessage = 0;
    uint32_t hIcon = 0;
    std::string szTip;
};

constexpr uint32_t NIM_MODIFY = 1;
constexpr uint32_t NIM_DELETE = 2;
