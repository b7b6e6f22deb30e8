/*
 * Copies the capture buffer's surface into a new bitmap through a memory device context and wraps
 * it as a picture. DCPic lends its device context as the model for both.
 */
#include "app/capture/ModCapDC.h"

#include "app/capture/ModCapture.h"
#include "platform/core/Convert.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Gdi.h"

using namespace platform::gdi;

namespace ModCapDC {

platform::ole::Picture CopyDCPicture(const CapturePictures& pictures)
{
    return CopyDCPicture(loaded(pictures.CapturedPic), loaded(pictures.DCPic));
}

platform::ole::Picture CopyDCPicture(
    const platform::forms::PictureBoxSurface& CapturedPic, platform::forms::PictureBox& DCPic)
{
    DCPic.Width(CapturedPic.Width());
    DCPic.Height(CapturedPic.Height());
    const HDC reference = DCPic.hDC();
    // At 15 twips per pixel, 1507.5 twips are 100.5 pixels and give 100, while 1522.5 twips are
    // 101.5 and give 102.
    const auto w = static_cast<int>(
        platform::core::roundHalfEven(CapturedPic.Width() / platform::forms::Screen().TwipsPerPixelX()));
    const auto h = static_cast<int>(
        platform::core::roundHalfEven(CapturedPic.Height() / platform::forms::Screen().TwipsPerPixelY()));
    const UniqueDC memory(CreateCompatibleDC(reference));
    // Made from reference, not from the memory context: a new memory context holds a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(reference, w, h);
    {
        // The block ends the selection before the bitmap is handed to CrBMPPic.
        const ScopedSelect selected(memory.get(), bitmap);
        BitBlt(memory.get(), 0, 0, w, h, CapturedPic.hDC(), 0, 0, SRCCOPY);
    }
    return ModCapture::CrBMPPic(bitmap, 0);
}

} // namespace ModCapDC
