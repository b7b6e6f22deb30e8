#pragma once

// What a widget shows, read back from a grab of it.
#include <QImage>
#include <QWidget>

#include <cstdint>

namespace capsilo::test {

// The pixel as a COLORREF (0x00BBGGRR).
inline uint32_t shownPixel(QWidget& widget, int x, int y)
{
    const QRgb p = widget.grab().toImage().pixel(x, y);
    return static_cast<uint32_t>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
}

} // namespace capsilo::test
