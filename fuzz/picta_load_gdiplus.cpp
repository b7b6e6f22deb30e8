// Picture bytes through the image store with GDI+ there: its readers first,
// then GDI+ for what they leave, and the PNG copy kept as the original format.
#include "fuzz/PictaLoad.h"
#include "platform/gdiplus/GdiplusStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const platform::gdiplus::GdiplusSession session;
    if (session.status() != platform::gdiplus::Ok || !picta::c32bppDIB().isGDIplusEnabled())
        std::abort();
    capsilo::fuzz::loadAndUse(data, size, true);
    return 0;
}
