#pragma once

#include "platform/gdiplus/ArgbSurface.h"

namespace platform::gdiplus {

// A straight ARGB colour with its colours multiplied by its alpha.
inline ARGB premultiply(ARGB c)
{
    const uint32_t a = alphaOf(c);
    if (a == 255)
        return c;
    return makeArgb(a, mul255(redOf(c), a), mul255(greenOf(c), a), mul255(blueOf(c), a));
}

// Premultiplied source over premultiplied destination, all four channels.
inline ARGB sourceOver(ARGB src, ARGB dst)
{
    const uint32_t a = alphaOf(src);
    if (a == 255)
        return src;
    if (a == 0)
        return dst;
    const uint32_t keep = 255 - a;
    return makeArgb(a + mul255(alphaOf(dst), keep), redOf(src) + mul255(redOf(dst), keep),
        greenOf(src) + mul255(greenOf(dst), keep), blueOf(src) + mul255(blueOf(dst), keep));
}

} // namespace platform::gdiplus
