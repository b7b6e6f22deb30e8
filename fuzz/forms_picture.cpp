// A picture file of any bytes through the forms' LoadPicture: a picture with
// a 32-bit bitmap of the file's size, or error 481, never anything else.
#include "fuzz/Support.h"
#include "platform/core/VbError.h"
#include "platform/forms/LoadPicture.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    capsilo::fuzz::startGui();
    const std::string& file = capsilo::fuzz::bytesFile(data, size);
    platform::ole::Picture picture;
    try {
        picture = platform::forms::LoadPicture(file);
    } catch (const platform::core::VbError& e) {
        if (e.number() != platform::core::vbErrInvalidPicture)
            std::abort();
        return 0;
    }
    platform::gdi::BITMAP bm;
    if (!picture || !platform::gdi::GetObject(picture->Handle(), bm) || bm.bmBitsPixel != 32
        || bm.bmWidth != picture->pixelWidth() || bm.bmHeight != picture->pixelHeight())
        std::abort();
    return 0;
}
