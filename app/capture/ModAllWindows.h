#pragma once

#include "app/capture/CaptureState.h"

// The top-level windows on the desktop, as the all-windows capture paints
// them.
namespace ModAllWindows {

// Rebuilds WindowTable: the visible unowned top-level windows that are not
// minimised, then the visible bordered ones that are not minimised; a window
// that is both is listed twice. Untitled windows are left out.
void ListWindows(CaptureState& state);

bool EnumTopWindowsProc(CaptureState& state, platform::desktop::HWND hwnd);
bool EnumBorderedWindowsProc(CaptureState& state, platform::desktop::HWND hwnd);

// keepUntitled 0: a window without a title is not added. The class name is
// cut to 63 characters, a title longer than 256 to 255.
void AddWindowRow(CaptureState& state, platform::desktop::HWND hwnd, int32_t keepUntitled);

} // namespace ModAllWindows
