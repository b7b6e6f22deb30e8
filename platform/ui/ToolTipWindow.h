#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

namespace platform::ui {

// The common-controls tooltip: CreateWindowEx with this class name makes a
// tip popup owned by `parent` (it ends with that window), driven by the
// TTM_ messages below. It shows a tool's text after the pointer rests on
// the tool and hides when the pointer leaves, at a press, or after the
// auto-pop time.
constexpr const char* TOOLTIPS_CLASS = "tooltips_class32";

constexpr int32_t TTS_ALWAYSTIP = 0x1;
constexpr int32_t TTS_NOPREFIX = 0x2;
constexpr int32_t TTS_BALLOON = 0x40;
constexpr int32_t WS_EX_LAYOUTRTL = 0x400000;

constexpr uint32_t TTF_IDISHWND = 0x1;
constexpr uint32_t TTF_SUBCLASS = 0x10;

enum ToolTipMessage : uint32_t {
    TTM_SETTIPBKCOLOR = 0x413,
    TTM_ADDTOOLA = 0x404,
    TTM_SETMAXTIPWIDTH = 0x418,
    TTM_SETTITLEA = 0x420,
    TTM_SETTITLEW = 0x421,
    TTM_ADDTOOLW = 0x432,
};

// TTM_SETTITLE's wParam.
constexpr WPARAM TTI_NONE = 0;
constexpr WPARAM TTI_INFO = 1;
constexpr WPARAM TTI_WARNING = 2;
constexpr WPARAM TTI_ERROR = 3;

// The tool record of TTM_ADDTOOL (lParam points at it), field for field the
// 44-byte record of the common controls; cbSize must say 44. lpszText is
// NUL-terminated: Windows-1252 bytes for the A message, UTF-16 for W.
struct TOOLINFO {
    uint32_t cbSize = 0;
    uint32_t uFlags = 0;
    Hwnd hwnd = 0;
    uintptr_t uId = 0;
    RECT rect {};
    uintptr_t hinst = 0;
    const void* lpszText = nullptr;
    LPARAM lParam = 0;
};
constexpr uint32_t TTTOOLINFO_V1_SIZE = 44;

// The tip's wait before showing and its time on screen, in milliseconds.
constexpr int kToolTipInitialMs = 500;
constexpr int kToolTipAutoPopMs = 5000;

} // namespace platform::ui
