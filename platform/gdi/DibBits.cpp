/*
 * Copies bands of scan lines between a bitmap and caller memory in DIB layout, and reads or writes
 * single pixels through a device context. Both band directions wrap the caller's memory with
 * dibView and let stretchBlit convert the pixels without scaling, drawing through a scratchDC on
 * the side being written. Scan lines of a positive height count from the bottom, so bandTop turns
 * them into top-down rows first. The pixel functions test visibility before they ask the context
 * for its bitmap.
 */
#include "platform/gdi/DibBits.h"

#include "platform/gdi/internal/BlitEngine.h"
#include "platform/gdi/internal/HandleTable.h"

#include <algorithm>

namespace platform::gdi {

namespace {

// Fills 2, 16 or 256 entries for depths 1, 4 and 8, and leaves the table alone for another depth.
void standardColors(int bpp, RGBQUAD* table)
{
    static constexpr BYTE vga[16][3] = { { 0, 0, 0 }, { 128, 0, 0 }, { 0, 128, 0 }, { 128, 128, 0 },
        { 0, 0, 128 }, { 128, 0, 128 }, { 0, 128, 128 }, { 192, 192, 192 }, { 128, 128, 128 }, { 255, 0, 0 },
        { 0, 255, 0 }, { 255, 255, 0 }, { 0, 0, 255 }, { 255, 0, 255 }, { 0, 255, 255 }, { 255, 255, 255 } };
    const auto set = [table](int i, int r, int g, int b) {
        // The arguments come as red, green, blue, but RGBQUAD stores blue first.
        table[i] = { static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0 };
    };
    if (bpp == 1) {
        set(0, 0, 0, 0);
        set(1, 255, 255, 255);
    } else if (bpp == 4) {
        for (int i = 0; i < 16; ++i)
            set(i, vga[i][0], vga[i][1], vga[i][2]);
    } else if (bpp == 8) {
        // Six levels per channel, 51 apart, with blue changing fastest. Entry 100 has steps 2, 4
        // and 4, so it is (102, 204, 204).
        for (int i = 0; i < 216; ++i)
            set(i, i / 36 * 51, i / 6 % 6 * 51, i % 6 * 51);
        // The 40 entries left over form a grey ramp: 216 gives 0, 217 gives 6 and 255 gives 255.
        for (int i = 216; i < 256; ++i) {
            const int grey = (i - 216) * 255 / 39;
            set(i, grey, grey, grey);
        }
    }
}

// Writes 1 << bpp entries behind the header, so the caller's BITMAPINFO needs room for them: 256
// at 8 bits.
void fillColorTable(const BitmapObject& bitmap, BITMAPINFO& info)
{
    const int bpp = info.bmiHeader.biBitCount;
    if (bpp > 8)
        return;
    // A monochrome device bitmap takes the standard table even when the depths match.
    if (bitmap.bpp() == bpp && !bitmap.isMonochromeDevice())
        std::copy(bitmap.colors.begin(), bitmap.colors.begin() + (1 << bpp), info.bmiColors);
    else
        standardColors(bpp, info.bmiColors);
}

long long rowsOf(const BITMAPINFOHEADER& header)
{
    // Widened before the sign changes, since the negation of the lowest 32-bit value does not fit
    // in 32 bits.
    return header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
}

// The top-down row of the first line of a band [start, start + n) of scan
// lines in a picture of the given height.
long long bandTop(const BITMAPINFOHEADER& header, long long height, UINT start, long long n)
{
    // With height 100, start 10 and n 20, a bottom-up band covers rows 70 to 89; a top-down one
    // begins at row 10.
    return header.biHeight < 0 ? start : height - start - n;
}

int setBits(HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFOHEADER* header,
    const RGBQUAD* colors, UINT usage)
{
    auto bitmap = lookup<BitmapObject>(handle);
    if (!bitmap || !header || usage != DIB_RGB_COLORS)
        return 0;
    const long long height = rowsOf(*header);
    // Also ends the call for a height of 0, and keeps the subtraction below positive.
    if (start >= height)
        return 0;
    // A band that runs past the picture is cut: start 90 and 50 lines of a height of 100 leave 10.
    const long long n = std::min<long long>(lines, height - start);
    auto view = dibView(*header, colors, bits, n);
    if (!view)
        return 0;
    const long long width = header->biWidth;
    // The row comes from the header's height, not the bitmap's, so a bitmap of another height is
    // still addressed from its top.
    const BlitRect dst { 0, bandTop(*header, height, start, n), width, n };
    return stretchBlit(*scratchDC(bitmap), { view.get(), std::nullopt }, dst, { 0, 0, width, n }, SRCCOPY,
               COLORONCOLOR)
        ? static_cast<int>(n)
        : 0;
}

// The device context when pixel (x, y) lies inside its pixels and its
// clipping region.
std::shared_ptr<DcObject> showing(HDC hdc, int x, int y)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc)
        return nullptr;
    const SIZE size = dc->size();
    bool visible = false;
    // Asks for the run of one pixel; the callback runs only if some of it shows. The sum is
    // widened so that the largest int x does not overflow.
    dc->visibleRuns(y, x, static_cast<long long>(x) + 1, size.cx, size.cy, [&](int, int) { visible = true; });
    return visible ? dc : nullptr;
}

COLORREF colorOf(const BitmapObject& bitmap, std::uint32_t value)
{
    if (bitmap.isMonochromeDevice())
        return value ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return toColorref(bitmap.colorOfValue(value)) & 0xFFFFFF;
}

} // namespace

int GetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage)
{
    auto bitmap = lookup<BitmapObject>(handle);
    if (!bitmap || !info || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    // The size query does not return here: it goes on to fill biSizeImage and, up to 8 bits, the
    // colour table too.
    if (!bits && header.biBitCount == 0) {
        header.biWidth = bitmap->width();
        header.biHeight = bitmap->height();
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(bitmap->bpp());
        header.biCompression = BI_RGB;
    }
    if (header.biCompression != BI_RGB)
        return 0;
    auto layout = PixelLayout::make(header.biWidth, header.biHeight, header.biBitCount, 4);
    if (!layout)
        return 0;
    header.biSizeImage = static_cast<DWORD>(layout->imageBytes());
    // Must come before dibView, which takes this table as the colours the pixels are converted to.
    fillColorTable(*bitmap, *info);
    if (!bits)
        return bitmap->height();

    const long long height = rowsOf(header);
    if (start >= height)
        return 0;
    const long long n = std::min<long long>(lines, height - start);
    auto view = dibView(header, info->bmiColors, bits, n);
    if (!view)
        return 0;
    const long long width = header.biWidth;
    const BlitRect src { 0, bandTop(header, height, start, n), width, n };
    // The bitmap is the source here and the view over the caller's memory is the target, the
    // reverse of setBits.
    return stretchBlit(*scratchDC(view), { bitmap.get(), std::nullopt }, { 0, 0, width, n }, src, SRCCOPY,
               COLORONCOLOR)
        ? static_cast<int>(n)
        : 0;
}

int SetDIBits(
    HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    if (!info)
        return 0;
    return setBits(bitmap, start, lines, bits, &info->bmiHeader, info->bmiColors, usage);
}

int SetDIBits(
    HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFOHEADER* header, UINT usage)
{
    // A bare header brings no colour table, so dibView receives null for the colours.
    return setBits(bitmap, start, lines, bits, header, nullptr, usage);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    auto dc = showing(hdc, x, y);
    auto source = dc ? dc->source({ x, y, x + 1, y + 1 }) : nullptr;
    if (!source)
        return CLR_INVALID;
    std::uint32_t value = 0;
    source->readValues(y, x, 1, &value);
    return colorOf(*source, value);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    auto dc = showing(hdc, x, y);
    auto target = dc ? dc->target() : nullptr;
    // showing tested dc->size(); the upper limits are tested again on the bitmap that is written.
    if (!target || x >= target->width() || y >= target->height())
        return CLR_INVALID;
    const std::uint32_t value = target->valueOfColor(toColorWord(color) & 0xFFFFFF);
    target->writeValues(y, x, 1, &value);
    dc->changed({ x, y, x + 1, y + 1 });
    // Converted back from the stored value, so the caller sees the colour the bitmap holds and not
    // the one it asked for.
    return colorOf(*target, value);
}

} // namespace platform::gdi
