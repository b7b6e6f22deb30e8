// Picture bytes of any kind through the image loader, then through what callers
// do with a loaded image: its size, every frame, a few pixels, a clone.
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <cstdint>
#include <cstdlib>

using namespace platform::gdiplus;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const GdiplusSession session;
    if (session.status() != Ok)
        std::abort();

    GpImage* loaded = nullptr;
    if (GdipLoadImageFromStream({ data, size }, &loaded) != Ok) {
        if (loaded)
            std::abort(); // a failure leaves no image
        return 0;
    }
    const ImagePtr image(loaded);
    uint32_t width = 0, height = 0, frames = 1;
    GdipGetImageWidth(loaded, &width);
    GdipGetImageHeight(loaded, &height);
    if (width == 0 || height == 0)
        std::abort();
    GdipImageGetFrameCount(loaded, &FrameDimensionTime, &frames);
    ARGB sink = 0;
    for (uint32_t i = 0; i < frames && i < 64; ++i) {
        GdipImageSelectActiveFrame(loaded, &FrameDimensionTime, i);
        GdipBitmapGetPixel(loaded, 0, 0, &sink);
        GdipBitmapGetPixel(loaded, int32_t(width - 1), int32_t(height - 1), &sink);
    }
    if (uint64_t(width) * height <= 1 << 20) {
        GpImage* clone = nullptr;
        if (GdipCloneImage(loaded, &clone) == Ok)
            GdipDisposeImage(clone);
    }
    return 0;
}
