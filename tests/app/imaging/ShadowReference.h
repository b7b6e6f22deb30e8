/*
 * Works out a drop shadow the slow way, adding up the whole box for each result pixel, so that
 * tests have something simple to hold the fast writer against. Pictures are plain byte arrays with
 * blue, green, red and alpha for each pixel.
 */
#pragma once

// The drop shadow computed as its formula reads, as the reference of the
// generator's running sums.
#include "app/imaging/ShadowBlur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace capsilo::test {

struct Picture {
    int32_t width, height;
    std::vector<uint8_t> bytes;
    Picture(int32_t w, int32_t h)
        : width(w)
        , height(h)
        , bytes(static_cast<size_t>(w) * h * 4, 0)
    {
    }
    // The view points into bytes, so it is valid only while this picture lives and its vector
    // isn't resized.
    ShadowBlur::Pixels pixels() { return { bytes.data(), width, height }; }
    // Doesn't check its arguments; callers have to keep column and stored row inside the picture.
    uint8_t alpha(int32_t c, int32_t r) const { return bytes[(static_cast<size_t>(r) * width + c) * 4 + 3]; }
};

// The formula as it stands: (2M+1)^2 alpha reads for every result pixel.
inline Picture directShadow(const Picture& src, int32_t w, int32_t h, const ShadowBlur::Settings& s)
{
    Picture out(w, h);
    const int32_t M = s.matrixSize;
    for (int32_t c = 0; c < w; ++c) {
        for (int32_t r = 0; r < h; ++r) {
            const int32_t cx = c - std::max(s.offsetX, 0) - M;
            const int32_t ry = r + std::min(s.offsetY, 0) - M;
            int32_t sum = 0;
            for (int32_t x = std::max(cx - M, 0); x <= std::min(cx + M, src.width - 1); ++x)
                for (int32_t y = std::max(ry - M, 0); y <= std::min(ry + M, src.height - 1); ++y)
                    sum += src.alpha(x, y);
            // Divides by the full box even where part of it lies outside, so edges fade. One
            // opaque pixel at M = 1 gives 255 / 9 = 28, and opacity 128 makes that 14. Each step
            // drops its fraction, so merging the divisions would change results.
            int32_t a = sum / ((2 * M + 1) * (2 * M + 1));
            a = a * s.opacity / 255;
            uint8_t* p = &out.bytes[(static_cast<size_t>(r) * w + c) * 4];
            // The colour is stored already multiplied by the alpha: 128 at alpha 14 becomes 7.
            p[0] = static_cast<uint8_t>(s.blue * a / 255);
            p[1] = static_cast<uint8_t>(s.green * a / 255);
            p[2] = static_cast<uint8_t>(s.red * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

} // namespace capsilo::test
