/*
 * Compares the fast shadow writer with a slow one that follows the formula literally, over several
 * hundred random small cases. Each round draws a source, settings and a result size, lets both
 * writers fill a picture of that size and compares them byte for byte. Where a cover is drawn, the
 * test paints the same opaque pixels over the slow result itself, as the reference knows nothing
 * of covers. A second test pins down when an opacity counts as an overflow.
 */
#include "app/imaging/ShadowBlur.h"

#include "platform/core/VbError.h"
#include "tests/app/imaging/ShadowReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using capsilo::test::directShadow;
using capsilo::test::Picture;

TEST(ShadowBlur, EqualsTheDirectBoxSumOnSmallCasesWithOrWithoutACover)
{
    // The fixed seed gives the same sequence in each run of a build, so the round number in a
    // failure message is enough to find the case again. An added or removed pick changes the cases
    // after it.
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        Picture src(pick(1, 9), pick(1, 9));
        const int kind = pick(0, 2); // random alpha, keyed shape (0 or 255), all opaque
        for (size_t i = 0; i < src.bytes.size(); ++i)
            src.bytes[i] = static_cast<uint8_t>(pick(0, 255)); // colours for the cover
        for (size_t i = 3; i < src.bytes.size(); i += 4)
            src.bytes[i] = static_cast<uint8_t>(kind == 0 ? pick(0, 255)
                    : kind == 1                           ? pick(0, 1) * 255
                                                          : 255);
        ShadowBlur::Settings s;
        // At -1 the box runs from one past its centre to one before it and so holds no pixel; the
        // shadow must come out empty. At 5 the box is 11 wide, more than the largest source.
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
        const int32_t h
            = pick(0, 1) ? src.height + std::abs(s.offsetY) + 2 * (s.matrixSize + 1) : pick(1, 20);
        if (w <= 0 || h <= 0)
            continue;
        Picture fast(w, h);
        std::fill(fast.bytes.begin(), fast.bytes.end(), 0xAB); // every pixel must be written
        Picture direct = directShadow(src, w, h, s);
        // A keyed source also lies over its shadow somewhere, partly outside
        // as well: its opaque pixels replace the shadow's.
        const ShadowBlur::Pixels srcPixels = src.pixels();
        ShadowBlur::Cover cover;
        if (kind == 1 && pick(0, 1)) {
            cover = { &srcPixels, pick(-2, w), pick(-2, h), pick(0, src.width), pick(0, src.height) };
            for (int32_t y = 0; y < cover.height; ++y)
                for (int32_t x = 0; x < cover.width; ++x) {
                    // The cover is placed from the top, but rows are stored from the bottom. In a
                    // result 10 high, cover row 1 at top -1 is picture row 0 and so stored row 9.
                    // What falls outside is dropped.
                    const int32_t c = cover.left + x, r = h - 1 - (cover.top + y);
                    if (c >= 0 && c < w && r >= 0 && r < h && src.alpha(x, src.height - 1 - y) != 0)
                        std::copy_n(&src.bytes[(static_cast<size_t>(src.height - 1 - y) * src.width + x) * 4],
                            4, &direct.bytes[(static_cast<size_t>(r) * w + c) * 4]);
                }
        }
        ShadowBlur::WriteShadow(src.pixels(), fast.pixels(), s, cover);
        ASSERT_EQ(fast.bytes, direct.bytes)
            << "round " << round << ": " << src.width << "x" << src.height << " M=" << s.matrixSize
            << " ox=" << s.offsetX << " oy=" << s.offsetY << " cover at " << cover.left << ", " << cover.top;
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
    // With matrix size 0 the box is one opaque pixel, so the alpha is 255 x opacity / 255: 256 is
    // one above what a byte holds and -1 one below. Both ends have to raise the error rather than
    // wrap.
    for (int32_t opacity : { 256, -1 }) {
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
