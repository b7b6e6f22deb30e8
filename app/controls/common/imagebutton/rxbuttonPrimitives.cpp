/*
 * Does the colour arithmetic and the basic GDI drawing that the style painters build on. Colours
 * are split into channels, worked on one channel at a time and joined again, which requires each
 * result to stay within 0 to 255. Gradients are computed in memory as a 32-bit block and sent to
 * the device context in one call, while lines, frames and fills use GDI objects that live only for
 * the call.
 */
#include "app/controls/common/imagebutton/rxbuttonPaint.h"

#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::gdi;

namespace rxbuttonPaint {

namespace {

// Channels as the button splits a colour: And 255 after a division that
// truncates toward zero, so a negative colour splits as its low bytes do not.
struct Channels {
    int32_t r, g, b;
};

// The untranslated colour -1 splits into (255, 0, 0): -1 & 255 is 255, but -1 / 256 truncates to
// 0.
Channels splitChannels(int32_t colour)
{
    return { colour & 255, (colour / 256) & 255, (colour / 65536) & 255 };
}

int32_t joinChannels(int32_t r, int32_t g, int32_t b)
{
    return r + g * 256 + b * 65536;
}

// Relies on the default floating-point rounding mode: 126.5 gives 126 and 127.5 gives 128.
int32_t roundHalfEven(double v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

COLORREF gdiColour(int32_t colour)
{
    return static_cast<COLORREF>(colour);
}

} // namespace

int32_t TranslateColor(uint32_t oleColor, uint32_t)
{
    platform::ole::COLORREF rgb = 0;
    // -1 cannot be mistaken for a translated colour, because an RGB COLORREF has a zero top byte.
    // The palette argument is ignored.
    if (platform::ole::OleTranslateColor(oleColor, &rgb) != platform::ole::S_OK)
        return -1;
    return static_cast<int32_t>(rgb);
}

int32_t MixColors(int32_t colour1, int32_t colour2)
{
    const Channels a = splitChannels(colour1);
    const Channels b = splitChannels(colour2);
    return joinChannels(
        roundHalfEven((a.r + b.r) / 2.0), roundHalfEven((a.g + b.g) / 2.0), roundHalfEven((a.b + b.b) / 2.0));
}

int32_t ShiftColor(int32_t colour, float amount)
{
    // The sum is taken in double precision from the single-precision amount:
    // 0.3f lies just above 0.3, and 76.5000003 must round up to 77.
    const double step = static_cast<double>(amount) * 255.0;
    const auto shift = [&](int32_t c) {
        const int32_t v = roundHalfEven(c + step);
        // One bound per direction is enough, as c starts within 0 to 255. With 0.3f, 200 becomes
        // 277 and is capped at 255; with -0.3f, 50 becomes -27 and is raised to 0.
        return amount > 0 ? std::min(v, 255) : std::max(v, 0);
    };
    const Channels c = splitChannels(colour);
    return joinChannels(shift(c.r), shift(c.g), shift(c.b));
}

void DrawGradient(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour1,
    int32_t colour2, int32_t direction)
{
    if (width <= 0 || height <= 0)
        return;
    // The mask makes a colour of -1 split as white here, unlike in MixColors and ShiftColor.
    const Channels c1 = splitChannels(colour1 & 0xFFFFFF);
    const Channels c2 = splitChannels(colour2 & 0xFFFFFF);
    // The last index of the ramp. A diagonal gradient needs one colour per diagonal: a 4 x 3 block
    // has n = 5, so six colours.
    const int32_t n = direction == 0 ? width - 1 : direction == 1 ? height - 1 : width + height - 2;
    // Pixels as the DIB holds them: red x 65536 + green x 256 + blue.
    const auto pixel
        = [](int32_t r, int32_t g, int32_t b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); };
    std::vector<uint32_t> ramp(static_cast<size_t>(n) + 1);
    // A single step would divide by zero below, so it gets the middle colour. Each half is
    // truncated separately: 255 and 255 give 127 + 127 = 254.
    if (n == 0) {
        ramp[0] = pixel(c2.r / 2 + c1.r / 2, c2.g / 2 + c1.g / 2, c2.b / 2 + c1.b / 2);
    } else {
        // Multiplying before dividing keeps both ends exact: from 0 to 255 with n = 4 the steps
        // are 0, 63, 127, 191, 255.
        for (int32_t i = 0; i <= n; ++i)
            ramp[static_cast<size_t>(i)] = pixel(
                c1.r + (c2.r - c1.r) * i / n, c1.g + (c2.g - c1.g) * i / n, c1.b + (c2.b - c1.b) * i / n);
    }
    const auto w = static_cast<size_t>(width);
    std::vector<uint32_t> block(w * static_cast<size_t>(height), 0);
    for (int32_t r = 0; r < height; ++r) {
        // Bottom-up: the top row is the last in memory.
        uint32_t* row = block.data() + static_cast<size_t>(height - 1 - r) * w;
        switch (direction) {
        case 0:
            std::copy(ramp.begin(), ramp.end(), row);
            break;
        case 1:
            std::fill(row, row + w, ramp[static_cast<size_t>(r)]);
            break;
        case 2:
            // Each row starts one colour further along. In a 4 x 3 block row 2 takes entries 2 to
            // 5, which ends exactly at the ramp's last entry.
            std::copy_n(ramp.begin() + r, w, row);
            break;
        case 3:
            std::copy_n(ramp.begin() + (height - 1 - r), w, row);
            break;
        default:
            break;
        }
    }
    BITMAPINFOHEADER header {};
    header.biWidth = width;
    // A positive height declares the rows bottom-up, matching the order in which the block was
    // filled.
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    StretchDIBits(
        hdc, x, y, width, height, 0, 0, width, height, block.data(), &header, DIB_RGB_COLORS, SRCCOPY);
}

void DrawLineSegment(HDC hdc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour)
{
    const UniqueGdiObject pen(CreatePen(PS_SOLID, 1, gdiColour(colour)));
    // Declared after the pen so that it is destroyed first: GDI does not delete a pen that is
    // still selected.
    const ScopedSelect selected(hdc, pen.get());
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
}

void DrawRectFrame(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour)
{
    const UniqueGdiObject brush(CreateSolidBrush(gdiColour(colour)));
    const RECT r { x, y, x + width, y + height };
    FrameRect(hdc, &r, brush.get());
}

void FillColorRect(HDC hdc, int32_t colour, const RECT& rect)
{
    const UniqueGdiObject brush(CreateSolidBrush(gdiColour(colour)));
    const ScopedSelect selected(hdc, brush.get());
    FillRect(hdc, &rect, brush.get());
}

void DrawCornerPixels(rxbuttonModel& button, int32_t colour)
{
    BITMAP surface {};
    // If the bitmap cannot be read, the sizes already in the model are used.
    if (GetObject(GetCurrentObject(button.hDC, OBJ_CURRENT_BITMAP), surface)) {
        button.ButtonWidth = surface.bmWidth;
        button.ButtonHeight = surface.bmHeight;
    }
    const int32_t w = button.ButtonWidth;
    const int32_t h = button.ButtonHeight;
    // On a 20 x 10 surface these are (1, 1), (1, 8), (18, 1) and (18, 8).
    for (const POINT p : { POINT { 1, 1 }, POINT { 1, h - 2 }, POINT { w - 2, 1 }, POINT { w - 2, h - 2 } })
        SetPixel(button.hDC, p.x, p.y, gdiColour(colour));
}

} // namespace rxbuttonPaint
