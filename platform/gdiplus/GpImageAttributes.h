#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform::gdiplus {

// How drawn images are recoloured: a colour matrix per kind of drawing, of
// which images use the bitmap one, or the default one when that is not set.
class GpImageAttributes {
public:
    // False for an adjust type or flag that does not exist, or AltGray without
    // a grey matrix.
    bool setColorMatrix(
        ColorAdjustType type, const ColorMatrix& matrix, const ColorMatrix* grey, ColorMatrixFlags flags);
    bool clearColorMatrix(ColorAdjustType type);

    // Nothing when no matrix applies to images.
    struct Recolour {
        ColorMatrix colour;
        ColorMatrix grey;
        ColorMatrixFlags flags = ColorMatrixFlagsDefault;

        // A straight ARGB colour through the matrix, each channel clamped to
        // 0..1 and rounded to the nearest byte.
        ARGB apply(ARGB c) const;

        // A matrix that leaves every colour as it is.
        bool identity = false;
        // Where each channel comes from its own alone (a scale and an offset
        // per channel, as opacity and shadow matrices are), its bytes through
        // the matrix, worked out once: alpha, red, green, blue.
        std::optional<std::array<std::array<uint8_t, 256>, 4>> perChannel;
    };
    // None as well for a matrix that changes nothing.
    const Recolour* forImages() const;

private:
    std::array<std::optional<Recolour>, 5> byType_;
};

} // namespace platform::gdiplus
