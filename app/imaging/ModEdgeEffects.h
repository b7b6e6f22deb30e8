#pragma once

#include "platform/forms/PictureBoxSurface.h"

#include <cstdint>

// Torn, zigzag and fringed edges: the part of the picture beyond the new edge
// of one side is painted in KeyColor and the box's image becomes its picture.
namespace ModEdgeEffects {

enum EffectSide : int16_t {
    SideBottom = 1,
    SideTop = 2,
    SideLeft = 3,
    SideRight = 4,
};

enum EdgeEffectType : int16_t {
    EffectTorn = 1,
    EffectZigzag = 2,
    EffectFringes = 3,
};

// Each raises an overflow error (6) before painting when 4 x intensity does
// not fit in 16 bits. Another side value paints nothing.
void EdgeTorn(platform::forms::PictureBoxSurface& box, int16_t side, int16_t intensity);
void EdgeZigzag(platform::forms::PictureBoxSurface& box, int16_t side, int16_t intensity);
void EdgeFringes(platform::forms::PictureBoxSurface& box, int16_t side, int16_t intensity);

// A whole number from lower to upper: floor(Rnd() * (upper - lower + 1) + lower).
int32_t RandomBetween(int32_t lower, int32_t upper);

} // namespace ModEdgeEffects
