#pragma once

#include "platform/ole/StdPicture.h"

#include <QIcon>

namespace platform::forms {

// A list item's icon from a picture; none for an empty picture.
QIcon pictureIcon(const ole::Picture& picture);

} // namespace platform::forms
