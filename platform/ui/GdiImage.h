#pragma once

#include <QImage>

namespace platform::gdi {
class BitmapObject;
}

namespace platform::ui {

// The pixels of a GDI bitmap as an opaque image (RGB32), for painting.
QImage toQImage(const gdi::BitmapObject& bitmap);
// Copies the top-left part that both bitmaps cover.
void copyOverlap(const gdi::BitmapObject& from, gdi::BitmapObject& to);

} // namespace platform::ui
