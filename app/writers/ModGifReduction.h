#pragma once

#include "app/writers/GifRouteState.h"

#include <cstdint>

// The reduction of any picture to the 8-bit picture and palette that the GIF
// writer takes: the browser palette (the 6 x 6 x 6 cube) or an optimal
// palette, each without dithering, with ordered dithering or with
// Floyd-Steinberg error diffusion. Pictures of 8 bits per pixel or fewer keep
// their own colour table and pixel values.
//
// The route, in order: GifInitMasks and InitDitherTables; SetPaletteType,
// SetDitherMethod; load the picture into a cDib1; PrepareGif with it;
// WriteGif with GifImageDib and GifPalette.
namespace ModGifReduction {

void InitDitherTables(GifRouteState& state);
void SetPaletteType(GifRouteState& state, int32_t paletteType);
void SetDitherMethod(GifRouteState& state, int32_t ditherMethod);

// A picture of more than 8 bits per pixel goes through a 32-bit copy in
// GifSourceDib and PrepareGifByQuantising; any other through
// PrepareGifFromPalettedDib (GifSourceDib is emptied).
void PrepareGif(GifRouteState& state, const cDib1& loaded);
// GifImageDib and GifPalette from a section of 1, 4 or 8 bits per pixel, with
// its colour table (2, 16 or 256 entries).
void PrepareGifFromPalettedDib(GifRouteState& state, const cDib1& source);
// GifImageDib and GifPalette from GifSourceDib by the stored settings.
void PrepareGifByQuantising(GifRouteState& state);

// Builds the palette, makes target an 8-bit picture of source's size with
// it, and maps every pixel. source must have 32 bits per pixel (else "Invalid
// procedure call"); it is not changed. A palette type or dither method
// outside the known ones leaves every pixel at index 0.
void ConvertTo8Bit(GifRouteState& state, const cDib1& source, cDib1& target, cPal8bpp& palette);

} // namespace ModGifReduction
