#pragma once

#include <cstdint>

// The shadow layer of the drop-shadow generator: a box blur of the prepared
// source's alpha, scaled by the opacity and tinted with the shadow colour.
namespace ShadowBlur {

// Pixel memory of a 32-bit section: blue, green, red, alpha a pixel, rows
// without gaps, stored bottom row first.
struct Pixels {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

struct Settings {
    int32_t matrixSize = 3; // M; the box is 2M+1 pixels a side
    int32_t offsetX = 4;
    int32_t offsetY = -4;
    int32_t opacity = 128;
    uint8_t red = 0, green = 0, blue = 0;
};

// A keyed picture (every pixel of alpha 0 or 255, rows as in Pixels) laid
// over the shadow with its top-left pixel at result column left and row top
// (counted from the top); width x height of it show.
struct Cover {
    const Pixels* pixels = nullptr;
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// Writes every pixel of result: result pixel (c, r) (r a stored row) takes the
// sum of source alpha over the box of side 2M+1 centred on source column
// c - max(ox, 0) - M and stored row r + min(oy, 0) - M, clipped to the source,
// divided by the full box area, times the opacity over 255 (each division
// truncating); the colour is stored premultiplied by that alpha.
// Where the cover has a pixel of alpha other than 0, the result takes that
// pixel instead. An alpha outside 0..255 (an opacity outside 0..255) raises
// an overflow error (6); the pixels before it stay written.
void WriteShadow(
    const Pixels& source, const Pixels& result, const Settings& settings, const Cover& cover = {});

} // namespace ShadowBlur
