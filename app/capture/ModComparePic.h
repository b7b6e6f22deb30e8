#pragma once

#include "app/capture/PixelArray.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <vector>

namespace platform::forms {
class PictureBoxSurface;
}

// Whether a picture is one flat colour, and where a newer shot continues an
// older one. Pixels are compared as whole 32-bit words, top byte included,
// without tolerance.
namespace ModComparePic {

// The bitmap's pixels, rows top down; a bitmap whose size cannot be read
// leaves the 1 x 1 zero array.
void GetPicturePixels(PixelArray& pixels, platform::gdi::HBITMAP bitmap);

// One signature per row of the array.
void GetRowSignatures(std::vector<uint32_t>& signatures, const PixelArray& pixels);

constexpr uint32_t ShiftRight1(uint32_t value)
{
    return value >> 1;
}

// True when rows 1 to height - 2 all have the same signature; the first and
// the last row are never compared. Fewer than two rows, an unreadable or a
// missing picture: false.
bool IsPictureUniform(const platform::ole::Picture& picture);

// The first row m of A's picture, from startRow on, at which B's picture
// continues: B's row 0 equals A's row m, B's row rowCount - 1 equals A's row
// m + rowCount - 1, and at least 80 % of the rowCount rows agree (rows past
// A's end agree). 0 when none is found, as for a match at row 0. A negative
// startRow becomes 0 in the caller's variable.
int32_t FindPictureOverlap(const platform::forms::PictureBoxSurface& boxA,
    const platform::forms::PictureBoxSurface& boxB, int32_t& startRow, int32_t rowCount);

} // namespace ModComparePic
