#include "app/controls/common/ModGDLabel.h"

#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"

#include <cmath>
#include <cstring>

using namespace platform::gdi;

namespace ModGDLabel {

namespace {

// std::nearbyint of v in the default rounding mode (halves to even) for
// 0 <= v < 255.5, as the byte it is: adding 1.5 x 2^52 leaves no fraction
// bits, so the hardware rounds the sum to a whole number by its own rule and
// the lowest bits of the sum's mantissa hold it.
uint8_t halfEvenByte(double v)
{
    const double shifted = v + 6755399441055744.0;
    uint64_t bits = 0;
    std::memcpy(&bits, &shifted, sizeof bits);
    return static_cast<uint8_t>(bits);
}

PixelTriple tripleOf(int32_t colour)
{
    return { static_cast<uint8_t>(BlueOf(colour)), static_cast<uint8_t>(GreenOf(colour)),
        static_cast<uint8_t>(RedOf(colour)) };
}

// Entries 0 to count - 1 of the ramp of InterpolateColours.
void writeRamp(PixelTriple* out, int32_t count, int32_t steps, PixelTriple start, PixelTriple end)
{
    const auto increment
        = [&](uint8_t from, uint8_t to) { return SafeDivide(static_cast<double>(to) - from, steps); };
    const float blue = increment(start.Blue, end.Blue);
    const float green = increment(start.Green, end.Green);
    const float red = increment(start.Red, end.Red);
    // i counted in a double as well: whole numbers stay exact.
    double at = 0;
    for (int32_t i = 0; i < count; ++i, at += 1) {
        out[i] = { halfEvenByte(static_cast<double>(blue) * at + start.Blue),
            halfEvenByte(static_cast<double>(green) * at + start.Green),
            halfEvenByte(static_cast<double>(red) * at + start.Red) };
    }
}

} // namespace

void InterpolateColours(std::vector<PixelTriple>& ramp, int32_t steps, PixelTriple start, PixelTriple end)
{
    ramp.assign(static_cast<size_t>(std::max(steps, 0)) + 1, start);
    if (steps >= 0)
        writeRamp(ramp.data(), steps + 1, steps, start, end);
}

void FillFourCornerGradient(HDC dc, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t c1,
    int32_t c2, int32_t c3, int32_t c4)
{
    if (Width <= 0 || Height <= 0)
        return;
    std::vector<PixelTriple> left;
    std::vector<PixelTriple> right;
    InterpolateColours(left, Height, tripleOf(c1), tripleOf(c3));
    InterpolateColours(right, Height, tripleOf(c2), tripleOf(c4));
    BITMAPINFOHEADER header;
    header.biWidth = Width;
    header.biHeight = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    static_assert(sizeof(PixelTriple) == 3, "a row of triples is the DIB row");
    const size_t rowBytes = (static_cast<size_t>(Width) * 3 + 3) / 4 * 4;
    std::vector<PixelTriple> row((rowBytes + 2) / 3);
    for (int32_t i = 0; i < Height; ++i) {
        writeRamp(row.data(), Width, Width, left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]);
        SetDIBitsToDevice(
            dc, X, Y + i, static_cast<DWORD>(Width), 1, 0, 0, 0, 1, row.data(), &header, DIB_RGB_COLORS);
    }
}

int32_t BlueOf(int32_t colour)
{
    return (colour & 0xFF0000) / 65536;
}

int32_t GreenOf(int32_t colour)
{
    return (colour & 0xFF00) / 256;
}

int32_t RedOf(int32_t colour)
{
    return colour & 0xFF;
}

float SafeDivide(double a, double b)
{
    if (a == 0 || b == 0)
        return 0;
    return static_cast<float>(a / b);
}

int32_t TranslateOleColor(uint32_t oleColor, int32_t)
{
    platform::ole::COLORREF rgb = 0;
    if (platform::ole::OleTranslateColor(oleColor, &rgb) != platform::ole::S_OK)
        return -1;
    return static_cast<int32_t>(rgb);
}

void DrawRectOutline(HDC dc, const RECT& rect, uint32_t oleColor)
{
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, static_cast<COLORREF>(TranslateOleColor(oleColor))));
    ScopedSelect penSelected(dc, pen.get());
    ScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace ModGDLabel
