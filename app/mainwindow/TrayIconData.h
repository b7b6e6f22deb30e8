#pragma once

#include "platform/shell/NotifyIcon.h"

#include <cstdint>
#include <string>
#include <vector>

// The main window's tray-icon record, as the shell's notify call takes it.
using platform::shell::NIM_ADD;
using platform::shell::NIM_DELETE;
using platform::shell::NIM_MODIFY;
using platform::shell::NOTIFYICONDATA;

namespace ModTrayIcon {

// The icon's identity and its callback: the mouse-move message, so that the
// tray's clicks reach the callback window as mouse moves.
constexpr uint32_t kIconId = 2;
constexpr uint32_t kFlags
    = platform::shell::NIF_MESSAGE | platform::shell::NIF_ICON | platform::shell::NIF_TIP;
constexpr uint32_t kCallbackMessage = 512;
// What a tray click arrives as.
constexpr int32_t kLeftButtonDown = 513;
constexpr int32_t kRightButtonUp = 517;
constexpr size_t kTipLength = 128;

// "Capsilo 3 SE (Version 3.0.22)", each further line after a line feed,
// then a NUL, cut at and filled with spaces to the tip field's 128
// characters.
std::string Tip(int32_t major, int32_t minor, int32_t revision, const std::vector<std::string>& lines = {});

// The record of the program's icon: its window, its icon and its tip.
NOTIFYICONDATA Record(platform::ui::Hwnd window, platform::gdi::HICON icon, std::string tip);

// The mouse message of a callback that arrived as a move to x twips.
int32_t Message(float x, float twipsPerPixelX);

} // namespace ModTrayIcon
