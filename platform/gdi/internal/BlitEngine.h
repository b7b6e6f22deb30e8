#pragma once

#include "platform/gdi/internal/DcObject.h"

#include <memory>
#include <optional>

namespace platform::gdi {

// A rectangle by origin and signed extent; a negative extent runs from the
// origin towards smaller coordinates and mirrors a stretch. 64 bits, so no
// sum of two 32-bit arguments overflows.
struct BlitRect {
    long long x = 0;
    long long y = 0;
    long long w = 0;
    long long h = 0;
};

// The pixels a transfer reads: a bitmap, or else a device context, which is
// asked for the pixels of the rectangle the transfer reads and nothing more.
struct BlitSource {
    const BitmapObject* bitmap = nullptr;
    // The source device context's background colour: colour pixels of it
    // become 1 in a monochrome device bitmap, all others 0. Absent for DIB
    // memory of a caller, whose colours go to the nearest of black and white.
    std::optional<COLORREF> bkColor;
    const DcObject* dc = nullptr;
};

// Copies (stretching, mirroring) src onto dst of dc's target with a ternary
// raster operation and a stretch mode. Clipped to the target, the clipping
// region and the source; destination pixels without a source pixel stay.
// Fails when the source gives no pixels for what it reads.
bool stretchBlit(
    const DcObject& dc, const BlitSource& src, BlitRect dst, BlitRect srcRect, DWORD rop, int mode);

// Blends src onto dst by the documented rule, rounded to the nearest:
//   AC_SRC_ALPHA: a = sA * SCA / 255, d = s * SCA / 255 + d * (255 - a) / 255
//   (each term rounded, the sum at most 255), the alpha byte likewise;
//   constant alpha: d = (s * SCA + d * (255 - SCA)) / 255 for all four bytes.
// Fails for negative extents, a source rectangle outside the source, and,
// when anything is visible, AC_SRC_ALPHA with a source that is not 32 bits
// per pixel. rowPath false: 32-bit targets too go through the general
// reading and writing of pixel values (the same pixels, for comparison).
bool alphaBlend(const DcObject& dc, const BlitSource& src, BlitRect dst, BlitRect srcRect,
    BLENDFUNCTION blend, bool rowPath = true);

// A bitmap over DIB memory of a caller as the header describes it (rows to
// 4 bytes, bottom-up for a positive height), with the header's colour table;
// rows overrides the height for a band of scan lines. None when invalid.
std::shared_ptr<BitmapObject> dibView(
    const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits, long long rows = 0);

// A device context drawing on a bitmap without entering the handle table,
// for the DIB transfer calls.
std::shared_ptr<DcObject> scratchDC(std::shared_ptr<BitmapObject> target);

} // namespace platform::gdi
