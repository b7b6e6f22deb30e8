#pragma once

// Stores made from pixel functions and read back by position, for the
// rendering, effect and resampling tests.
#include "picta/image/c32bppDIB.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace picta_test {

using picta::c32bppDIB;

// A premultiplied pixel word: bytes B, G, R, A.
constexpr uint32_t bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a)
{
    return b | g << 8 | r << 16 | a << 24;
}

// The word of top-down pixel (x, y).
inline uint32_t wordAt(const c32bppDIB& store, int32_t x, int32_t y)
{
    uint32_t word;
    std::memcpy(&word,
        store.BitsPointer() + size_t(store.Height() - 1 - y) * size_t(store.scanWidth()) + size_t(x) * 4, 4);
    return word;
}

inline void setWord(c32bppDIB& store, int32_t x, int32_t y, uint32_t word)
{
    std::memcpy(
        store.BitsPointer() + size_t(store.Height() - 1 - y) * size_t(store.scanWidth()) + size_t(x) * 4,
        &word, 4);
}

// A w x h store of pixel(x, y) (top-down); Alpha as the words say.
inline void fill(
    c32bppDIB& store, int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& pixel)
{
    ASSERT_TRUE(store.InitializeDIB(w, h));
    bool alpha = false;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t word = pixel(x, y);
            alpha |= word >> 24 != 255;
            setWord(store, x, y, word);
        }
    store.SetAlpha(alpha);
}

// Drawing by the library's own loops: no GDI+, no alpha-blend call.
inline void ownLoops(c32bppDIB& store)
{
    store.isGDIplusEnabled(false);
    store.isAlphaBlendFriendly(false);
}

// A distinct opaque colour for every position.
inline uint32_t pattern(int32_t x, int32_t y)
{
    return bgra(
        uint32_t(x * 37 + y * 11) & 255, uint32_t(x * 5 + y * 53) & 255, uint32_t(x * y + 7) & 255, 255);
}

} // namespace picta_test
