#pragma once

#include "platform/ole/StdPicture.h"

// The capture buffer CapturedPic of the main window as the savers see it.
class CaptureBuffer {
public:
    virtual ~CaptureBuffer() = default;
    // The picture object assigned to the buffer (not what was drawn onto it
    // afterwards), or none.
    virtual platform::ole::Picture CapturedPicture() const = 0;
    // The buffer's image: its picture with what was drawn onto it after the
    // picture was assigned; none before the first capture.
    virtual platform::ole::Picture CapturedImage() const { return CapturedPicture(); }
};
