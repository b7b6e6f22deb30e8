/*
 * Sizes a form to its picture and builds a window region from the pixels that differ from a key
 * colour. Each pixel row is split into horizontal runs, and the runs are merged into one region
 * that is given to the window at the end. Sizes are held in twips for the form and converted to
 * pixels for the scan.
 */
#include "app/foundation/ModSkinWindow.h"

#include "platform/core/Convert.h"
#include "platform/forms/PictureBoxSurface.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/Window.h"

namespace {

int32_t wholePixels(double twips, double twipsPerPixel)
{
    // Rounding keeps a quotient such as 99.9999 from being cut to 99; 1500 twips at 15 per pixel
    // give 100.
    return static_cast<int32_t>(platform::core::roundHalfEven(twips / twipsPerPixel));
}

} // namespace

void ShapeWindowFromPicture(
    platform::forms::Form& form, platform::forms::PictureBox& box, int32_t& transparentColor)
{
    using namespace platform;
    // The box must take the picture's size before its width and height are read below.
    box.AutoSize(true);
    box.AutoRedraw(true);
    const forms::ScreenObject& screen = forms::Screen();
    // The box's size is in the form's scale mode.
    const bool pixels = form.ScaleMode() == forms::vbPixels;
    const double boxWidth = box.Width() * (pixels ? screen.TwipsPerPixelX() : 1.0);
    const double boxHeight = box.Height() * (pixels ? screen.TwipsPerPixelY() : 1.0);
    form.Width(boxWidth - 30);
    form.Height(boxHeight - 30);

    const gdi::HDC dc = box.hDC();
    // Black, 0, counts as below 1, so it cannot be requested as the key; the top-left pixel
    // decides then.
    if (transparentColor < 1)
        transparentColor = static_cast<int32_t>(gdi::GetPixel(dc, 0, 0));
    const auto key = static_cast<gdi::COLORREF>(transparentColor);
    const int32_t rows = wholePixels(boxHeight, screen.TwipsPerPixelY());
    const int32_t columns = wholePixels(boxWidth, screen.TwipsPerPixelX());

    // CombineRgn needs an existing region as its destination, so the union starts from an empty
    // one.
    gdi::UniqueGdiObject region(gdi::CreateRectRgn(0, 0, 0, 0));
    for (int32_t y = 0; y < rows; ++y) {
        int32_t x = 0;
        while (x < columns) {
            while (x < columns && gdi::GetPixel(dc, x, y) == key)
                ++x;
            if (x >= columns)
                break;
            int32_t e = x;
            while (e < columns && gdi::GetPixel(dc, e, y) != key)
                ++e;
            // The right and bottom edges are exclusive: with the key at columns 0 to 2 and 7 to 9,
            // x is 3 and e is 7, which covers columns 3 to 6 of this one row.
            const gdi::UniqueGdiObject run(gdi::CreateRectRgn(x, y, e, y + 1));
            gdi::CombineRgn(region.get(), region.get(), run.get(), gdi::RGN_OR);
            x = e;
        }
    }
    // The window owns its shape once it is set.
    if (ui::SetWindowRgn(form.hWnd(), region.get(), true))
        region.release();
}
