#pragma once

#include "app/capture/PixelArray.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/StdPicture.h"

namespace platform::forms {
class PictureBox;
}

// A picture's 32-bit pixels, their negative, and the pixels put back into a
// picture box.
namespace ModInvert {

// A bitmap header whose bmBits points to 32-bit rows, bottom up unless
// topDown (a picture's own top-down memory).
struct PixelHeader {
    platform::gdi::BITMAP bitmap;
    bool topDown = false;
};

// Source: a private copy of the pixels; destination: the pixels to change.
struct PixelBlock {
    PixelHeader source;
    PixelHeader destination;
};

// Fills block from the picture. With useOwnPixels a 32-bit section's own
// memory is the destination, so that the picture changes in place; any
// other picture is read into destinationArray. The arrays must outlive the
// block's use. False, with a message box when showErrors, when the
// picture's header or pixels cannot be read.
bool PictureToPixels(const platform::ole::Picture& picture, PixelBlock& block, PixelArray& sourceArray,
    PixelArray& destinationArray, bool useOwnPixels, bool showErrors);

// Destination pixel = source pixel XOR 0xFFFFFF: the colour inverted, the
// top byte kept. Always true.
bool InvertPixels(PixelBlock& block);

// Shows the pixels in the box: in place when they are its picture's own or
// fit its picture's section, else as a new picture. False, with a message
// box, when no new picture can be made.
bool PixelsToPicture(platform::forms::PictureBox& box, const PixelHeader& destination, bool makeNew);

} // namespace ModInvert
