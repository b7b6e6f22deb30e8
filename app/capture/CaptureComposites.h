#pragma once

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "platform/desktop/Desktop.h"
#include "platform/ole/StdPicture.h"

namespace platform::forms {
class PictureBox;
}

// The copies that draw several windows into the capture buffer.
namespace CaptureComposites {

// Collects the popup menus open over the foreground window and draws them,
// the last collected first, into the buffer at their places relative to the
// window's corner. The composite stays in the buffer.
void DrawOpenMenus(
    CaptureState& state, platform::forms::PictureBox& buffer, platform::desktop::HWND foreground);

// Draws the windows of WindowList, the last first, relative to the corner of
// origin; the buffer's image.
platform::ole::Picture DrawListedWindows(
    CaptureState& state, platform::forms::PictureBox& buffer, platform::desktop::HWND origin);

// Paints the listed top-level windows from a fresh desktop copy onto the
// cleared buffer at the desktop extent; the rest keeps the buffer's
// background colour. line receives the failing step.
platform::ole::Picture PaintListedWindows(
    CaptureState& state, const CapturePictures& pictures, const platform::desktop::RECT& extent, long& line);

} // namespace CaptureComposites
