#include "app/imaging/ShadowBlur.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Picture {
    int32_t width, height;
    std::vector<uint8_t> bytes;
    Picture(int32_t w, int32_t h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4, 0) { }
    ShadowBlur::Pixels pixels() { return {bytes.data(), width, height}; }
    uint8_t alpha(int32_t c, int32_t r) const { return bytes[(static_cast<size_t>(r) * width + c) * 4 + 3]; }
};

// The formula as it stands: (2M+1)^2 alpha reads for every result pixel.
Picture directShadow(const Picture& src, int32_t w, int32_t h, const ShadowBlur::Settings& s)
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
            int32_t a = sum / ((2 * M + 1) * (2 * M + 1));
            a = a * s.opacity / 255;
            uint8_t* p = &out.bytes[(static_cast<size_t>(r) * w + c) * 4];
            p[0] = static_cast<uint8_t>(s.blue * a / 255);
            p[1] = static_cast<uint8_t>(s.green * a / 255);
            p[2] = static_cast<uint8_t>(s.red * a / 255);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

} // namespace

TEST(ShadowBlur, EqualsTheDirectBoxSumOnSmallCases)
{
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        Picture src(pick(1, 9), pick(1, 9));
        const int kind = pick(0, 2); // random alpha, keyed shape (0 or 255), all opaque
        for (size_t i = 3; i < src.bytes.size(); i += 4)
            src.bytes[i] = static_cast<uint8_t>(kind == 0 ? pick(0, 255) : kind == 1 ? pick(0, 1) * 255 : 255);
        ShadowBlur::Settings s;
        s.matrixSize = pick(-1, 5);
        s.offsetX = pick(-6, 6);
        s.offsetY = pick(-6, 6);
        s.opacity = pick(0, 255);
        s.red = static_cast<uint8_t>(pick(0, 255));
        s.green = static_cast<uint8_t>(pick(0, 255));
        s.blue = static_cast<uint8_t>(pick(0, 255));
        // The sizes the generator uses, with and without room for the shadow,
        // and odd ones that make boxes fall wholly outside the source.
        const int32_t grow = std::abs(s.offsetX) + 2 * (s.matrixSize + 1);
        const int32_t w = pick(0, 1) ? src.width + std::max(grow, 0) : pick(1, 20);
        const int32_t h = pick(0, 1) ? src.height + std::abs(s.offsetY) + 2 * (s.matrixSize + 1) : pick(1, 20);
        if (w <= 0 || h <= 0)
            continue;
        Picture fast(w, h);
        std::fill(fast.bytes.begin(), fast.bytes.end(), 0xAB); // every pixel must be written
        ShadowBlur::WriteShadow(src.pixels(), fast.pixels(), s);
        const Picture direct = directShadow(src, w, h, s);
        ASSERT_EQ(fast.bytes, direct.bytes) << "round " << round << ": " << src.width << "x" << src.height
                                            << " M=" << s.matrixSize << " ox=" << s.offsetX << " oy=" << s.offsetY;
    }
}

TEST(ShadowBlur, AlphaOutOfByteRangeIsAnOverflow)
{
    Picture src(2, 2);
    for (size_t i = 3; i < src.bytes.size(); i += 4)
        src.bytes[i] = 255;
    Picture out(4, 4);
    ShadowBlur::Settings s;
    s.matrixSize = 0;
    s.offsetX = s.offsetY = 0;
    for (int32_t opacity : {256, -1}) {
        s.opacity = opacity;
        try {
            ShadowBlur::WriteShadow(src.pixels(), out.pixels(), s);
            FAIL() << "opacity " << opacity;
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
        }
    }
    // Where the box holds no alpha, any opacity gives 0 and no failure.
    Picture clear(2, 2);
    s.opacity = 1000;
    EXPECT_NO_THROW(ShadowBlur::WriteShadow(clear.pixels(), out.pixels(), s));
}
