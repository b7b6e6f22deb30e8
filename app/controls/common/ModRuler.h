#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

// The three-dimensional edge of the ruler's drawing window: border styles
// 0 none, 1 sunken, 2 thin sunken, 3 raised, 4 thin raised, 5 bump,
// 6 etched; any other value is stripped as 0 and draws nothing.
namespace ModRuler {

// Installs the edge procedure (a hook of WM_NCPAINT, kept as the window
// property "SED_OLDPROC", one per window however often this runs) and
// records the style as "SED_BORDERS". True when the window had a procedure
// to chain to, which every existing window has.
bool SetEdgeBorder(platform::ui::Hwnd hwnd, int32_t borderStyle);
// Clears WS_BORDER and WS_THICKFRAME and sets the extended edge of the
// style: WS_EX_CLIENTEDGE (2 pixels) or WS_EX_STATICEDGE (1 pixel).
void SetEdgeStyleBits(platform::ui::Hwnd hwnd, int32_t borderStyle);
// Paints the edge on WM_NCPAINT and returns 0; only WM_NCPAINT is hooked,
// so every other message keeps the window's own handling.
intptr_t EdgeBorderProc(
    platform::ui::Hwnd hwnd, uint32_t uMsg, platform::ui::WPARAM wParam, platform::ui::LPARAM lParam);
void DrawEdgeBorder(platform::ui::Hwnd hwnd, platform::ui::WPARAM wParam, int32_t borderStyle);

} // namespace ModRuler
