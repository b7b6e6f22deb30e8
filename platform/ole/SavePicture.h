#pragma once

#include "platform/ole/StdPicture.h"

#include <string>

namespace platform::ole {

// Writes a picture object to a file in the picture's own format: a bitmap
// picture gives a bitmap file of the bitmap's own depth (with its colour
// table up to 8 bits per pixel; 24 bits for 24- and 32-bit bitmaps). The file is written beside its name and
// renamed into place, so an existing file is replaced whole or, on failure,
// left as it was. Raises 91 for no picture object, 481 for a picture without
// a bitmap, and the file system's error (76, 70, 61, ...) when the file
// cannot be written.
void SavePicture(const Picture& picture, const std::string& fileName);

} // namespace platform::ole
