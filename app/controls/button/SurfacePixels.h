#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <vector>

// Single pixels of a band of rows of the bitmap selected into a device
// context, read once into DIB rows and written back when the object ends,
// with the results GetPixel and SetPixel would give: a point outside the
// bitmap or the band reads CLR_INVALID and takes no colour, and a colour
// set has no alpha.
class SurfacePixels {
public:
    SurfacePixels(platform::gdi::HDC dc, int firstRow, int lastRow);
    ~SurfacePixels();
    SurfacePixels(const SurfacePixels&) = delete;
    SurfacePixels& operator=(const SurfacePixels&) = delete;

    platform::gdi::COLORREF get(int x, int y) const;
    void set(int x, int y, platform::gdi::COLORREF color);

    // Every point of columns x0..x1 and rows y0..y1 (both inclusive, in
    // steps of step) whose colour equals `match` (an OLE colour as stored,
    // so a system colour matches nothing) gets the colour that
    // recolour(x, y) returns. The points are independent, so the walk goes
    // along the rows.
    template <class Recolour>
    void replaceWhere(int x0, int x1, int y0, int y1, int step, uint32_t match, Recolour&& recolour)
    {
        for (int y = y0; y <= y1; y += step)
            for (int x = x0; x <= x1; x += step)
                if (get(x, y) == match)
                    set(x, y, recolour(x, y));
    }

private:
    uint32_t* at(int x, int y) const;

    platform::gdi::HDC dc_;
    platform::gdi::HBITMAP bitmap_ = 0;
    int width_ = 0;
    int height_ = 0;
    int top_ = 0;
    int rows_ = 0;
    mutable std::vector<uint32_t> band_;
    bool changed_ = false;
};
