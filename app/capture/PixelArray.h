#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixel words of one picture as GetDIBits delivers them at 32 bits: x varies
// fastest, so a row is a contiguous run and words is the very buffer the call
// fills. Starts as the 1 x 1 array of one zero word.
struct PixelArray {
    int32_t width = 1;
    int32_t height = 1;
    std::vector<int32_t> words { 0 };

    void resize(int32_t w, int32_t h)
    {
        width = w;
        height = h;
        words.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    }
    int32_t at(int32_t x, int32_t y) const { return words[static_cast<size_t>(y) * width + x]; }
};
