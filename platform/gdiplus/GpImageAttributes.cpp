/*
 * Recolours ARGB pixels through colour matrices, with one optional entry per adjust type. The
 * analysis is done when a matrix is set: the entry notes whether it changes nothing, and gets byte
 * tables when the channels do not mix. forImages picks the entry that counts for images, and its
 * apply takes the tables where there are some and the full matrix product otherwise.
 */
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
        // Row 4 meets the constant 1 and so holds the offsets: red 255 with 0.5 in m[0][0], 0.25
        // in m[4][0] and zeros in the rest of column 0 gives 0.75, which is byte 191.
        for (int row = 0; row < 5; ++row)
            sum += in[row] * m.m[row][col];
        out[col] = sum;
    }
    return makeArgb(toByte(out[3]), toByte(out[0]), toByte(out[1]), toByte(out[2]));
}

// The output channel col (0 red .. 3 alpha) reads only input channel col.
bool channelsApart(const ColorMatrix& m)
{
    // Row 4 is left out, since an offset mixes no channels.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            if (row != col && m.m[row][col] != 0)
                return false;
    return true;
}

bool isIdentity(const ColorMatrix& m)
{
    if (!channelsApart(m))
        return false;
    for (int i = 0; i < 4; ++i)
        if (m.m[i][i] != 1 || m.m[4][i] != 0)
            return false;
    return true;
}

} // namespace

bool GpImageAttributes::setColorMatrix(
    ColorAdjustType type, const ColorMatrix& matrix, const ColorMatrix* grey, ColorMatrixFlags flags)
{
    if (!knownType(type) || flags < ColorMatrixFlagsDefault || flags > ColorMatrixFlagsAltGray
        || (flags == ColorMatrixFlagsAltGray && !grey))
        return false;
    // A fresh entry, so the tables of an earlier matrix cannot outlive it.
    Recolour& r = byType_[type].emplace();
    r.colour = matrix;
    r.grey = grey ? *grey : ColorMatrix {};
    r.flags = flags;
    r.identity = flags != ColorMatrixFlagsAltGray && isIdentity(matrix);
    // Tables need the default flag: the others treat grey pixels apart, which a lookup by single
    // channel cannot tell, and apply uses the tables without looking at the flags.
    if (flags == ColorMatrixFlagsDefault && channelsApart(matrix)) {
        // The other channels count nothing here, so a colour with only
        // this one set gives its byte.
        auto& bytes = r.perChannel.emplace();
        for (uint32_t v = 0; v < 256; ++v) {
            const ARGB out = multiply(matrix, makeArgb(v, v, v, v));
            bytes[0][v] = uint8_t(alphaOf(out));
            bytes[1][v] = uint8_t(redOf(out));
            bytes[2][v] = uint8_t(greenOf(out));
            bytes[3][v] = uint8_t(blueOf(out));
        }
    }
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
    // A bitmap matrix hides the default one even when it is an identity; the result is then null.
    // The pointer leads into byType_ and holds until that type is set or cleared again.
    const std::optional<Recolour>& r
        = byType_[ColorAdjustTypeBitmap] ? byType_[ColorAdjustTypeBitmap] : byType_[ColorAdjustTypeDefault];
    return r && !r->identity ? &*r : nullptr;
}

ARGB GpImageAttributes::Recolour::apply(ARGB c) const
{
    if (perChannel) {
        const auto& b = *perChannel;
        return makeArgb(b[0][alphaOf(c)], b[1][redOf(c)], b[2][greenOf(c)], b[3][blueOf(c)]);
    }
    const bool greyPixel = redOf(c) == greenOf(c) && greenOf(c) == blueOf(c);
    if (greyPixel && flags == ColorMatrixFlagsSkipGrays)
        return c;
    return multiply(greyPixel && flags == ColorMatrixFlagsAltGray ? grey : colour, c);
}

} // namespace platform::gdiplus
