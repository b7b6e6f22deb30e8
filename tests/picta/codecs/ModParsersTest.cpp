/*
 * Checks the modParsers helpers against fixed values: row widths, byte swapping, alpha
 * classification, pointer arithmetic and region building. The classification cases run through one
 * parameterised test that compares the format, the alpha flag and the rewritten pixels. The region
 * tests read a handle back through rectsOf, so they compare rectangles rather than handles, and
 * then delete the region.
 */
#include "picta/codecs/modParsers.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace picta;
namespace gdi = platform::gdi;

TEST(ModParsers, ScanWidthsAndByteOrder)
{
    // Rows are padded to 4 bytes: one 24-bit pixel takes 3 bytes and becomes 4, and 33 one-bit
    // pixels need a second 32-bit word, hence 8.
    EXPECT_EQ(modParsers::ScanWidthFor(24, 1), 4);
    EXPECT_EQ(modParsers::ScanWidthFor(1, 33), 8);
    EXPECT_EQ(modParsers::ScanWidthFor(32, 5), 20);
    EXPECT_EQ(modParsers::SwapLong(0x0000000Du), 0x0D000000u);
    EXPECT_EQ(modParsers::SwapLong(0x89504E47u), 0x474E5089u);
}

struct ClassifyCase {
    const char* name;
    std::vector<uint8_t> pixels; // B, G, R, A
    int32_t formatIn;
    int32_t format;
    bool hasAlpha;
    std::vector<uint8_t> premultiplied;
};

class ClassifyAlphaTest : public testing::TestWithParam<ClassifyCase> { };

TEST_P(ClassifyAlphaTest, FormatAndPremultipliedPixels)
{
    const ClassifyCase& c = GetParam();
    // ClassifyAlpha rewrites the pixels in place, so it gets a copy of the constant parameter.
    std::vector<uint8_t> pixels = c.pixels;
    int32_t format = c.formatIn;
    // Starting from the opposite of the expected flag makes the test fail if ClassifyAlpha leaves
    // it unset.
    bool hasAlpha = !c.hasAlpha;
    modParsers::ClassifyAlpha(pixels, true, hasAlpha, format);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(hasAlpha, c.hasAlpha);
    EXPECT_EQ(pixels, c.premultiplied);
}

// Straight pixels are scaled by alpha / 255: at alpha 128, 200, 100 and 50 become 100, 50 and 25.
// The same bytes with format -1 keep their colours and get alpha 255.
INSTANTIATE_TEST_SUITE_P(Pixels, ClassifyAlphaTest,
    testing::Values(ClassifyCase { "all_transparent_black_is_opaque", { 0, 0, 0, 0, 0, 0, 0, 0 }, 0, 1, false,
                        { 0, 0, 0, 255, 0, 0, 0, 255 } },
        ClassifyCase {
            "all_opaque", { 1, 2, 3, 255, 4, 5, 6, 255 }, 0, 1, false, { 1, 2, 3, 255, 4, 5, 6, 255 } },
        ClassifyCase { "coloured_transparent_then_partial_is_straight", { 10, 10, 10, 0, 200, 100, 50, 128 },
            0, 6, true, { 0, 0, 0, 0, 100, 50, 25, 128 } },
        ClassifyCase { "colours_within_alpha_are_premultiplied",
            { 0, 0, 0, 0, 100, 50, 25, 128, 9, 9, 9, 255 }, 0, 7, true,
            { 0, 0, 0, 0, 100, 50, 25, 128, 9, 9, 9, 255 } },
        ClassifyCase { "colour_above_alpha_is_straight", { 200, 100, 50, 128, 1, 1, 1, 255 }, 0, 6, true,
            { 100, 50, 25, 128, 1, 1, 1, 255 } },
        ClassifyCase {
            "format_minus_one_skips_the_scan", { 200, 100, 50, 128 }, -1, 1, false, { 200, 100, 50, 255 } }),
    [](const testing::TestParamInfo<ClassifyCase>& info) { return info.param.name; });

TEST(ModParsers, OffsetPointerStaysInTheAddressRange)
{
    EXPECT_EQ(modParsers::OffsetPointer(100, 0), 100u);
    EXPECT_EQ(modParsers::OffsetPointer(100, 28), 128u);
    // The sum 0x100000000 does not fit in 32 bits and gives 0. The last case crosses 0x80000000
    // downwards, which a signed address would get wrong.
    EXPECT_EQ(modParsers::OffsetPointer(0xFFFFFFF0u, 0x10), 0u);
    EXPECT_EQ(modParsers::OffsetPointer(100, -100), 0u);
    EXPECT_EQ(modParsers::OffsetPointer(100, -99), 1u);
    EXPECT_EQ(modParsers::OffsetPointer(0x80000010u, -0x20), 0x7FFFFFF0u);
}

using Rects = std::vector<std::array<int32_t, 4>>;

// The rectangles of a region (left, top, right, bottom), as GetRegionData lists them.
Rects rectsOf(gdi::HRGN region)
{
    // The first call has no buffer and returns the size needed. The data is a 32-byte header
    // followed by 16 bytes per rectangle, the size of one array of four int32_t.
    const gdi::DWORD size = gdi::GetRegionData(region, 0, nullptr);
    std::vector<uint8_t> data(size);
    gdi::GetRegionData(region, size, data.data());
    Rects rects((size - 32) / 16);
    std::memcpy(rects.data(), data.data() + 32, rects.size() * 16);
    return rects;
}

TEST(ModParsers, AlphaRegionsByStyle)
{
    c32bppDIB image;
    ASSERT_TRUE(image.InitializeDIB(3, 2));
    // Top row: alphas 255, 0, 255; bottom row empty.
    const std::vector<uint8_t> rows
        = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 255, 0, 0, 0, 0, 9, 9, 9, 255 };
    // Rows go in bottom-up, so the first 12 bytes are the empty bottom row.
    ASSERT_TRUE(image.SetDIBbits(rows));
    ASSERT_TRUE(image.Alpha());

    struct Expect {
        int32_t style;
        Rects rects;
    };
    // Style 2 keeps the gap at x = 1 as two rectangles; styles 1 and 0 both span it here. The
    // empty bottom row is left out in each case.
    for (const Expect& e : { Expect { 2, { { 0, 0, 1, 1 }, { 2, 0, 3, 1 } } },
             Expect { 1, { { 0, 0, 3, 1 } } }, Expect { 0, { { 0, 0, 3, 1 } } } }) {
        const gdi::HRGN region = modParsers::CreateAlphaRegion(image, e.style);
        ASSERT_NE(region, 0u) << e.style;
        EXPECT_EQ(rectsOf(region), e.rects) << e.style;
        gdi::DeleteObject(region);
    }

    image.EraseDIB();
    for (int32_t style : { 0, 1, 2 })
        EXPECT_EQ(modParsers::CreateAlphaRegion(image, style), 0u) << style;
    // With the alpha flag off, the same erased pixels count as opaque and the region is the full 3
    // x 2 image.
    image.SetAlpha(false);
    const gdi::HRGN full = modParsers::CreateAlphaRegion(image, 2);
    EXPECT_EQ(rectsOf(full), (Rects { { 0, 0, 3, 2 } }));
    gdi::DeleteObject(full);
}

TEST(ModParsers, ManyRunsMakeOneRegionInBatches)
{
    // Two default rectangles come first, so the 4500 real ones start at index 2 and the last index
    // passed is 4501.
    std::vector<gdi::RECT> rects(2);
    for (int i = 0; i < 4500; ++i)
        rects.push_back({ 2 * (i % 50), i / 50, 2 * (i % 50) + 1, i / 50 + 1 });
    const gdi::HRGN batches = modParsers::RegionFromRectBatches(rects, int32_t(rects.size() - 1), 0, 100);
    ASSERT_NE(batches, 0u);
    // Rows with the same runs make one band: 50 rectangles 90 rows high.
    const Rects made = rectsOf(batches);
    ASSERT_EQ(made.size(), 50u);
    EXPECT_EQ(made.front(), (std::array<int32_t, 4> { 0, 0, 1, 90 }));
    EXPECT_EQ(made.back(), (std::array<int32_t, 4> { 98, 0, 99, 90 }));
    // Right and bottom edges are exclusive: the last rectangle is 98, 89, 99, 90, so x = 98 is
    // inside and x = 99 is not.
    EXPECT_TRUE(gdi::PtInRegion(batches, 98, 89));
    EXPECT_FALSE(gdi::PtInRegion(batches, 99, 89));
    gdi::DeleteObject(batches);
}

} // namespace
