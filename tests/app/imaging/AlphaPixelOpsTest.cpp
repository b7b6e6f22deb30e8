/*
 * Checks the pixel arithmetic of cAlphaDIBSection on small sections whose results can be worked
 * out by hand. The tests mostly fill a section through sectionOf, run an operation on it in place
 * and read the bytes back with at; both helpers count pixels in stored order. AlphaResample
 * differs in that it returns a new section and leaves its source alone. Failures are told apart by
 * the number of the VbError, and the overflow test also looks at which pixels were changed before
 * the error.
 */
#include "app/imaging/cAlphaDIBSection.h"

#include "platform/core/VbError.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Px = std::array<uint8_t, 4>; // blue, green, red, alpha

// A section holding the pixels in stored order.
std::unique_ptr<cAlphaDIBSection> sectionOf(int w, int h, const std::vector<Px>& pixels)
{
    auto s = std::make_unique<cAlphaDIBSection>();
    EXPECT_TRUE(s->Create(w, h));
    // Four bytes a pixel leave no padding between rows, so one running index crosses them: in a
    // section 4 wide, pixel 4 starts the second stored row. The list must not hold more than w * h
    // pixels.
    for (size_t i = 0; i < pixels.size(); ++i)
        std::copy(pixels[i].begin(), pixels[i].end(), s->DIBSectionBitsPtr() + i * 4);
    return s;
}

Px at(const cAlphaDIBSection& s, size_t i)
{
    const uint8_t* p = s.DIBSectionBitsPtr() + i * 4;
    return { p[0], p[1], p[2], p[3] };
}

// Red and blue are equal, so this key reads the same in either byte order; tests that depend on
// the order use 0x112233 instead.
constexpr uint32_t kKey = 0xFF00FF; // OLE colour: red 255, blue 255

} // namespace

TEST(AlphaPixelOps, PremultiplyAndSetAlphaTruncate)
{
    // Each colour becomes colour * alpha / 255, cut off: 100 * 128 / 255 = 50.2 gives 50, and 1 *
    // 128 / 255 = 0.502 gives 0, where rounding would give 1.
    auto s = sectionOf(3, 1, { { 255, 100, 1, 128 }, { 10, 20, 30, 255 }, { 10, 20, 30, 0 } });
    s->PreMultiplyAlpha();
    EXPECT_EQ(at(*s, 0), (Px { 128, 50, 0, 128 }));
    EXPECT_EQ(at(*s, 1), (Px { 10, 20, 30, 255 }));
    EXPECT_EQ(at(*s, 2), (Px { 0, 0, 0, 0 }));

    auto white = sectionOf(2, 1, { { 255, 255, 255, 255 }, { 255, 255, 255, 7 } });
    white->SetAlpha(128);
    EXPECT_EQ(at(*white, 0), (Px { 128, 128, 128, 128 }));
    EXPECT_EQ(at(*white, 1), (Px { 128, 128, 128, 128 })); // the old alpha is ignored
    white->SetAlpha(0);
    EXPECT_EQ(at(*white, 0), (Px { 0, 0, 0, 0 }));
}

TEST(AlphaPixelOps, AreAllAlphaBytesZero)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(4, 4));
    EXPECT_TRUE(s.AreAllAlphaBytesZero());
    // Black stays black under any alpha, so only the alpha bytes change from 0 to 1 here, and a
    // single step is enough to turn the answer.
    s.SetAlpha(1);
    EXPECT_FALSE(s.AreAllAlphaBytesZero());
    s.ClearUp();
    EXPECT_TRUE(s.AreAllAlphaBytesZero()); // nothing to read
}

TEST(AlphaPixelOps, SetColourTransparentCases)
{
    // Premultiplying in the keying calls rounds to nearest, unlike PreMultiplyAlpha: 1 * 128 / 255
    // = 0.502 gives 1, and 3 * 128 / 255 = 1.506 gives 2.
    struct Row {
        const char* shows;
        int32_t tolerance; // -2: exact member
        // The alpha given to pixels that are not the key; -1 leaves theirs as it is.
        int32_t otherAlpha;
        bool preMult;
        Px in, out;
    } rows[] = {
        { "key pixel becomes all zero with premultiply", -2, 255, true, { 255, 0, 255, 255 },
            { 0, 0, 0, 0 } },
        { "other pixel keeps its colour, alpha 255", -2, 255, true, { 1, 2, 3, 9 }, { 1, 2, 3, 255 } },
        { "defaults change only the key's alpha", -2, -1, false, { 255, 0, 255, 200 }, { 255, 0, 255, 0 } },
        { "defaults leave other pixels", -2, -1, false, { 1, 2, 3, 9 }, { 1, 2, 3, 9 } },
        { "alpha 128 rounds colour 1 to nearest 1", -2, 128, true, { 1, 1, 1, 0 }, { 1, 1, 1, 128 } },
        { "alpha 128 rounds 255 to 128", -2, 128, true, { 255, 3, 200, 0 }, { 128, 2, 100, 128 } },
        { "tolerance 0 is the exact key", 0, 255, true, { 254, 0, 255, 77 }, { 254, 0, 255, 255 } },
        { "negative tolerance matches nothing", -1, 255, true, { 255, 0, 255, 7 }, { 255, 0, 255, 255 } },
        { "tolerance 10 reaches past 255", 10, -1, false, { 250, 5, 255, 9 }, { 250, 5, 255, 0 } },
        { "tolerance 10 stops at 11 away", 10, -1, false, { 239, 0, 255, 9 }, { 239, 0, 255, 9 } },
    };
    for (const Row& row : rows) {
        auto s = sectionOf(1, 1, { row.in });
        // Red 250 plus 10 is 260, which no longer fits a byte, so the upper bound must not wrap
        // round. The pixel 250, 5, 255 is 5 away from this key in each channel and has to match.
        const uint32_t key
            = row.tolerance == 10 || row.tolerance == -3 ? 0xFF00FA : kKey; // red 250 for tolerance
        if (row.tolerance == -2)
            s->SetColourTransparent(key, row.otherAlpha, row.preMult);
        else
            s->SetColourTransparentTolerance(key, row.tolerance, row.otherAlpha, row.preMult);
        EXPECT_EQ(at(*s, 0), row.out) << row.shows;
    }
}

// The exact key with full alpha, premultiplied, goes a whole pixel at a
// time; it stays what keying without premultiplying and then premultiplying
// give, whatever the key's byte order.
TEST(AlphaPixelOps, OpaqueKeyingIsKeyingThenPremultiplying)
{
    // Holds the first two keys in both byte orders and under different alphas, black for the key
    // 0, and one pixel that misses a key by a single step of red.
    const std::vector<Px> pixels = { { 0x33, 0x22, 0x11, 0 }, { 0x11, 0x22, 0x33, 200 },
        { 0x11, 0x22, 0x33, 0 }, { 0x33, 0x22, 0x11, 255 }, { 0, 0, 0, 0 }, { 0x33, 0x22, 0x12, 9 } };
    for (const uint32_t key : { 0x112233u, 0x332211u, 0u }) {
        auto fast = sectionOf(3, 2, pixels), general = sectionOf(3, 2, pixels);
        fast->SetColourTransparent(key, 255, true);
        // This step gives key pixels alpha 0 and the others 255. Premultiplying then clears the
        // key's colour and keeps the rest, as c * 255 / 255 = c, which is the result the combined
        // call must reach.
        general->SetColourTransparent(key, 255, false);
        general->PreMultiplyAlpha();
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(at(*fast, i), at(*general, i)) << std::hex << key << " pixel " << i;
    }
    // The key 0x112233 is red 0x33, blue 0x11: stored blue first.
    auto s = sectionOf(2, 1, { { 0x11, 0x22, 0x33, 7 }, { 0x33, 0x22, 0x11, 7 } });
    s->SetColourTransparent(0x112233, 255, true);
    EXPECT_EQ(at(*s, 0), (Px { 0, 0, 0, 0 }));
    EXPECT_EQ(at(*s, 1), (Px { 0x33, 0x22, 0x11, 255 }));
}

TEST(AlphaPixelOps, SetColourTransparentOverflowStopsAtTheFirstOtherPixel)
{
    auto s = sectionOf(3, 1, { { 255, 0, 255, 9 }, { 1, 1, 1, 1 }, { 255, 0, 255, 9 } });
    try {
        // 256 does not fit an alpha byte, but it is needed only for a pixel that is not the key.
        // So the first pixel is keyed, the second raises the error and the third keeps its 9.
        s->SetColourTransparent(kKey, 256);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
    EXPECT_EQ(at(*s, 0)[3], 0); // handled before it
    EXPECT_EQ(at(*s, 2)[3], 9); // not reached
    try {
        s->SetColourTransparent(0x40000000);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrInvalidCall); // not an OLE colour
    }
}

TEST(AlphaPixelOps, RandomiseBitsMakesValidPremultipliedPixels)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(32, 32));
    for (bool gray : { true, false }) {
        s.RandomiseBits(gray);
        bool someAlpha = false;
        for (size_t i = 0; i < 32 * 32; ++i) {
            const Px p = at(s, i);
            if (gray) {
                ASSERT_EQ(p[0], p[1]);
                ASSERT_EQ(p[1], p[2]);
            }
            // A premultiplied colour is a fraction of its alpha, so no channel may be larger; at
            // alpha 0 this forces all three colours to 0.
            ASSERT_LE(std::max({ p[0], p[1], p[2] }), p[3]);
            // A section of zeros would pass the checks above, so at least one visible pixel is
            // required too.
            someAlpha |= p[3] != 0;
        }
        EXPECT_TRUE(someAlpha);
    }
}

TEST(AlphaPixelOps, ResampleToTheSameWidthPremultiplies)
{
    auto s = sectionOf(2, 1, { { 200, 100, 50, 128 }, { 9, 8, 7, 255 } });
    // Even with nothing to resize, the copy is premultiplied: 200 * 128 / 255 = 100.4 gives 100.
    auto r = s->AlphaResample(2);
    ASSERT_EQ(r->Width(), 2);
    ASSERT_EQ(r->Height(), 1);
    EXPECT_EQ(at(*r, 0), (Px { 100, 50, 25, 128 }));
    EXPECT_EQ(at(*r, 1), (Px { 9, 8, 7, 255 }));
    EXPECT_EQ(at(*s, 0), (Px { 200, 100, 50, 128 })); // the source is unchanged
}

TEST(AlphaPixelOps, ResampleBlocksAverageTheVisiblePixels)
{
    // 4 x 4 to 2 x 2: the bottom-left block holds two opaque and two clear pixels.
    std::vector<Px> px(16, Px { 0, 0, 0, 255 });
    px[0] = { 100, 0, 0, 255 };
    px[1] = { 200, 40, 0, 255 };
    px[4] = { 7, 7, 7, 0 };
    px[5] = { 7, 7, 7, 0 };
    auto s = sectionOf(4, 4, px);
    auto r = s->AlphaResample(2);
    ASSERT_EQ(r->Width(), 2);
    ASSERT_EQ(r->Height(), 2);
    // Colour is averaged over the two visible pixels, (100 + 200) / 2 = 150 and 40 / 2 = 20, so
    // the 7s of the clear ones do not count. Alpha is averaged over all four: 510 / 4 = 127.5, cut
    // to 127.
    EXPECT_EQ(at(*r, 0), (Px { 150, 20, 0, 127 }));
    EXPECT_EQ(at(*r, 3), (Px { 0, 0, 0, 255 }));
}

TEST(AlphaPixelOps, ResampleByWeightsScalesByTheCoveredArea)
{
    std::vector<Px> px(100 * 50, Px { 255, 255, 255, 255 });
    auto s = sectionOf(100, 50, px);
    // 100 to 30 is no whole ratio, so source pixels are shared between targets by weight. The
    // height follows the width: 50 * 30 / 100 = 15.
    auto r = s->AlphaResample(30);
    ASSERT_EQ(r->Width(), 30);
    ASSERT_EQ(r->Height(), 15);
    // A target pixel inside covers (100/30)^2 source pixels of 255 and comes
    // back to 255 after the area scaling; no byte exceeds 255.
    const Px mid = at(*r, 7 * 30 + 15);
    // The margin of 2 allows for fractions lost in the weights. A byte that wrapped past 255 would
    // come out small and fail here as well.
    for (uint8_t b : mid)
        EXPECT_GE(b, 253);
}

TEST(AlphaPixelOps, ResampleFailures)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(4, 4));
    // The unary plus turns the lambda into a plain function pointer, so the list can hold several
    // failing calls of one type.
    for (auto make : { +[](cAlphaDIBSection& x) { return x.AlphaResample(0); } }) {
        try {
            make(s);
            FAIL();
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), platform::core::vbErrDivisionByZero);
        }
    }
    cAlphaDIBSection none;
    try {
        none.AlphaResample(3);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrDivisionByZero); // width 0
    }
    cAlphaDIBSection tall;
    ASSERT_TRUE(tall.Create(1, 0x10000));
    try {
        // 0x10000 * 0x10000 is 2^32, beyond a 32-bit number, although the source itself is only
        // one pixel wide and was created without trouble.
        tall.AlphaResample(0x10000);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow); // H x N
    }
}
