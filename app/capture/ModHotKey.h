#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>

class CaptureRun;
class MakroState;
struct HotkeySettings;

// The global hot keys: registered on the receiving window, recorded by
// identity, and a press selects its profile and starts a capture request.
namespace ModHotKey {

// What a press acts on; set once when the main window loads.
void connect(CaptureRun& run, MakroState& makros, const HotkeySettings& settings);

// The hidden window that receives the hot keys for the program's life.
platform::desktop::HWND HotkeyWindow();

// Shift: Alt 1, Ctrl 2, Shift 4. A refused key shows texts 539, 540 and 541
// and gives false.
bool AddHotkey(platform::desktop::HWND hWnd, int32_t KeyCode, int32_t Shift, int32_t& ID);
bool RemoveHotkey(platform::desktop::HWND hWnd, int32_t KeyCode, int32_t Shift);
// True when no record is left.
bool RemoveAllHotkeys(platform::desktop::HWND hWnd);

} // namespace ModHotKey
