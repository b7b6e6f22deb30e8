#pragma once

#include "app/capture/CaptureRun.h"
#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"

namespace capsilo::test {

// The buffer as the capture run prepares it before it calls a source.
inline platform::forms::PictureBox& prepareCaptureBuffer(platform::forms::PictureBox* box, CaptureRun& run)
{
    platform::forms::PictureBox& buffer = *box;
    buffer.AutoRedraw(true);
    run.State.CaptureOK = 0;
    buffer.BackColor(KeyColor);
    buffer.Width(1);
    buffer.Height(1);
    return buffer;
}

} // namespace capsilo::test
