#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QCursor>

namespace platform::ui {

// The cursor of a cursor or icon handle: the system's own shapes for the
// system cursors, else the image with its hot spot; the arrow for 0 or a
// handle that is no cursor.
QCursor toQCursor(gdi::HCURSOR cursor);

} // namespace platform::ui
