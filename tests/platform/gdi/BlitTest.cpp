/*
 * Checks copying, stretching, blending and the transfer of raw pixel rows against pixel values
 * worked out beforehand. A typical test fills a source and a destination canvas, makes one call
 * and reads the destination back as 32-bit words with alpha in the top byte, then red, green and
 * blue. The context's state steers many results, so the brush, stretch mode, and text and
 * background colours are set before the call that uses them. Several cases pass extreme integers,
 * where adding a position to a size overflows.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <climits>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

TEST(GdiBlit, RasterOperations)
{
    struct Case {
        const char* name;
        DWORD rop;
        std::uint32_t expected;
    };
    // The bytes all differ between the two, the alpha bytes too, so an operation that skips one is
    // noticed. SRCINVERT gives 0x7FFF9666: FF^80, 0F^F0, 3C^AA, 55^33.
    const std::uint32_t source = 0xFF0F3C55, dest = 0x80F0AA33;
    const Case cases[] = {
        { "SRCCOPY copies all four bytes", SRCCOPY, source },
        { "CAPTUREBLT changes nothing off-screen", SRCCOPY | CAPTUREBLT, source },
        { "SRCINVERT", SRCINVERT, source ^ dest },
        { "SRCAND", SRCAND, source & dest },
        { "SRCPAINT", SRCPAINT, source | dest },
        { "NOTSRCCOPY", NOTSRCCOPY, ~source },
        { "DSTINVERT", DSTINVERT, ~dest },
        { "BLACKNESS", BLACKNESS, 0x00000000 },
        { "WHITENESS", WHITENESS, 0xFFFFFFFF },
        { "SRCERASE", SRCERASE, source & ~dest },
    };
    for (const Case& c : cases) {
        GdiCanvas src(2, 2), dst(2, 2);
        src.fill(source);
        dst.fill(dest);
        EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 2, 2, src.dc, 0, 0, c.rop)) << c.name;
        // Both canvases are of one colour and the blit covers everything, so one pixel stands for
        // all.
        EXPECT_EQ(dst.word(1, 1), c.expected) << c.name;
    }
}

TEST(GdiBlit, PatternOperationsUseTheSelectedBrush)
{
    GdiCanvas dst(2, 1);
    dst.fill(0x00123456);
    SelectObject(dst.dc, GetStockObject(BLACK_BRUSH));
    // Source context 0 is accepted because PATCOPY reads only the brush. The same call with
    // SRCCOPY fails below.
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, PATCOPY)) << "no source needed";
    EXPECT_EQ(dst.word(0, 0), 0u);
    // The blit is one pixel wide, so the neighbour must keep its value.
    EXPECT_EQ(dst.word(1, 0), 0x00123456u);
    EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, 0, 0, 0, SRCCOPY)) << "SRCCOPY needs a source";
}

TEST(GdiBlit, ClippedAtEveryEdge)
{
    // A picture lists the rows from the top, separated by bars, with # where the pixel has the ink
    // colour.
    struct Case {
        const char* name;
        int x, y, w, h, sx, sy;
        const char* picture;
    };
    // Source is all ink; only what lands inside both bitmaps is drawn.
    const Case cases[] = {
        { "hangs over the left and top", -2, -2, 4, 4, 0, 0, "##..|##..|....|...." },
        { "hangs over the right and bottom", 3, 3, 5, 5, 0, 0, "....|....|....|...#" },
        { "source hangs over its edge", 0, 0, 4, 4, 2, 2, "##..|##..|....|...." },
        { "source starts left of its bitmap", 0, 0, 4, 1, -3, 0, "...#|....|....|...." },
        { "far outside", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, "....|....|....|...." },
        { "huge size from the origin", 0, 0, INT_MAX, INT_MAX, 0, 0, "####|####|####|####" },
        { "negative size", 2, 2, -2, -2, 0, 0, "....|....|....|...." },
        { "source far away", 0, 0, 4, 4, INT_MAX, INT_MIN, "....|....|....|...." },
    };
    for (const Case& c : cases) {
        GdiCanvas src(4, 4), dst(4, 4);
        src.fill(0x00FF0000);
        dst.fill(0);
        // The result is left unchecked, since the cases are about what gets drawn. A source
        // starting at -3 puts its column 0 at destination column 3, hence "...#".
        BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, SRCCOPY);
        EXPECT_EQ(dst.picture(0x00FF0000), c.picture) << c.name;
    }
}

// No pixels are compared after these calls. A write outside the bitmaps would show as a memory
// error, and the calls at the end check that coordinates outside are refused.
TEST(GdiBlit, StretchingFarOutsideWritesNothingOutside)
{
    GdiCanvas src(3, 3), dst(4, 4);
    src.fill(0x00FFFFFF);
    for (int mode : { COLORONCOLOR, HALFTONE, BLACKONWHITE }) {
        SetStretchBltMode(dst.dc, mode);
        dst.fill(0);
        // INT_MIN + INT_MAX is -1, so the whole target lies left of and above the bitmap.
        StretchBlt(dst.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.dc, 0, 0, 3, 3, SRCCOPY);
        // Mirrors with extreme extents. The source width INT_MIN cannot be negated in an int.
        StretchBlt(dst.dc, 1, 1, INT_MAX, -INT_MAX, src.dc, INT_MAX, 0, INT_MIN, 3, SRCCOPY);
        // The target is in range here, but the source rectangle dwarfs the 3 by 3 bitmap and
        // starts far outside it.
        StretchBlt(dst.dc, 2, 2, 2, 2, src.dc, -1000000, -1000000, INT_MAX, INT_MAX, SRCCOPY);
        BITMAPINFOHEADER header {};
        header.biWidth = 3;
        header.biHeight = 3;
        header.biBitCount = 32;
        StretchDIBits(dst.dc, 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.bits(), &header,
            DIB_RGB_COLORS, SRCCOPY);
        // The width is unsigned: 0xFFFFFFFF would turn into -1 if it were taken as an int.
        SetDIBitsToDevice(dst.dc, INT_MIN, INT_MAX, 0xFFFFFFFF, 3, INT_MAX, INT_MIN, 0, 3, src.bits(),
            &header, DIB_RGB_COLORS);
    }
    EXPECT_EQ(GetPixel(dst.dc, -1, 0), CLR_INVALID);
    // Four pixels wide, so x = 4 is the first column outside.
    EXPECT_EQ(GetPixel(dst.dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dst.dc, INT_MAX, INT_MIN, 0), CLR_INVALID);
}

TEST(GdiBlit, StretchModes)
{
    struct Case {
        const char* name;
        int mode;
        int w;
        std::vector<std::uint32_t> expected;
    };
    // Source row: black, white, 0x404040, 0x808080.
    const Case cases[] = {
        { "halftone averages pairs, halves up", HALFTONE, 2, { 0x808080, 0x606060 } },
        { "colour on colour takes one of each pair", COLORONCOLOR, 2, { 0xFFFFFF, 0x808080 } },
        { "black on white keeps the darker bits", BLACKONWHITE, 2, { 0x000000, 0x000000 } },
        { "white on black keeps the lighter bits", WHITEONBLACK, 2, { 0xFFFFFF, 0xC0C0C0 } },
        { "enlarging repeats pixels", COLORONCOLOR, 8,
            { 0, 0, 0xFFFFFF, 0xFFFFFF, 0x404040, 0x404040, 0x808080, 0x808080 } },
    };
    for (const Case& c : cases) {
        GdiCanvas src(4, 1), dst(c.w, 1);
        src.setWord(0, 0, 0);
        src.setWord(1, 0, 0xFFFFFF);
        src.setWord(2, 0, 0x404040);
        src.setWord(3, 0, 0x808080);
        SetStretchBltMode(dst.dc, c.mode);
        ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, c.w, 1, src.dc, 0, 0, 4, 1, SRCCOPY)) << c.name;
        for (int x = 0; x < c.w; ++x)
            EXPECT_EQ(dst.word(x, 0), c.expected[x]) << c.name << " at " << x;
    }
}

TEST(GdiBlit, NegativeExtentsMirror)
{
    GdiCanvas src(3, 2), dst(3, 2);
    // Each value names its place: 12 is row 1, column 2.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            src.setWord(x, y, static_cast<std::uint32_t>(y * 10 + x));
    SetStretchBltMode(dst.dc, COLORONCOLOR);
    // A width of -3 from x = 3 covers columns 2 down to 0, so source column 2 lands in column 0.
    ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -3, 2, src.dc, 0, 0, 3, 2, SRCCOPY));
    EXPECT_EQ(dst.word(0, 0), 2u);
    EXPECT_EQ(dst.word(2, 0), 0u);
    EXPECT_EQ(dst.word(0, 1), 12u);
    // A source height of -2 from y = 2 reads row 1 first. The destination is not mirrored, so its
    // top left gets 10 and its bottom right 2.
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 3, 2, src.dc, 0, 2, 3, -2, SRCCOPY)) << "mirrored source";
    EXPECT_EQ(dst.word(0, 0), 10u);
    EXPECT_EQ(dst.word(2, 1), 2u);
}

TEST(GdiBlit, OverlappingCopyInsideOneBitmap)
{
    GdiCanvas canvas(4, 1);
    for (int x = 0; x < 4; ++x)
        canvas.setWord(x, 0, static_cast<std::uint32_t>(x + 1));
    // Shifts 1 2 3 4 to 1 1 2 3. A plain copy from left to right would read pixels it had just
    // overwritten and give 1 1 1 1.
    BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.word(1, 0), 1u);
    EXPECT_EQ(canvas.word(3, 0), 3u);
}

TEST(GdiBlit, ColourConversionBetweenDepths)
{
    // 24-bit to 32-bit: the alpha byte becomes 0.
    GdiCanvas rgb(1, 1, 24), argb(1, 1);
    // 24-bit pixels are stored blue, green, red, so these bytes make the word 0x00332211.
    rgb.row(0)[0] = 0x11;
    rgb.row(0)[1] = 0x22;
    rgb.row(0)[2] = 0x33;
    // Filled with ones so that the alpha byte turning to 0 can be seen.
    argb.fill(0xFFFFFFFF);
    BitBlt(argb.dc, 0, 0, 1, 1, rgb.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(argb.word(0, 0), 0x00332211u);

    // 8-bit through its colour table, both ways.
    GdiCanvas indexed(2, 1, 8, { { 0, 0, 0, 0 }, { 0, 0, 200, 0 }, { 200, 0, 0, 0 } });
    indexed.row(0)[0] = 2;
    indexed.row(0)[1] = 1;
    BitBlt(argb.dc, 0, 0, 1, 1, indexed.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(argb.word(0, 0), 0x000000C8u) << "entry 2 is blue 200";
    // Red 224 and blue 16 are off by 24 and 16 from entry 1, red 200, and much further from black
    // or blue.
    argb.setWord(0, 0, 0x00E00010);
    BitBlt(indexed.dc, 1, 0, 1, 1, argb.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(indexed.row(0)[1], 1) << "reddish maps to the red entry";

    // A monochrome device bitmap reads through the destination's colours.
    const std::uint8_t maskBits[2] = { 0x40, 0 }; // second pixel 1
    // The leftmost pixel is the highest bit, so 0x40 gives pixels 0 and 1. CreateBitmap takes rows
    // padded to two bytes, hence the second byte.
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    const HDC maskDC = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(maskDC, mask);
    GdiCanvas colour(2, 1);
    SetTextColor(colour.dc, RGB(255, 0, 0));
    SetBkColor(colour.dc, RGB(0, 0, 255));
    BitBlt(colour.dc, 0, 0, 2, 1, maskDC, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.word(0, 0), 0x00FF0000u) << "0 takes the text colour";
    EXPECT_EQ(colour.word(1, 0), 0x000000FFu) << "1 takes the background colour";

    // And a colour source written into it: its background colour gives 1.
    colour.setWord(0, 0, 0x00102030);
    colour.setWord(1, 0, 0x00FFFFFF);
    // The colour that decides is the one of the source context here; for the copy in the other
    // direction it was the destination's.
    SetBkColor(colour.dc, RGB(0x10, 0x20, 0x30));
    BitBlt(maskDC, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(maskDC, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDC, 1, 0), RGB(0, 0, 0)) << "white, but not the background colour";
    // The mask has to be selected out first, or its deletion would be refused.
    SelectObject(maskDC, old);
    DeleteObject(mask);
    DeleteDC(maskDC);

    // A 1-bit DIB section reads through its own colour table.
    GdiCanvas oneBit(2, 1, 1, { { 0, 255, 0, 0 }, { 255, 0, 0, 0 } });
    // Sets the second pixel to entry 1, which is blue 255 as the table lists blue first. The blit
    // below therefore starts at x = 1.
    oneBit.row(0)[0] = 0x40;
    BitBlt(argb.dc, 0, 0, 1, 1, oneBit.dc, 1, 0, SRCCOPY);
    EXPECT_EQ(argb.word(0, 0), 0x000000FFu);
}

TEST(GdiBlit, AlphaBlendFollowsTheDocumentedRule)
{
    struct Case {
        const char* name;
        std::uint32_t source, dest;
        BYTE constant, format;
        std::uint32_t expected;
    };
    // Source colours are premultiplied. Half alpha over white: alpha 128 leaves 127/255 of the
    // destination, so red is 0x40 + 0x7F = 0xBF and alpha 0x80 + 0x7F = 0xFF. Without AC_SRC_ALPHA
    // the constant alone weighs: 51/255 of red 255 is 0x33, and 204/255 of blue 255 is 0xCC.
    const Case cases[] = {
        { "transparent pixel leaves the destination", 0x00000000, 0xFF336699, 255, AC_SRC_ALPHA, 0xFF336699 },
        { "opaque pixel replaces it", 0xFF102030, 0xFF336699, 255, AC_SRC_ALPHA, 0xFF102030 },
        { "half alpha over white", 0x80400000, 0xFFFFFFFF, 255, AC_SRC_ALPHA, 0xFFBF7F7F },
        { "constant alpha 0 changes nothing", 0xFF102030, 0x80336699, 0, AC_SRC_ALPHA, 0x80336699 },
        { "constant alpha scales the pixel's", 0xFF0000FF, 0x00000000, 128, AC_SRC_ALPHA, 0x80000080 },
        { "constant alpha alone mixes every byte", 0x00FF0000, 0xFF0000FF, 51, 0, 0xCC3300CC },
    };
    for (const Case& c : cases) {
        GdiCanvas src(1, 1), dst(1, 1);
        src.fill(c.source);
        dst.fill(c.dest);
        ASSERT_TRUE(
            AlphaBlend(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 1, 1, { AC_SRC_OVER, 0, c.constant, c.format }))
            << c.name;
        EXPECT_EQ(dst.word(0, 0), c.expected) << c.name;
    }
}

// Every alpha of a pixel over a few destinations, against the rule worked
// out here pixel by pixel.
TEST(GdiBlit, AlphaBlendGivesTheRulesBytesForEveryAlpha)
{
    const std::uint32_t colours[] = { 0x00000000, 0x00FFFFFF, 0x00336699, 0x00FF0080 };
    const std::uint32_t dests[] = { 0xFF000000, 0xFFFFFFFF, 0x80406080, 0x00000000 };
    // Divides by 255 rounded to the nearest: 128 * 128 gives (16384 + 127) / 255 = 64.
    const auto scaled = [](int a, int b) { return (a * b + 127) / 255; };
    for (const BYTE constant : { BYTE(255), BYTE(128), BYTE(0) }) {
        for (const std::uint32_t dest : dests) {
            // One column for each alpha value and one row for each colour, so a single blend
            // covers all 1024 combinations.
            GdiCanvas src(256, 4), dst(256, 4);
            dst.fill(dest);
            for (int y = 0; y < 4; ++y)
                for (int a = 0; a < 256; ++a) {
                    // Premultiplied: no byte above the alpha, except in the
                    // last row, which the rule takes as it comes.
                    const std::uint32_t c = colours[y];
                    std::uint32_t word = static_cast<std::uint32_t>(a) << 24;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int v = (c >> (8 * ch)) & 0xFF;
                        // Clamping to the alpha makes the colour premultiplied. The last row stays
                        // unclamped and so has pixels brighter than their alpha.
                        word |= static_cast<std::uint32_t>(y == 3 ? v : std::min(v, a)) << (8 * ch);
                    }
                    src.setWord(a, y, word);
                }
            ASSERT_TRUE(AlphaBlend(
                dst.dc, 0, 0, 256, 4, src.dc, 0, 0, 256, 4, { AC_SRC_OVER, 0, constant, AC_SRC_ALPHA }));
            long wrong = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 256; ++x) {
                    const std::uint32_t s = src.word(x, y);
                    // The constant scales the pixel's own alpha first, and that product decides
                    // how much of the destination remains.
                    const int alpha = scaled(static_cast<int>(s >> 24), constant);
                    std::uint32_t expected = 0;
                    for (int ch = 0; ch < 4; ++ch) {
                        const int sc = (s >> (8 * ch)) & 0xFF, dc = (dest >> (8 * ch)) & 0xFF;
                        // The minimum matters for the unclamped row: red 255 with alpha 0 over
                        // white adds up to 510 and has to stop at 255, not spill into the next
                        // byte.
                        expected |= static_cast<std::uint32_t>(
                                        std::min(255, scaled(sc, constant) + scaled(dc, 255 - alpha)))
                            << (8 * ch);
                    }
                    // Mismatches are counted, so a broken rule gives one failure for each blend
                    // and not up to 1024.
                    wrong += dst.word(x, y) != expected;
                }
            EXPECT_EQ(wrong, 0) << "constant " << int(constant) << " over " << std::hex << dest;
        }
    }
}

TEST(GdiBlit, AlphaBlendRefusals)
{
    GdiCanvas src(2, 2), dst(2, 2), rgb(2, 2, 24);
    const BLENDFUNCTION perPixel { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
    // Columns 1 and 2 of a bitmap two wide. BitBlt would clip this, AlphaBlend fails.
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 2, src.dc, 1, 0, 2, 2, perPixel)) << "source rectangle outside";
    EXPECT_FALSE(AlphaBlend(dst.dc, 2, 0, -2, 2, src.dc, 0, 0, 2, 2, perPixel)) << "no mirroring";
    EXPECT_FALSE(AlphaBlend(dst.dc, 0, 0, 2, 2, rgb.dc, 0, 0, 2, 2, perPixel))
        << "per-pixel alpha needs 32 bits";
    // A destination outside the bitmap is no error, unlike a source outside: the call succeeds and
    // draws nothing.
    EXPECT_TRUE(AlphaBlend(dst.dc, INT_MIN, INT_MAX, 2, 2, src.dc, 0, 0, 2, 2, perPixel)) << "clipped away";
}

TEST(GdiDibBits, GetDIBitsDescribesAndReadsTheBitmap)
{
    GdiCanvas canvas(5, 2);
    canvas.setWord(0, 0, 0x00FF0000); // top-left red
    canvas.setWord(4, 1, 0x000000FF); // bottom-right blue
    BITMAPINFO info {};
    // With no buffer and a bit count of 0 the call only describes the bitmap. The header it fills
    // in is adapted for the reads below.
    EXPECT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biWidth, 5);
    EXPECT_EQ(info.bmiHeader.biHeight, 2);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);

    // Bottom-up 24 bits: the bottom row comes first, rows padded to 16 bytes.
    info.bmiHeader.biBitCount = 24;
    // Five pixels take 15 bytes, padded to 16, for two rows. The filler 0xEE keeps bytes that were
    // not written from passing for 0xFF.
    std::vector<std::uint8_t> rows(32, 0xEE);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, rows.data(), &info, DIB_RGB_COLORS), 2);
    // The fifth pixel starts at 4 * 3 = 12, with its blue byte first.
    EXPECT_EQ(rows[12], 0xFF) << "blue of the bottom-right pixel";
    EXPECT_EQ(rows[16 + 2], 0xFF) << "red of the top-left pixel in the second row";

    // Top-down 32 bits: the top row comes first.
    info.bmiHeader.biBitCount = 32;
    // A negative height asks for the top row first, whatever the order in which the bitmap itself
    // is stored.
    info.bmiHeader.biHeight = -2;
    std::vector<std::uint32_t> words(10);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, words.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(words[0], 0x00FF0000u);
    EXPECT_EQ(words[9], 0x000000FFu);
}

TEST(GdiDibBits, MonochromeBitmapsReadAsBlackAndWhite)
{
    const std::uint8_t maskBits[2] = { 0x80, 0 };
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    // Two 24-bit pixels are 6 bytes, padded to 8.
    std::uint8_t row[8] = {};
    const HDC dc = CreateCompatibleDC(0);
    // A text colour that would show in a blit. GetDIBits must read the mask as black and white all
    // the same.
    SetTextColor(dc, RGB(255, 0, 0));
    ASSERT_EQ(GetDIBits(dc, mask, 0, 1, row, &info, DIB_RGB_COLORS), 1);
    EXPECT_EQ(row[0], 255);
    EXPECT_EQ(row[3], 0);
    info.bmiHeader.biBitCount = 1;
    ASSERT_EQ(GetDIBits(dc, mask, 0, 1, row, &info, DIB_RGB_COLORS), 1);
    // Only the top two bits are pixels; the mask leaves out the padding.
    EXPECT_EQ(row[0] & 0xC0, 0x80);
    EXPECT_EQ(info.bmiColors[1].rgbGreen, 255);
    DeleteObject(mask);
    DeleteDC(dc);
}

TEST(GdiDibBits, SetDIBitsAndDeviceTransfersTakeBottomUpRows)
{
    // The canvas is top-down and the data bottom-up, so the rows have to be turned over on the
    // way: 5 6 ends up on top and 1 2 at the bottom.
    GdiCanvas canvas(2, -3);
    BITMAPINFOHEADER header {};
    header.biWidth = 2;
    header.biHeight = 3;
    header.biBitCount = 32;
    // Bottom-up memory: row 0 is the bottom row.
    const std::uint32_t pixels[6] = { 1, 2, 3, 4, 5, 6 };
    ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, 3, pixels, &header, DIB_RGB_COLORS), 3);
    EXPECT_EQ(canvas.word(0, 0), 5u);
    EXPECT_EQ(canvas.word(1, 2), 2u);

    canvas.fill(0);
    // The source row counts from the bottom for bottom-up data, so y = 1 picks the pixels 3 4.
    EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 2, 1, 0, 1, 2, 1, pixels, &header, DIB_RGB_COLORS, SRCCOPY), 1);
    EXPECT_EQ(canvas.word(0, 0), 3u) << "ySrc 1 is the second row from the bottom";

    canvas.fill(0);
    BITMAPINFOHEADER one = header;
    one.biHeight = 1;
    const std::uint32_t line[2] = { 7, 8 };
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 2, 2, 1, 0, 0, 0, 1, line, &one, DIB_RGB_COLORS), 1);
    EXPECT_EQ(canvas.word(1, 2), 8u);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 3, 0, 0, 1, 2, pixels, &header, DIB_RGB_COLORS), 2)
        << "a band of two scan lines from scan line 1";
    EXPECT_EQ(canvas.word(0, 0), 3u) << "the band's top row is the picture's";
    EXPECT_EQ(canvas.word(0, 1), 1u);
    EXPECT_EQ(canvas.word(0, 2), 7u) << "scan line 0 lies outside the band";
}

TEST(BoundsRect, DrawingGathersItsRectangleWhileEnabled)
{
    using namespace platform::gdi;
    capsilo::test::GdiCanvas canvas(40, -30);
    RECT r {};
    EXPECT_EQ(GetBoundsRect(canvas.dc, &r, 0), DCB_RESET) << "nothing gathered yet";
    const RECT first { 2, 3, 10, 12 };
    FillRect(canvas.dc, &first, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetBoundsRect(canvas.dc, &r, 0), DCB_RESET) << "disabled at first";

    // Returns the state before the call: gathering was off and nothing had been collected. The
    // rectangle filled earlier is not counted afterwards.
    EXPECT_EQ(SetBoundsRect(canvas.dc, nullptr, DCB_ENABLE | DCB_RESET), DCB_DISABLE | DCB_RESET);
    FillRect(canvas.dc, &first, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Reaches from 30,20 to 50,40 and is cut to 40,30. Joined with the first rectangle that makes
    // 2,3 to 40,30.
    BitBlt(canvas.dc, 30, 20, 20, 20, 0, 0, 0, BLACKNESS);
    // DCB_RESET empties the bounds after they are read, so this call still returns the full
    // rectangle and the next one finds nothing.
    ASSERT_EQ(GetBoundsRect(canvas.dc, &r, DCB_RESET), DCB_SET);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 3);
    EXPECT_EQ(r.right, 40) << "the blit clipped to the bitmap";
    EXPECT_EQ(r.bottom, 30);
    EXPECT_EQ(GetBoundsRect(canvas.dc, &r, 0), DCB_RESET) << "emptied by the reset";
    EXPECT_EQ(r.right, 0);

    const RECT added { 5, 5, 6, 7 };
    // Adds a rectangle without drawing. The state returned is the earlier one, enabled and empty,
    // and gathering stays on.
    EXPECT_EQ(SetBoundsRect(canvas.dc, &added, DCB_ACCUMULATE), DCB_ENABLE | DCB_RESET);
    ASSERT_EQ(GetBoundsRect(canvas.dc, &r, 0), DCB_SET);
    EXPECT_EQ(r.bottom, 7);
    // Zero means failure and differs from DCB_RESET, which reports a valid context with empty
    // bounds.
    EXPECT_EQ(GetBoundsRect(0, &r, 0), 0u) << "no context";
}
