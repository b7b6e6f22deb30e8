#pragma once

#include "platform/gdi/internal/BitmapObject.h"

#include <memory>

namespace platform::gdi {

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;
constexpr UINT BS_DIBPATTERN = 5;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0;
};

// How a brush paints one pixel: its colour, or nothing (a null brush, or
// the background of a hatch under TRANSPARENT background mode).
struct BrushPaint {
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    bool opaqueBackground = true;
    POINT origin;
};

class BrushObject : public GdiObject {
public:
    explicit BrushObject(const LOGBRUSH& brush)
        : GdiObject(ObjectKind::Brush)
        , log(brush)
    {
    }

    LOGBRUSH log;
    // The brush's own copy of its pattern (BS_PATTERN, BS_DIBPATTERN).
    std::shared_ptr<BitmapObject> pattern;

    bool isNull() const { return log.lbStyle == BS_NULL; }
    bool isSolid() const { return log.lbStyle == BS_SOLID; }

    // Colours of n pixels from (x0, y) in device coordinates; covered[i] is
    // false where the brush leaves the pixel alone.
    void colorsAt(int y, int x0, int n, const BrushPaint& paint, ColorWord* out, std::uint8_t* covered) const;
};

} // namespace platform::gdi
