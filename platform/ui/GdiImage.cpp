#include "platform/ui/GdiImage.h"

#include "platform/gdi/BitmapObject.h"

#include <algorithm>
#include <vector>

namespace platform::ui {

QImage toQImage(const gdi::BitmapObject& bitmap)
{
    QImage image(bitmap.width(), bitmap.height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* row = reinterpret_cast<gdi::ColorWord*>(image.scanLine(y));
        bitmap.readColors(y, 0, bitmap.width(), row);
        for (int x = 0; x < bitmap.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return image;
}

void copyOverlap(const gdi::BitmapObject& from, gdi::BitmapObject& to)
{
    const int w = std::min(from.width(), to.width());
    const int h = std::min(from.height(), to.height());
    std::vector<uint32_t> values(static_cast<size_t>(std::max(w, 0)));
    for (int y = 0; y < h; ++y) {
        from.readValues(y, 0, w, values.data());
        to.writeValues(y, 0, w, values.data());
    }
}

} // namespace platform::ui
