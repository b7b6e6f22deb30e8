/*
 * Keeps one program-wide record of GDI+ starts: the set of live tokens and a switch that makes the
 * library look absent. A start adds a token and a shutdown removes it, so the library counts as
 * running until the last one is gone. GdiplusSession ties one such pair to an object and hands the
 * token on when moved.
 */
#include "platform/gdiplus/GdiplusStartup.h"

#include <set>
#include <utility>

namespace platform::gdiplus {

namespace {

// The program is single-threaded; the tokens need no lock.
struct Starts {
    std::set<GdiplusToken> live;
    GdiplusToken last = 0;
    bool present = true;
};

Starts& starts()
{
    static Starts s;
    return s;
}

} // namespace

bool gdiplusPresent()
{
    return starts().present;
}

void setGdiplusPresent(bool present)
{
    starts().present = present;
}

GpStatus GdiplusStartup(GdiplusToken* token, const GdiplusStartupInput* input)
{
    if (!token || !input)
        return InvalidParameter;
    *token = 0;
    if (!starts().present)
        return Win32Error;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    Starts& s = starts();
    // Skips 0, which means no start, and tokens still live: after 0xFFFFFFFF the counter wraps to
    // 0, tries 1, and goes on to 2 if 1 is live.
    do
        ++s.last;
    while (s.last == 0 || s.live.count(s.last));
    s.live.insert(s.last);
    *token = s.last;
    return Ok;
}

GpStatus GdiplusShutdown(GdiplusToken token)
{
    return starts().live.erase(token) ? Ok : InvalidParameter;
}

GdiplusSession::GdiplusSession(uint32_t version)
{
    GdiplusStartupInput input;
    input.GdiplusVersion = version;
    status_ = GdiplusStartup(&token_, &input);
}

GdiplusSession::GdiplusSession(GdiplusSession&& other) noexcept
    : token_(std::exchange(other.token_, 0))
    , status_(other.status_)
{
}

GdiplusSession& GdiplusSession::operator=(GdiplusSession&& other) noexcept
{
    if (this != &other) {
        stop();
        token_ = std::exchange(other.token_, 0);
        status_ = other.status_;
    }
    return *this;
}

GpStatus GdiplusSession::stop()
{
    // The token is zeroed as it is passed on, so a second stop() or the destructor ends nothing
    // twice.
    return token_ ? GdiplusShutdown(std::exchange(token_, 0)) : Ok;
}

bool gdiplusRunning()
{
    return !starts().live.empty();
}

} // namespace platform::gdiplus
