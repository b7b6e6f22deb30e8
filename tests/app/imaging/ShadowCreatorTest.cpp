/*
 * Runs the shadow generator on small keyed pictures and compares its finished result, shadow and
 * picture together, with one built from the plain formula. A source section and the settings go in
 * through the setters, CreateShadow makes the result, and DibResult hands it out. The expected
 * picture starts from the prepared source, so these comparisons cover shadow and placement; how
 * keying and scaling prepare that source is checked by separate tests. Rows are stored bottom up
 * throughout, so the top row of a section has the highest index.
 */
#include "app/imaging/CDIBShadowCreator.h"

#include "app/imaging/KeyColor.h"
#include "platform/core/VbError.h"
#include "tests/app/imaging/ShadowReference.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

#include <cstring>

using capsilo::test::makeBitmap;
using capsilo::test::PixelFunction;
using Section = CDIBShadowCreator::Section;

namespace {

constexpr uint32_t kKeyWord = 0xFFFF00FF; // KeyColor as a pixel word

// The bitmap is only a step on the way and is deleted here once the section has been filled; the
// caller gets the section alone.
Section sectionOf(int w, int h, const PixelFunction& f)
{
    const auto bitmap = makeBitmap(w, h, f);
    auto s = std::make_shared<cAlphaDIBSection>();
    s->CreateFromHBitmap(bitmap);
    platform::gdi::DeleteObject(bitmap);
    return s;
}

// Copies the bytes out, so the picture keeps its contents whatever happens to the section later.
// Taking them in one block relies on 4 bytes a pixel, where rows have no padding.
capsilo::test::Picture picturOf(const cAlphaDIBSection& s)
{
    capsilo::test::Picture p(s.Width(), s.Height());
    std::memcpy(p.bytes.data(), s.DIBSectionBitsPtr(), p.bytes.size());
    return p;
}

// The whole expected result: the shadow formula over the prepared source,
// with the opaque pixels of the prepared source painted over it.
capsilo::test::Picture expectedResult(CDIBShadowCreator& g, bool resize = true)
{
    const cAlphaDIBSection& src = *g.ScaledSourceDib();
    const int W = src.Width(), H = src.Height(), M = g.MatrixSize(), ox = g.offsetX(), oy = g.offsetY();
    // The shadow needs room for its offset and for the blur on both sides. With the defaults, a
    // picture 10 wide gives 10 + 4 + 2 x (3 + 1) = 22.
    const int w = resize ? W + std::abs(ox) + 2 * (M + 1) : W,
              h = resize ? H + std::abs(oy) + 2 * (M + 1) : H;
    // The picture makes way on the side the shadow moves to: a negative x offset pushes it right,
    // a negative y offset down. Without resizing it stays in the corner and the shadow has to fit
    // around it.
    const int px0 = resize && ox < 0 ? -ox : 0, py0 = resize && oy < 0 ? -oy : 0;
    ShadowBlur::Settings s;
    s.matrixSize = M;
    s.offsetX = ox;
    s.offsetY = oy;
    s.opacity = g.Opacity();
    // The shadow colour is an RGB value with red in the low byte: 0x1020F0 is red 0xF0, green 0x20
    // and blue 0x10.
    s.red = static_cast<uint8_t>(g.ShadowColor());
    s.green = static_cast<uint8_t>(g.ShadowColor() >> 8);
    s.blue = static_cast<uint8_t>(g.ShadowColor() >> 16);
    capsilo::test::Picture out = capsilo::test::directShadow(picturOf(src), w, h, s);
    for (int j = 0; j < H; ++j) {
        for (int i = 0; i < W; ++i) {
            const uint8_t* p = src.DIBSectionBitsPtr() + (static_cast<size_t>(j) * W + i) * 4;
            // Turns the distance from the top into a stored row. With the defaults, 22 - 10 - 4 =
            // 8, so the picture fills stored rows 8 to 17 and leaves 4 free rows above it.
            const int c = px0 + i, r = h - H - py0 + j;
            if (p[3] == 255 && c < w && r >= 0)
                std::memcpy(&out.bytes[(static_cast<size_t>(r) * w + c) * 4], p, 4);
        }
    }
    return out;
}

// A keyed picture: a disc-like shape on KeyColor.
PixelFunction shape(int w, int h)
{
    // Doubled coordinates keep the distance from the centre in whole numbers. At 10 x 10 the
    // corner gives 100 + 100, which is not below 100, and becomes the key colour. Blue is fixed at
    // 0x40 inside the shape, so no pixel of it can match the key by chance.
    return [w, h](int x, int y) -> uint32_t {
        const int dx = 2 * x - w, dy = 2 * y - h;
        return dx * dx + dy * dy < w * h ? 0xFF000000u | (x * 23 % 256) << 16 | (y * 41 % 256) << 8 | 0x40
                                         : kKeyWord;
    };
}

uint32_t wordAt(const cAlphaDIBSection& s, int x, int storedRow)
{
    uint32_t v;
    // Copying the bytes avoids reading them through a pointer of another type. On a little-endian
    // machine blue, green, red, alpha become the word 0xAARRGGBB.
    std::memcpy(&v, s.DIBSectionBitsPtr() + (static_cast<size_t>(storedRow) * s.Width() + x) * 4, 4);
    return v;
}

// Runs a call that has to fail and returns its error for inspection. If nothing is thrown, the
// test is marked as failed and goes on with error number 0.
template <class F> platform::core::VbError errorOf(F&& f)
{
    try {
        f();
    } catch (const platform::core::VbError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return platform::core::VbError(0);
}

} // namespace

TEST(CDIBShadowCreator, ResultEqualsTheFormulaWithThePictureOnTop)
{
    struct Row {
        const char* shows;
        int w, h, M, ox, oy, opacity;
        int32_t color;
        bool resize;
    } rows[] = {
        { "the defaults", 10, 10, 3, 4, -4, 128, 0x808080, true },
        { "offsets left and down", 7, 5, 2, -3, 5, 200, 0x1020F0, true },
        { "matrix size 0", 6, 6, 0, 0, 0, 255, 0xFFFFFF, true },
        { "a box larger than the picture", 3, 4, 5, 1, 1, 255, 0x00FF00, true },
        { "no room for the shadow", 9, 7, 2, 4, -4, 180, 0x808080, false },
    };
    // The rows take in both signs of each offset. In the one with the large box, 11 x 11 lies over
    // 3 x 4 pixels, so the average can't exceed 12 x 255 / 121 = 25 even if all of them were
    // opaque.
    for (const Row& row : rows) {
        CDIBShadowCreator g;
        g.DibSource(sectionOf(row.w, row.h, shape(row.w, row.h)));
        g.TransparentColor(KeyColor);
        g.MatrixSize(row.M);
        g.offsetX(row.ox);
        g.offsetY(row.oy);
        g.Opacity(row.opacity);
        g.ShadowColor(row.color);
        g.ResizeToHoldShadow(row.resize);
        g.CreateShadow();
        const auto expected = expectedResult(g, row.resize);
        ASSERT_EQ(g.DibResult()->Width(), expected.width) << row.shows;
        ASSERT_EQ(g.DibResult()->Height(), expected.height) << row.shows;
        EXPECT_EQ(picturOf(*g.DibResult()).bytes, expected.bytes) << row.shows;
    }
}

TEST(CDIBShadowCreator, SourcesOfAnySizeWork)
{
    // 9000 pixels wide: the result is 9012 wide, past what 16-bit counters hold.
    CDIBShadowCreator g;
    // One row of the result takes 9012 x 4 = 36048 bytes, so an offset within it no longer fits a
    // signed 16-bit number. The keyed column at each seventh place keeps the alpha changing along
    // the whole width.
    g.DibSource(sectionOf(9000, 3, [](int x, int) { return x % 7 == 0 ? kKeyWord : 0xFF204060u; }));
    g.TransparentColor(KeyColor);
    g.CreateShadow();
    ASSERT_EQ(g.DibResult()->Width(), 9012);
    ASSERT_EQ(g.DibResult()->Height(), 15);
    EXPECT_EQ(picturOf(*g.DibResult()).bytes, expectedResult(g).bytes);
}

TEST(CDIBShadowCreator, DefaultsPlaceThePictureAndClearTheUnreachedColumns)
{
    CDIBShadowCreator g;
    g.DibSource(sectionOf(10, 10, [](int, int) { return 0xFF0000FFu; }));
    g.CreateShadow(); // TransparentColor -1: the top-left colour, here every pixel
    const auto& r = *g.DibResult();
    ASSERT_EQ(r.Width(), 22);
    ASSERT_EQ(r.Height(), 22);
    EXPECT_TRUE(r.AreAllAlphaBytesZero()); // wholly keyed out: no shadow, no picture

    CDIBShadowCreator h;
    h.DibSource(sectionOf(10, 10, [](int, int) { return 0xFF0000FFu; }));
    h.TransparentColor(KeyColor);
    h.CreateShadow();
    const auto& s = *h.DibResult();
    // Column 0, four rows down from the top (stored rows count from the bottom).
    EXPECT_EQ(wordAt(s, 0, 21 - 4), 0xFF0000FFu);
    EXPECT_NE(wordAt(s, 0, 21 - 3), 0xFF0000FFu);
    // The shadow starts at column 4 and is 10 + 2 x 3 = 16 wide, so it ends at column 19. The box
    // of column 20 would cover source columns 10 to 16, which don't exist, and those pixels have
    // to be 0 in all four bytes.
    for (int r = 0; r < 22; ++r) {
        EXPECT_EQ(wordAt(s, 20, r), 0u);
        EXPECT_EQ(wordAt(s, 21, r), 0u);
    }
}

TEST(CDIBShadowCreator, ZeroShadowOnlyKeysThePicture)
{
    CDIBShadowCreator g;
    g.DibSource(sectionOf(4, 3, [](int x, int) { return x == 1 ? kKeyWord : 0xFF336699u; }));
    g.TransparentColor(KeyColor);
    g.MatrixSize(0);
    g.offsetX(0);
    g.offsetY(0);
    g.Opacity(0);
    g.ShadowColor(0);
    g.CreateShadow();
    const auto& r = *g.DibResult();
    ASSERT_EQ(r.Width(), 6);
    ASSERT_EQ(r.Height(), 5);
    for (int row = 0; row < 5; ++row)
        for (int c = 0; c < 6; ++c) {
            // The result is 4 + 2 by 3 + 2. The picture sits at the top left, in stored rows 2 to
            // 4 and columns 0 to 3, with column 1 keyed out; with opacity 0 the rest stays 0.
            const bool picture = row >= 2 && c < 4 && c != 1;
            EXPECT_EQ(wordAt(r, c, row), picture ? 0xFF336699u : 0u) << c << "," << row;
        }
}

TEST(CDIBShadowCreator, TransparentColorReadsTheTopLeftPixel)
{
    CDIBShadowCreator g;
    // Without a source there is no pixel to read, and the answer is white.
    EXPECT_EQ(g.TransparentColor(), 0xFFFFFF);
    g.DibSource(sectionOf(3, 3, [](int x, int y) { return x == 0 && y == 0 ? 0xFF123456u : 0xFF000000u; }));
    EXPECT_EQ(g.TransparentColor(), 0x563412); // as an RGB value
    // That colour is keyed out wherever it occurs.
    EXPECT_EQ(wordAt(*g.ScaledSourceDib(), 0, 2), 0u);
    EXPECT_EQ(wordAt(*g.ScaledSourceDib(), 1, 2), 0xFF000000u);
    g.TransparentColor(0x80000005); // a system colour is translated
    // The getter gives back the system colour code as it was set, not the colour it was translated
    // to.
    EXPECT_EQ(g.TransparentColor(), static_cast<int32_t>(0x80000005));
}

TEST(CDIBShadowCreator, EachCallGivesANewResult)
{
    CDIBShadowCreator g;
    g.DibSource(sectionOf(5, 5, shape(5, 5)));
    g.TransparentColor(KeyColor);
    g.CreateShadow();
    // Holding the first result keeps its memory in use, so the second can't turn up at the same
    // address and look like the same object.
    const Section first = g.DibResult();
    const auto before = picturOf(*first).bytes;
    g.offsetX(-2);
    g.CreateShadow();
    EXPECT_NE(g.DibResult(), first);
    EXPECT_EQ(picturOf(*first).bytes, before);
}

TEST(CDIBShadowCreator, FailuresCarryTheClassSource)
{
    CDIBShadowCreator g;
    auto noSource = errorOf([&] { g.CreateShadow(); });
    EXPECT_EQ(noSource.number(), platform::core::vbErrObjectNotSet);
    EXPECT_EQ(noSource.source(), "Modul: clsShadowCreate\nProz:ShadowCreate ");
    EXPECT_EQ(noSource.description(), "Object variable or With block variable not set\nLine: 10");

    auto scale = errorOf([&] { g.SourceScale(0); });
    EXPECT_EQ(scale.number(), platform::core::vbErrInvalidCall);
    EXPECT_EQ(scale.source(), "Scale must be greater than 0");
    // The refused value must not have been stored; the scale is still the initial 1.
    EXPECT_EQ(g.SourceScale(), 1);

    g.DibSource(sectionOf(4, 4, shape(4, 4)));
    g.TransparentColor(KeyColor);
    g.MatrixSize(0);
    g.Opacity(1000); // an opaque pixel gives an alpha above 255
    auto opacity = errorOf([&] { g.CreateShadow(); });
    EXPECT_EQ(opacity.number(), platform::core::vbErrOverflow);
    EXPECT_EQ(opacity.source(), "Modul: clsShadowCreate\nProz:ShadowCreate ");
    EXPECT_NE(g.DibResult(), nullptr); // made, but incomplete

    // What the overflow left unwritten is clear, also in memory that a
    // result just ended held.
    const auto setUp = [](CDIBShadowCreator& c, int32_t opacity) {
        c.DibSource(sectionOf(40, 30, shape(40, 30)));
        c.TransparentColor(KeyColor);
        c.MatrixSize(2);
        c.Opacity(opacity);
    };
    setUp(g, 1000);
    for (int round = 0; round < 3; ++round) {
        {
            // This generator must end before the failing call. Its result has the same size, 50 x
            // 40, so the next one may well be given the memory it has just released.
            CDIBShadowCreator whole;
            setUp(whole, 200);
            whole.CreateShadow();
        }
        errorOf([&] { g.CreateShadow(); });
        const cAlphaDIBSection& partial = *g.DibResult();
        long unclear = 0;
        // Looks at the top row, stored row 39. The picture reaches up to row 35 and the shadow to
        // row 37, so anything but 0 there was left over in the memory.
        for (int x = 0; x < partial.Width(); ++x)
            unclear += wordAt(partial, x, partial.Height() - 1) != 0;
        EXPECT_EQ(unclear, 0) << "round " << round;
    }

    // A source whose copy failed is Empty; preparing it fails visibly.
    auto empty = std::make_shared<cAlphaDIBSection>();
    empty->CreateFromPicture(nullptr);
    // Setting the source prepares the scaled copy at once, so the error comes from the setter and
    // not from a later CreateShadow.
    auto prepared = errorOf([&] { g.DibSource(empty); });
    EXPECT_EQ(prepared.source(), "Modul: clsShadowCreate\nProz:CreateScaledSource ");
}

TEST(CDIBShadowCreator, SourceScaleHalvesThePreparedSource)
{
    CDIBShadowCreator g;
    g.DibSource(sectionOf(8, 6, shape(8, 6)));
    // The scale is set after the source, so the copy already prepared has to be made again.
    g.SourceScale(2);
    EXPECT_EQ(g.ScaledSourceDib()->Width(), 4);
    EXPECT_EQ(g.ScaledSourceDib()->Height(), 3);
}
