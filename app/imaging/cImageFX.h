#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <functional>

// Effects from one device context onto another. Positions and sizes are
// pixels. The pixel effects leave destination pixels whose source pixel has
// the mask colour unchanged, and show a failure in a message box.
class cImageFX {
public:
    using HDC = platform::gdi::HDC;

    // Events to the object's holder; unset ones are not raised.
    std::function<void(int32_t maximum)> InitProgress;
    std::function<void(int32_t position)> Progress;
    std::function<void(int32_t milliseconds)> Complete;

    // The colour arguments are OLE colours; a system colour is translated and
    // written back.
    void FxGrayScale(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, uint32_t& maskColor);
    void FxAlphaBlend(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, uint8_t alpha, uint32_t& maskColor);
    void FxSaturation(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, uint8_t value, uint32_t& maskColor);
    void FxTransBlt(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, uint32_t& maskColor);
    void FxBitBlt(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC, int32_t srcX,
        int32_t srcY);
    void FxStretchBlt(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH);
    // Source width and height 0 take the rest of the screen and are written
    // back.
    void FxScreenShot(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t& srcX,
        int32_t& srcY, int32_t& srcW, int32_t& srcH, bool includeCursor);
    void FxColorFill(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, uint8_t value, uint32_t& tintColor,
        uint32_t& maskColor);

private:
    // c: source pixel, d: destination pixel in and out, 3 bytes blue, green, red.
    using PixelRule = std::function<void(const uint8_t* s, uint8_t* d)>;
    void PixelEffect(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
        int32_t srcX, int32_t srcY, uint32_t& maskColor, const PixelRule& rule);
    void raiseComplete(uint32_t startTick);
    static void drawCursor(HDC dc);
};
