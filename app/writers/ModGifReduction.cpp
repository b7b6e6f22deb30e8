/*
 * Maps a picture to 8-bit palette indexes for the GIF writer. PrepareGif sends pictures above 8
 * bits per pixel through ConvertTo8Bit, which builds the palette, copies it into the shared state
 * and picks one of six converters by palette type and dither method; other pictures keep their
 * colour table. The converters run on two templates, mapPixels for independent pixels and
 * diffusePixels for error diffusion, and get their indexes from tables in GifRouteState.
 * InitDitherTables must fill those tables before the first conversion, while the lookup for the
 * optimal palette is rebuilt with that palette.
 */
#include "app/writers/ModGifReduction.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace core = platform::core;

namespace {

// By y mod 4, then x mod 4. The cube's matrix is the grid's 4 x 4 Bayer
// matrix scaled by 51 / 16.
constexpr uint8_t CubeThreshold[4][4]
    = { { 3, 29, 10, 35 }, { 41, 16, 48, 22 }, { 13, 38, 6, 32 }, { 51, 26, 45, 19 } };
constexpr uint8_t GridThreshold[4][4]
    = { { 1, 9, 3, 11 }, { 13, 5, 15, 7 }, { 4, 12, 2, 10 }, { 16, 8, 14, 6 } };

// The nearest multiple of divisor, as a level: 100 with divisor 51 gives 1.96 and so level 2.
int roundedLevel(int v, int divisor, int top)
{
    return std::clamp(static_cast<int>(core::roundHalfEven(static_cast<double>(v) / divisor)), 0, top);
}

// index(R, G, B, x, y) for every pixel, rows from the top, each left to right.
template <class Choose> void mapPixels(const cDib1& source, cDib1& target, Choose index)
{
    // The smaller of both sizes keeps reads and writes inside both pictures.
    const int32_t w = std::min(source.Width(), target.Width());
    const int32_t h = std::min(source.Height(), target.Height());
    for (int32_t y = 0; y < h; ++y) {
        // Pixels are four bytes with blue first, so p[2], p[1], p[0] hand over R, G, B.
        const uint8_t* p = source.scanline(y);
        uint8_t* out = target.scanline(y);
        for (int32_t x = 0; x < w; ++x, p += 4)
            out[x] = index(p[2], p[1], p[0], x, y);
    }
}

// Floyd-Steinberg on work (which receives the pushed errors), each row left
// to right; an error off the right or bottom edge is dropped.
template <class Choose>
void diffusePixels(const GifRouteState& state, cDib1& work, cDib1& target, Choose index)
{
    const GifConversionTables& t = state.tables;
    const int32_t w = std::min(work.Width(), target.Width());
    const int32_t h = std::min(work.Height(), target.Height());
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = work.scanline(y);
        uint8_t* below = y < h - 1 ? work.scanline(y + 1) : nullptr;
        uint8_t* out = target.scanline(y);
        for (int32_t x = 0; x < w; ++x) {
            // The pixel already holds the errors pushed by its left neighbour and the row above,
            // so the order of the walk matters.
            uint8_t* p = row + x * 4;
            const uint8_t chosen = index(p[2], p[1], p[0]);
            out[x] = chosen;
            const uint8_t* entry = state.paletteCopy.data() + chosen * 4;
            const int error[3] = { p[0] - entry[0], p[1] - entry[1], p[2] - entry[2] };
            // Small errors, less than 4 summed over the channels, are dropped instead of spread:
            // 1, 1 and 1 ends here, 2, 1 and 1 does not.
            if (std::abs(error[0]) + std::abs(error[1]) + std::abs(error[2]) < 4)
                continue;
            // Results are clamped to a byte, so whatever would pass 0 or 255 is lost: 250 plus a
            // share of 14 stores 255.
            const auto push = [&](uint8_t* q, const auto& share) {
                for (int c = 0; c < 3; ++c)
                    q[c] = static_cast<uint8_t>(
                        std::clamp(q[c] + GifConversionTables::share(share, error[c]), 0, 255));
            };
            if (x < w - 1)
                push(p + 4, t.ErrorShare7);
            if (below) {
                push(below + x * 4, t.ErrorShare5);
                if (x < w - 1)
                    push(below + (x + 1) * 4, t.ErrorShare1);
                if (x > 0)
                    push(below + (x - 1) * 4, t.ErrorShare3);
            }
        }
    }
}

uint8_t cubePlain(const GifConversionTables& t, int r, int g, int b)
{
    return t.CubeIndex(t.CubeLevel(r), t.CubeLevel(g), t.CubeLevel(b));
}

uint8_t optimalPlain(const GifRouteState& s, int r, int g, int b)
{
    const GifConversionTables& t = s.tables;
    // Same layout as in BuildOptimalLookup: red counts in ones, green in 16s and blue in 256s, so
    // levels 2, 1, 3 read entry 2 + 16 + 768 = 786.
    return s.OptimalLookup[t.GridLevel(r) + 16 * t.GridLevel(g) + 256 * t.GridLevel(b)];
}

void ConvertCubePlain(const GifRouteState& s, const cDib1& source, cDib1& target)
{
    mapPixels(source, target, [&](int r, int g, int b, int, int) { return cubePlain(s.tables, r, g, b); });
}

void ConvertOptimalPlain(const GifRouteState& s, const cDib1& source, cDib1& target)
{
    mapPixels(source, target, [&](int r, int g, int b, int, int) { return optimalPlain(s, r, g, b); });
}

void ConvertCubeOrdered(const GifRouteState& s, const cDib1& source, cDib1& target)
{
    mapPixels(source, target, [&](int r, int g, int b, int x, int y) {
        // The shift runs from 23 down to -25, about half a cube step of 51 either way. A channel
        // of 75 (1.47 steps) then becomes level 2 in 7 of the 16 cells and level 1 in the other 9,
        // which averages close to the true value.
        const int shift = 26 - CubeThreshold[y & 3][x & 3];
        return cubePlain(s.tables, r + shift, g + shift, b + shift);
    });
}

void ConvertOptimalOrdered(const GifRouteState& s, const cDib1& source, cDib1& target)
{
    mapPixels(source, target, [&](int r, int g, int b, int x, int y) {
        // From 7 down to -8, about half the grid step of 17.
        const int shift = 8 - GridThreshold[y & 3][x & 3];
        return optimalPlain(s, r + shift, g + shift, b + shift);
    });
}

void ConvertCubeDiffused(const GifRouteState& s, cDib1& work, cDib1& target)
{
    diffusePixels(s, work, target, [&](int r, int g, int b) { return cubePlain(s.tables, r, g, b); });
}

void ConvertOptimalDiffused(const GifRouteState& s, cDib1& work, cDib1& target)
{
    diffusePixels(s, work, target, [&](int r, int g, int b) { return optimalPlain(s, r, g, b); });
}

void BuildOptimalLookup(GifRouteState& state, const cPal8bpp& palette)
{
    // The 16 levels times 17 span 0 to 255, so 4096 searches here replace a palette search for
    // each pixel. The table belongs to this one palette and must be rebuilt when it changes.
    for (int b = 0; b < 16; ++b)
        for (int g = 0; g < 16; ++g)
            for (int r = 0; r < 16; ++r)
                state.OptimalLookup[static_cast<size_t>(r + 16 * g + 256 * b)] = palette.ClosestIndex(
                    static_cast<uint8_t>(17 * r), static_cast<uint8_t>(17 * g), static_cast<uint8_t>(17 * b));
}

} // namespace

namespace ModGifReduction {

void InitDitherTables(GifRouteState& state)
{
    GifConversionTables& t = state.tables;
    for (int v = t.kCubeLow; v <= t.kCubeHigh; ++v)
        t.cubeLevel[static_cast<size_t>(v - t.kCubeLow)] = static_cast<uint8_t>(roundedLevel(v, 51, 5));
    for (int v = t.kGridLow; v <= t.kGridHigh; ++v)
        t.gridLevel[static_cast<size_t>(v - t.kGridLow)] = static_cast<uint8_t>(roundedLevel(v, 17, 15));
    for (int i = 0; i < 216; ++i)
        t.cubeIndex[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    for (int e = t.kErrorLow; e <= t.kErrorHigh; ++e) {
        // An error of 10 splits into 1, 2, 3 and 4 (from 0.625, 1.875, 3.125 and 4.375), which add
        // up to 10 again.
        const auto share = [e](int n) { return static_cast<int16_t>(core::roundHalfEven(n * e / 16.0)); };
        const auto i = static_cast<size_t>(e - t.kErrorLow);
        t.ErrorShare1[i] = share(1);
        t.ErrorShare3[i] = share(3);
        t.ErrorShare5[i] = share(5);
        t.ErrorShare7[i] = share(7);
    }
}

void SetPaletteType(GifRouteState& state, int32_t paletteType)
{
    state.paletteType = paletteType;
}

void SetDitherMethod(GifRouteState& state, int32_t ditherMethod)
{
    state.ditherMethod = ditherMethod;
}

void PrepareGif(GifRouteState& state, const cDib1& loaded)
{
    if (loaded.BPP() > 8) {
        // A 32-bit copy, as a 32-bit picture of loaded would give it.
        if (state.GifSourceDib.Create(loaded.Width(), loaded.Height(), 32))
            state.GifSourceDib.LoadBlt(loaded.hDIBDC());
        PrepareGifByQuantising(state);
    } else {
        state.GifSourceDib.Destroy();
        PrepareGifFromPalettedDib(state, loaded);
    }
}

void PrepareGifFromPalettedDib(GifRouteState& state, const cDib1& source)
{
    std::vector<uint8_t> table;
    source.GetPalette(table);
    state.GifImageDib.Create(source.Width(), source.Height(), 8);
    // The colour table goes in before the pixels, since a GDI blit matches colours against the
    // table of its destination.
    state.GifImageDib.SetPalette(table);
    state.GifImageDib.LoadBlt(source.hDIBDC());
    state.GifPalette.SetPalette(table);
}

void PrepareGifByQuantising(GifRouteState& state)
{
    state.GifImageDib.Create(state.GifSourceDib.Width(), state.GifSourceDib.Height(), 8);
    ConvertTo8Bit(state, state.GifSourceDib, state.GifImageDib, state.GifPalette);
}

void ConvertTo8Bit(GifRouteState& state, const cDib1& source, cDib1& target, cPal8bpp& palette)
{
    if (source.BPP() != 32)
        core::raise(core::vbErrInvalidCall);
    // Used twice: as the shrunk picture the optimal palette is taken from, then as the copy of
    // source that receives the diffused errors, because source is const.
    cDib1 work;
    if (state.paletteType == ipBrowser) {
        palette.CreateHalfTone(4);
    } else if (state.paletteType == ipOptimal) {
        // The palette comes from a copy shrunk to fit 150 x 150, never enlarged.
        int32_t x = 0, y = 0, w = 0, h = 0;
        source.GetBestFitInfo(150, 150, x, y, w, h, false);
        if (work.Create(w, h, 32))
            source.Stretch(work.hDIBDC(), 0, 0, w, h);
        palette.CreateOptimal(work, 256, 8, 1, 1, 1);
        BuildOptimalLookup(state, palette);
    }
    // The diffusion measures errors against this copy and the target takes it as its colour table,
    // so it must follow the palette's creation. For an unknown palette type it holds whatever the
    // caller's palette held.
    std::memcpy(state.paletteCopy.data(), palette.lpPalette(), state.paletteCopy.size());
    if (state.ditherMethod == idmFloydSteinberg)
        source.CloneTo(work);

    target.Create(source.Width(), source.Height(), 8);
    target.SetPalette(state.paletteCopy);

    const bool cube = state.paletteType == ipBrowser;
    const bool optimal = state.paletteType == ipOptimal;
    switch (state.ditherMethod) {
    case idmNone:
        if (cube)
            ConvertCubePlain(state, source, target);
        else if (optimal)
            ConvertOptimalPlain(state, source, target);
        break;
    case idmOrdered:
        if (cube)
            ConvertCubeOrdered(state, source, target);
        else if (optimal)
            ConvertOptimalOrdered(state, source, target);
        break;
    case idmFloydSteinberg:
        if (cube)
            ConvertCubeDiffused(state, work, target);
        else if (optimal)
            ConvertOptimalDiffused(state, work, target);
        break;
    default:
        break;
    }
}

} // namespace ModGifReduction
