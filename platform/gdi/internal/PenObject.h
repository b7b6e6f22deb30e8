/*
 * Carries a pen's logical description as a GdiObject and derives drawing values from it on demand,
 * so they always match the stored LOGPEN.
 */
#pragma once

#include "platform/gdi/internal/GdiObject.h"

namespace platform::gdi {

constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth; // x is the width; y is unused
    COLORREF lopnColor = 0;
};

class PenObject : public GdiObject {
public:
    explicit PenObject(const LOGPEN& pen)
        : GdiObject(ObjectKind::Pen)
        , log(pen)
    {
    }

    LOGPEN log;

    // Must be tested apart from width(), which still reports at least 1 for such a pen.
    bool isNull() const { return log.lopnStyle == PS_NULL; }
    // Width in pixels, at least 1.
    int width() const { return log.lopnWidth.x > 1 ? log.lopnWidth.x : 1; }
};

} // namespace platform::gdi
