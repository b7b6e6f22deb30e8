#pragma once

#include "app/capture/CaptureState.h"
#include "app/foundation/ModWindowsVersion.h"
#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <string>

namespace platform::forms {
class PictureBox;
}

// The mouse cursor drawn into a finished capture.
namespace ModCapMouse {

// Draws the current cursor (shown or not) into box where the user saw it,
// relative to hWnd's window rectangle, with the offsets of the capture
// source quelle (the profile's Quelle) and of the version name; source 9
// also takes state's multi-area origin. Commits the image as the box's
// picture and leaves the box in twips. Reports its own failures in a
// message box; none leaves it.
void CapMouse(const CaptureState& state, int16_t quelle, platform::forms::PictureBox& box,
    platform::desktop::HWND hWnd, const std::string& versionName = GetWindowsVersionName());

} // namespace ModCapMouse
