#pragma once

#include "platform/forms/PictureBoxSurface.h"

// The bitmap of the picture a box shows (not of its drawing surface); 0 for
// none.
inline platform::gdi::HBITMAP shownBitmap(const platform::forms::PictureBoxSurface& box)
{
    const platform::ole::Picture& picture = box.Picture();
    return picture ? picture->Handle() : 0;
}
