#pragma once

#include "platform/ole/StdPicture.h"

#include <string>

namespace platform::forms {

// A picture file (BMP, PNG, JPEG, GIF, ICO) as a picture object with a
// 32-bit bitmap of its own (straight alpha), marked Transparent when any of
// its pixels is not opaque; a cursor file (CUR) as a cursor picture with its
// hot spot; "" gives no picture. 53 for a missing file, 481 for one that
// holds no picture.
ole::Picture LoadPicture(const std::string& file);

} // namespace platform::forms
