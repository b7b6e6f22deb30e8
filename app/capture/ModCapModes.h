#pragma once

#include "app/capture/CaptureSources.h"
#include "platform/desktop/Desktop.h"
#include "platform/ole/StdPicture.h"

namespace platform::forms {
class PictureBox;
}

// The capture sources that need no selection by the user. Each leaves its
// result as CapturedPic's picture, draws the cursor into it when the
// profile's CapMouse is 1, and then sets CaptureOK; without a picture, or for
// a window without pixels, CaptureOK stays as it was. Failures pass on
// through the error chain, those of CapClientArea unchanged.
namespace ModCapModes {

// The foreground window, or the given one, cut to its shape. The part of the
// window beyond the desktop and outside its shape is KeyColor.
void CapWindow(CaptureSources& sources);
void CapChosenWindow(CaptureSources& sources, platform::desktop::HWND& hWnd);

// The listed top-level windows at their places on the buffer's background.
void CapAllWindows(CaptureSources& sources);
// The foreground window's client area.
void CapClientArea(CaptureSources& sources);
// The screen from (0, 0) to the desktop extent.
void CapDesktop(CaptureSources& sources);
// The foreground window's client area with its colours inverted, which
// shows a console's white-on-black text dark on light.
void CapDosWindow(CaptureSources& sources);
// The whole length of the window under the cursor, scrolled by the wheel
// and joined view by view; nothing over the desktop.
void CapScrolling(CaptureSources& sources);

// The sources on the frozen screen: each copies the desktop, shows the copy
// in its selection overlay and waits until the overlay clears the source's
// flag. A cancelled selection leaves CapturedPic without picture and
// CaptureOK as it was.
void CapRectangle(CaptureSources& sources);
void CapEllipse(CaptureSources& sources);
void CapFreehand(CaptureSources& sources);
void CapPolygon(CaptureSources& sources);
void CapMultiObject(CaptureSources& sources);
void CapObject(CaptureSources& sources);

// A copy of the desktop for the overlays: taken again while it is uniform,
// with pending events run in between, at most kFreezeRepeats times more;
// then the uniform copy is kept.
constexpr int kFreezeRepeats = 10;
platform::ole::Picture FreezeDesktop(CaptureSources& sources);

// Escape is down now, as the sources poll it while they wait.
bool EscapeHeld();

// The window's rectangle r (screen pixels) of a desktop copy onto the
// buffer, which is in pixel scale and sized to r; what lies beyond the copy
// is KeyColor. Error 481 without a copy.
void PaintWindowOfCopy(platform::forms::PictureBox& buffer, const platform::ole::Picture& copy,
    const platform::desktop::RECT& r);

} // namespace ModCapModes
