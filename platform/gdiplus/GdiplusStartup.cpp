#include "platform/gdiplus/GdiplusStartup.h"

#include <set>

namespace platform::gdiplus {

namespace {

// The program is single-threaded; the tokens need no lock.
struct Starts {
    std::set<GdiplusToken> live;
    GdiplusToken last = 0;
};

Starts& starts()
{
    static Starts s;
    return s;
}

} // namespace

GpStatus GdiplusStartup(GdiplusToken* token, const GdiplusStartupInput* input)
{
    if (!token || !input)
        return InvalidParameter;
    *token = 0;
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    Starts& s = starts();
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

bool gdiplusRunning()
{
    return !starts().live.empty();
}

} // namespace platform::gdiplus
