#pragma once

#include "app/writers/cDib1.h"
#include "app/writers/cPal8bpp.h"

#include <array>
#include <cstdint>

// GifPaletteType
enum GifPaletteType : int32_t { ipBrowser = 0, ipOptimal = 1 };
// GifDitherMethod
enum GifDitherMethod : int32_t { idmNone = 0, idmOrdered = 1, idmFloydSteinberg = 2 };

// The lookup tables of the reduction to 8 bits; every per-pixel decision is
// one of them. Tables over a range of values are indexed from its lowest
// value through the accessors.
struct GifConversionTables {
    static constexpr int kCubeLow = -51, kCubeHigh = 280;
    static constexpr int kGridLow = -8, kGridHigh = 262;
    static constexpr int kErrorLow = -255, kErrorHigh = 255;

    std::array<uint8_t, kCubeHigh - kCubeLow + 1> cubeLevel {};
    std::array<uint8_t, kGridHigh - kGridLow + 1> gridLevel {};
    std::array<uint8_t, 216> cubeIndex {}; // by r + 6 g + 36 b of the levels
    std::array<int16_t, kErrorHigh - kErrorLow + 1> ErrorShare1 {}, ErrorShare3 {}, ErrorShare5 {},
        ErrorShare7 {};

    uint8_t CubeLevel(int v) const { return cubeLevel[static_cast<size_t>(v - kCubeLow)]; }
    uint8_t GridLevel(int v) const { return gridLevel[static_cast<size_t>(v - kGridLow)]; }
    uint8_t CubeIndex(int r, int g, int b) const
    {
        return cubeIndex[static_cast<size_t>(r + 6 * g + 36 * b)];
    }
    static int share(const std::array<int16_t, kErrorHigh - kErrorLow + 1>& table, int e)
    {
        return table[static_cast<size_t>(e - kErrorLow)];
    }
};

// The shared pictures, palette and settings of the GIF route: one per
// process, held by whoever writes GIF files and handed to the route's steps.
// Every save overwrites the pictures and the palette; the two settings keep
// their last value.
struct GifRouteState {
    GifRouteState();

    cDib1 GifSourceDib; // 32-bit copy of a picture of more than 8 bits per pixel
    cDib1 GifImageDib; // the 8-bit result
    cPal8bpp GifPalette; // its palette
    int32_t paletteType = ipBrowser;
    int32_t ditherMethod = idmNone;

    GifConversionTables tables;
    // Nearest entry of the optimal palette for the 16-level grid colour
    // (17 r, 17 g, 17 b), at r + 16 g + 256 b.
    std::array<uint8_t, 4096> OptimalLookup {};
    // The palette in use: 256 entries of blue, green, red, 0.
    std::array<uint8_t, 1024> paletteCopy {};
};
