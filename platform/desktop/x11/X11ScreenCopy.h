#pragma once

// Copies of the root window's pixels into 0x00RRGGBB words: through one
// shared-memory segment, kept and grown as copies need it, or through the
// connection when the server shares no memory with us.
#include "platform/desktop/x11/X11Connection.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstddef>
#include <cstdint>

namespace platform::desktop::x11 {

class X11ScreenCopy {
public:
    X11ScreenCopy(X11Connection& connection, bool sharedMemory);
    ~X11ScreenCopy();
    X11ScreenCopy(const X11ScreenCopy&) = delete;
    X11ScreenCopy& operator=(const X11ScreenCopy&) = delete;

    bool sharesMemory() const { return sharesMemory_; }
    // The rectangle (root pixels, inside the root) into rows stride bytes
    // apart; false when the server refuses it.
    bool copy(int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride);

private:
    bool copyShared(int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride);
    bool copyThroughConnection(
        int x, int y, int width, int height, std::uint32_t* pixels, std::size_t stride);
    bool attach(std::size_t bytes);
    void detach();

    X11Connection& x_;
    Visual* visual_;
    int depth_;
    bool sharesMemory_ = false;
    XShmSegmentInfo segment_ {};
    std::size_t segmentBytes_ = 0;
};

// Converts one image's pixels by its channel masks; exposed for the
// visuals a test server cannot make.
void convertImage(const XImage& image, std::uint32_t* pixels, std::size_t stride);

} // namespace platform::desktop::x11
