// Picture bytes through the image store's own readers (GDI+ absent), with
// zlib and without, then through what the control does with a loaded store.
#include "fuzz/PictaLoad.h"
#include "platform/gdiplus/GdiplusStartup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::gdiplus::setGdiplusPresent(false);
    capsilo::fuzz::loadAndUse(data, size, true);
    capsilo::fuzz::loadAndUse(data, size, false);
    return 0;
}
