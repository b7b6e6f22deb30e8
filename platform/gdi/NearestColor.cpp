/*
 * Finds the colour a device context's bitmap can show by a linear search of its colour table for
 * the smallest squared RGB distance; deeper bitmaps skip the search.
 */
#include "platform/gdi/NearestColor.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"

#include <array>
#include <limits>

namespace platform::gdi {

namespace {

// COLORREF has red in its lowest byte. The largest result, 3 * 255 * 255 = 195075, fits an int
// easily.
int distance(COLORREF a, const RGBQUAD& b)
{
    const int dr = static_cast<int>(a & 0xFF) - b.rgbRed;
    const int dg = static_cast<int>(a >> 8 & 0xFF) - b.rgbGreen;
    const int db = static_cast<int>(a >> 16 & 0xFF) - b.rgbBlue;
    return dr * dr + dg * dg + db * db;
}

} // namespace

COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    const int type = GetObjectType(hdc);
    if (type != OBJ_DC && type != OBJ_MEMDC)
        return CLR_INVALID;
    // Clears the top byte, so a colour returned unchanged carries only its three channels.
    color &= 0xFFFFFF;
    BITMAP bitmap {};
    if (!GetObject(GetCurrentObject(hdc, OBJ_CURRENT_BITMAP), bitmap) || bitmap.bmBitsPixel > 8)
        return color;
    std::array<RGBQUAD, 256> table {};
    UINT entries = GetDIBColorTable(hdc, 0, 256, table.data());
    if (entries == 0) {
        // A monochrome device bitmap: black and white.
        table[0] = RGBQUAD {};
        table[1] = RGBQUAD { 255, 255, 255, 0 };
        entries = 2;
    }
    const RGBQUAD* best = &table[0];
    int bestDistance = std::numeric_limits<int>::max();
    for (UINT i = 0; i < entries; ++i) {
        const int d = distance(color, table[i]);
        // The strict comparison keeps the earlier of two equally near entries.
        if (d < bestDistance)
            bestDistance = d, best = &table[i];
    }
    return static_cast<COLORREF>(best->rgbRed | best->rgbGreen << 8 | best->rgbBlue << 16);
}

} // namespace platform::gdi
