#include "platform/ui/internal/GdiImage.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

// A 6 x 4 bitmap of the depth and row order whose pixel (x, y) is the colour
// 0x00RRGGBB with red 40 x, green 60 y and blue 0x33.
gdi::HBITMAP pattern(int bpp, bool topDown)
{
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = 6;
    info.bmiHeader.biHeight = topDown ? -4 : 4;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<gdi::WORD>(bpp);
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    const gdi::HDC dc = gdi::CreateCompatibleDC(0);
    const gdi::HGDIOBJ old = gdi::SelectObject(dc, bitmap);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            gdi::SetPixel(dc, x, y, gdi::RGB(40 * x, 60 * y, 0x33));
    gdi::SelectObject(dc, old);
    gdi::DeleteDC(dc);
    return bitmap;
}

} // namespace

// Rows read in place and rows converted must paint the same pixels, and only
// inside the damaged area.
TEST(DrawBitmap, PaintsTheDamagedPartOfEveryKindOfBitmapAtItsOrigin)
{
    struct Case {
        const char* name;
        int bpp;
        bool topDown;
    };
    for (const Case& c : { Case { "32-bit top-down, read in place", 32, true },
             Case { "32-bit bottom-up, converted", 32, false }, Case { "24-bit, converted", 24, true } }) {
        SCOPED_TRACE(c.name);
        const gdi::HBITMAP handle = pattern(c.bpp, c.topDown);
        auto bitmap = gdi::lookup<gdi::BitmapObject>(handle);
        ASSERT_TRUE(bitmap);
        QImage target(12, 8, QImage::Format_RGB32);
        target.fill(Qt::black);
        {
            QPainter painter(&target);
            // Two damaged rectangles, one reaching past the bitmap.
            const QRegion damage = QRegion(3, 2, 2, 2) + QRegion(6, 4, 10, 10);
            ui::drawBitmap(painter, QPoint(2, 1), *bitmap, damage);
        }
        std::string shown;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 12; ++x) {
                const QRgb p = target.pixel(x, y);
                const int bx = x - 2, by = y - 1;
                if ((p & 0xFFFFFF) == 0)
                    shown += '.';
                else
                    shown += p == qRgb(40 * bx, 60 * by, 0x33) ? 'o' : '?';
            }
            shown += '\n';
        }
        EXPECT_EQ(shown,
            "............\n"
            "............\n"
            "...oo.......\n"
            "...oo.......\n"
            "......oo....\n"
            "............\n"
            "............\n"
            "............\n");
        gdi::DeleteObject(handle);
    }
}
