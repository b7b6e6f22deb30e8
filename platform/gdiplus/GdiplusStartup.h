#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

namespace platform::gdiplus {

// Identifies one start of the library; 0 is no start.
using GdiplusToken = uint32_t;

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    void* DebugEventCallback = nullptr; // not called
    bool SuppressBackgroundThread = false;
    bool SuppressExternalCodecs = false;
};

// Starts the library for one user; every start gets its own token and the
// library runs while any token is live. Only version 1 is known.
GpStatus GdiplusStartup(GdiplusToken* token, const GdiplusStartupInput* input);

// Ends the start of that token: Ok, or InvalidParameter for a token that is not live.
GpStatus GdiplusShutdown(GdiplusToken token);

// True while at least one start is live; every other call fails with
// GdiplusNotInitialized before that.
bool gdiplusRunning();

} // namespace platform::gdiplus
