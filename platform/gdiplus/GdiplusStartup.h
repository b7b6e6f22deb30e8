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

// Whether the library is there at all, as a loader's probe for it would
// answer. Tests make it absent; while it is, every start fails with
// Win32Error.
bool gdiplusPresent();
void setGdiplusPresent(bool present);

// Starts the library for one user; every start gets its own token and the
// library runs while any token is live. Only version 1 is known.
GpStatus GdiplusStartup(GdiplusToken* token, const GdiplusStartupInput* input);

// Ends the start of that token: Ok, or InvalidParameter for a token that is not live.
GpStatus GdiplusShutdown(GdiplusToken token);

// One start of the library, shut down when the session ends or by stop();
// whoever else keeps the library running is not affected.
class GdiplusSession {
public:
    explicit GdiplusSession(uint32_t version = 1);
    ~GdiplusSession() { stop(); }
    GdiplusSession(GdiplusSession&& other) noexcept;
    GdiplusSession& operator=(GdiplusSession&& other) noexcept;

    // What the start answered.
    GpStatus status() const { return status_; }
    // The shut-down's status; Ok when there is no live start to end.
    GpStatus stop();

private:
    GdiplusToken token_ = 0;
    GpStatus status_ = Ok;
};

// True while at least one start is live; every other call fails with
// GdiplusNotInitialized before that.
bool gdiplusRunning();

} // namespace platform::gdiplus
