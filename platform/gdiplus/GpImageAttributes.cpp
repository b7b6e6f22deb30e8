#include "platform/gdiplus/GpImageAttributes.h"

#include "platform/gdiplus/ArgbSurface.h"

#include <algorithm>
#include <cmath>

namespace platform::gdiplus {

namespace {

bool knownType(ColorAdjustType type)
{
    return type >= ColorAdjustTypeDefault && type <= ColorAdjustTypeText;
}

uint32_t toByte(float v)
{
    return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

ARGB multiply(const ColorMatrix& m, ARGB c)
{
    const float in[5]
        = { redOf(c) / 255.0f, greenOf(c) / 255.0f, blueOf(c) / 255.0f, alphaOf(c) / 255.0f, 1.0f };
    float out[4];
    for (int col = 0; col < 4; ++col) {
        float sum = 0;
        for (int row = 0; row < 5; ++row)
            sum += in[row] * m.m[row][col];
        out[col] = sum;
    }
    return makeArgb(toByte(out[3]), toByte(out[0]), toByte(out[1]), toByte(out[2]));
}

} // namespace

bool GpImageAttributes::setColorMatrix(
    ColorAdjustType type, const ColorMatrix& matrix, const ColorMatrix* grey, ColorMatrixFlags flags)
{
    if (!knownType(type) || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray
        || (flags == ColorMatrixFlagsAltGray && !grey))
        return false;
    byType_[type] = Recolour { matrix, grey ? *grey : ColorMatrix {}, flags };
    return true;
}

bool GpImageAttributes::clearColorMatrix(ColorAdjustType type)
{
    if (!knownType(type))
        return false;
    byType_[type].reset();
    return true;
}

const GpImageAttributes::Recolour* GpImageAttributes::forImages() const
{
    if (byType_[ColorAdjustTypeBitmap])
        return &*byType_[ColorAdjustTypeBitmap];
    return byType_[ColorAdjustTypeDefault] ? &*byType_[ColorAdjustTypeDefault] : nullptr;
}

ARGB GpImageAttributes::Recolour::apply(ARGB c) const
{
    const bool greyPixel = redOf(c) == greenOf(c) && greenOf(c) == blueOf(c);
    if (greyPixel && flags == ColorMatrixFlagsSkipGrays)
        return c;
    return multiply(greyPixel && flags == ColorMatrixFlagsAltGray ? grey : colour, c);
}

} // namespace platform::gdiplus
