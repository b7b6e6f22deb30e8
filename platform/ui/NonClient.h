#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

namespace platform::ui {

constexpr int32_t WS_BORDER = 0x800000;
constexpr int32_t WS_THICKFRAME = 0x40000;
constexpr int32_t WS_EX_WINDOWEDGE = 0x100;
constexpr int32_t WS_EX_STATICEDGE = 0x20000;
constexpr uint32_t SWP_NOOWNERZORDER = 0x200;

// The non-client edge of a child window: WS_EX_CLIENTEDGE gives 2 pixels,
// WS_EX_STATICEDGE 1 (both: 3) on every side. The extended style takes effect
// at SetWindowPos with SWP_FRAMECHANGED, which shrinks the client area
// (GetClientRect) by the edge and sends WM_NCPAINT; resizing the window sends
// it again. WM_NCPAINT goes through the window's message hooks; unhandled, it
// draws the style's standard sunken edges. GetWindowDC of a window with an
// edge draws on the whole window, of which the edge shows. Top-level windows
// keep their frame from the window manager and have no such edge.
constexpr uint32_t WM_NCPAINT = 0x0085;
// Sent at SWP_FRAMECHANGED, once the new edge is in effect and before
// WM_NCPAINT, through the window's hooks alone: who shows the client area
// learns where it now lies.
constexpr uint32_t WM_NCCALCSIZE = 0x0083;

// The edge's width in pixels, 0 when none is in effect.
int nonClientEdge(Hwnd hwnd);

} // namespace platform::ui
