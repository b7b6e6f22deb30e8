#pragma once

#include "app/capture/CapturePictures.h"
#include "platform/ole/StdPicture.h"

namespace platform::forms {
class PictureBoxSurface;
}

// A picture of what the capture buffer shows.
namespace ModCapDC {

// What CapturedPic shows (its persistent image), as a new picture of its size
// in whole pixels, each side rounded halves to even; DCPic takes the buffer's
// size and gives the reference device context. None when the system refuses
// the picture. Errors reach the caller.
platform::ole::Picture CopyDCPicture(const CapturePictures& pictures);
platform::ole::Picture CopyDCPicture(
    const platform::forms::PictureBoxSurface& CapturedPic, platform::forms::PictureBox& DCPic);

} // namespace ModCapDC
