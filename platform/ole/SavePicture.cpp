/*
 * Turns a picture's bitmap into the bytes of a bitmap file and puts them under the given name. The
 * pixels are fetched in the depth to be written and the whole file is built in memory first. The
 * disk is touched last, so an unusable picture raises before any file is replaced.
 */
#include "platform/ole/SavePicture.h"

#include "platform/core/FileReplacement.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdiplus/internal/BmpFile.h"

#include <vector>

namespace platform::ole {

void SavePicture(const Picture& picture, const std::string& fileName)
{
    if (!picture)
        core::raise(core::vbErrObjectNotSet);
    gdi::BITMAP bm;
    if (picture->Handle() == 0 || gdi::GetObject(picture->Handle(), bm) == 0 || bm.bmWidth <= 0
        || bm.bmHeight <= 0)
        core::raise(core::vbErrInvalidPicture);
    // Bitmaps carry no alpha, so 32-bit pixels lose nothing in 24 bits, and no
    // reader takes the unused fourth byte for transparency.
    gdi::WORD depth = bm.bmBitsPixel;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16)
        depth = 24;

    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight; // bottom-up, as a bitmap file stores its rows
    info.bmiHeader.biBitCount = depth;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits take 120 bits, rounded up to 128, so 16
    // bytes.
    const size_t stride = (size_t(bm.bmWidth) * depth + 31) / 32 * 4;
    std::vector<uint8_t> bits(stride * size_t(bm.bmHeight));
    if (gdi::GetDIBits(
            0, picture->Handle(), 0, gdi::UINT(bm.bmHeight), bits.data(), &info, gdi::DIB_RGB_COLORS)
        != bm.bmHeight)
        core::raise(core::vbErrInvalidPicture);

    // The table is written in full, with 2, 16 or 256 entries for 1, 4 or 8 bits; a biClrUsed of 0
    // means just that in a bitmap file.
    const size_t colors = depth <= 8 ? size_t(1) << depth : 0;
    info.bmiHeader.biClrUsed = 0;
    const std::vector<uint8_t> file
        = gdiplus::BmpFileBytes(info.bmiHeader, std::span<const gdi::RGBQUAD>(info.bmiColors, colors), bits);
    if (const int error = core::replaceFile(fileName, file.data(), file.size()))
        core::raiseSystemError(error);
}

} // namespace platform::ole
