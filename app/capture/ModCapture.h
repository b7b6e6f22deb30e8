#pragma once

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>

// The screen copies of the capture sources and overlays. Every copy uses
// SRCCOPY with CAPTUREBLT, so that layered windows appear in it. Failures
// show a message box "<description> Line: <n> <function>" and give what the
// function holds, normally no picture; no error leaves these functions.
namespace ModCapture {

enum CaptureMode : int32_t {
    ForegroundWindow = 1,
    Desktop = 2,
    ForegroundClient = 3,
    GivenWindow = 4,
    GivenClient = 5,
    FrozenRegion = 6,
    WindowWithMenus = 7,
    MenusOnly = 8,
    WindowsOnly = 9,
};

constexpr platform::gdi::DWORD kCaptureCopy = platform::gdi::SRCCOPY | platform::gdi::CAPTUREBLT;

// A window's device context, given back when it ends.
using WindowDC = platform::gdi::BorrowedDC<platform::desktop::HWND, &platform::desktop::ReleaseDC>;

// What the mode says to copy, as a picture; none for a mode outside 1 to 9,
// for WindowWithMenus (which leaves its composite in CapturedPic) and for a
// rectangle without pixels. hWnd is read by GivenWindow and set by
// ForegroundWindow, Desktop, ForegroundClient, GivenClient and
// WindowWithMenus. x, y, height and width (pixels) are FrozenRegion's
// selection; hWndClient is GivenClient's window.
platform::ole::Picture Capture(CaptureState& state, const CapturePictures& pictures, int32_t mode,
    platform::desktop::HWND& hWnd, int32_t x = 0, int32_t y = 0, int32_t height = 0, int32_t width = 0,
    platform::desktop::HWND hWndClient = 0);

// width x height pixels from (srcX, srcY) of the window's client or
// whole-window device context (hWnd 0: the screen's). A uniform result is
// copied again, up to ten times, and the last copy is returned whatever it
// shows. None when width or height is 0 or less.
platform::ole::Picture CaptureWindow(platform::desktop::HWND hWnd, bool useClientDC, int32_t srcX,
    int32_t srcY, int32_t width, int32_t height);

// A picture object that owns the bitmap (and palette, 0 for none).
platform::ole::Picture CrBMPPic(platform::gdi::HBITMAP hBitmap, platform::ole::HPALETTE hPalette);

// Appends to WindowList what WindowEnumProc takes of the top-level windows
// (kind 0), the windows of hWnd's thread (1) or hWnd's children (2).
void CollectWindows(CaptureState& state, int32_t kind, platform::desktop::HWND hWnd, bool allWindows);

} // namespace ModCapture
