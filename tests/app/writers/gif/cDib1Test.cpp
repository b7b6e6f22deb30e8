/*
 * Exercises cDib1, a bitmap section in memory: its row layout, refused sizes, loading from
 * pictures and files, fitting, resizing, cloning and filling. The tests build a source with
 * picture32, pictureIndexed or raw file bytes, pass it to cDib1 and then read the bytes behind
 * scanline(), often through pixel32. Row 0 is the top row. Failures come in two forms that callers
 * must tell apart: some calls return 0 or false, others raise a VbError.
 */
#include "GifTestSupport.h"

#include "platform/core/VbError.h"
#include "platform/gdiplus/GdiplusStartup.h"

#include <gtest/gtest.h>

using namespace gif_test;
using capsilo::test::readBitmap;

namespace {

// Valid for a 32-bit section only. The bytes lie as blue, green, red and a fourth that is dropped;
// the result is 0x00RRGGBB.
uint32_t pixel32(const cDib1& dib, int x, int y)
{
    const uint8_t* p = dib.scanline(y) + x * 4;
    return uint32_t { p[2] } << 16 | uint32_t { p[1] } << 8 | p[0];
}

TEST(cDib1, RowsArePaddedToFourBytes)
{
    struct Case {
        const char* name;
        int bpp, bytesPerScanline, size;
    };
    // Ten pixels of 1 bit need 2 bytes and ten of 24 bits need 30; rounded up to a multiple of 4
    // they take 4 and 32. The size is that times 3 rows.
    for (const Case& c : { Case { "8 bits", 8, 12, 36 }, Case { "1 bit", 1, 4, 12 },
             Case { "24 bits", 24, 32, 96 }, Case { "32 bits", 32, 40, 120 } }) {
        cDib1 dib;
        ASSERT_TRUE(dib.Create(10, 3, c.bpp)) << c.name;
        EXPECT_EQ(dib.BytesPerScanline(), c.bytesPerScanline) << c.name;
        EXPECT_EQ(dib.Size(), c.size) << c.name;
        EXPECT_NE(dib.hDIBDC(), 0u) << c.name;
    }
}

TEST(cDib1, OversizedSectionsOverflowAndEmptyOnesAreRefused)
{
    cDib1 dib;
    try {
        dib.Create(67108864, 1, 32); // 2^31 bits in a row
        FAIL() << "no overflow";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
    // Here a row is short enough, but the whole section of 2^16 x 2^16 = 2^32 bytes passes the
    // 32-bit range.
    EXPECT_THROW(dib.Create(65536, 65536, 8), platform::core::VbError);
    // A zero width or an unknown depth gives false and no error. After all these failures the
    // object is still empty.
    EXPECT_FALSE(dib.Create(0, 5, 8));
    EXPECT_FALSE(dib.Create(5, 5, 7));
    EXPECT_EQ(dib.hDIB(), 0u);
    EXPECT_EQ(dib.Width(), 0);
}

TEST(cDib1, PicturesLoadAtTheirOwnDepthOrAtThirtyTwoBits)
{
    const auto colour
        = [](int x, int y) { return uint32_t(0xFF000000 | (x * 40) << 16 | (y * 50) << 8 | 7); };
    const auto truecolour = picture32(5, 4, colour);
    cDib1 dib;
    EXPECT_EQ(dib.CreateFromStdPicture(truecolour, false), 32);
    EXPECT_EQ(dib.BPP(), 32);
    EXPECT_EQ(pixel32(dib, 3, 2), colour(3, 2) & 0xFFFFFF);

    std::vector<uint32_t> sixteen;
    // Entry i has red 15i, green 14i and blue 13i. The largest value, 225, still fits a byte, so
    // no channel spills into the next.
    for (uint32_t i = 0; i < 16; ++i)
        sixteen.push_back(i * 0x0F0E0D);
    const auto paletted = pictureIndexed(6, 3, 4, sixteen, [](int x, int y) { return (x + 5 * y) % 16; });
    EXPECT_EQ(dib.CreateFromStdPicture(paletted, false), 4);
    EXPECT_EQ(dib.BPP(), 4);
    std::vector<uint8_t> table;
    dib.GetPalette(table);
    ASSERT_EQ(table.size(), 64u);
    // Entries are stored blue first: byte 36 is the blue of entry 9, 117, and byte 38 its red,
    // 135.
    EXPECT_EQ(table[4 * 9], uint8_t(9 * 0x0D));
    EXPECT_EQ(table[4 * 9 + 2], uint8_t(9 * 0x0F));
    EXPECT_EQ(dib.scanline(1)[0], 0x56); // indices 5 and 6

    // true makes the section 32 bits deep, yet the result still reports the picture's own 4. The
    // index 2 + 5 = 7 is now resolved to its colour.
    EXPECT_EQ(dib.CreateFromStdPicture(paletted, true), 4);
    EXPECT_EQ(dib.BPP(), 32);
    EXPECT_EQ(pixel32(dib, 2, 1), sixteen[7]);

    EXPECT_EQ(dib.CreateFromStdPicture(nullptr, false), 0);
    EXPECT_EQ(dib.BPP(), 32) << "no picture changes nothing";
}

TEST(cDib1, BestFitKeepsTheAspectRatioAndNeverEnlarges)
{
    struct Case {
        const char* name;
        int w, h;
        bool stretch;
        int x, y, fw, fh;
    };
    // The tighter side sets the scale: 1920 x 1080 in 150 x 150 gives a height of 1080 x 150 /
    // 1920 = 84.4, cut to 84, with (150 - 84) / 2 = 33 above it. Without stretch, a picture that
    // fits keeps its size.
    for (const Case& c : { Case { "fits: own size, centred", 100, 60, false, 25, 45, 100, 60 },
             Case { "square to square", 300, 300, false, 0, 0, 150, 150 },
             Case { "wide screen", 1920, 1080, false, 0, 33, 150, 84 },
             Case { "tall", 60, 300, false, 60, 0, 30, 150 },
             Case { "stretch enlarges", 100, 60, true, 0, 30, 150, 90 } }) {
        cDib1 dib;
        ASSERT_TRUE(dib.Create(c.w, c.h, 8)) << c.name;
        // -1 is no expected result, so an output left unset would show.
        int32_t x = -1, y = -1, fw = -1, fh = -1;
        dib.GetBestFitInfo(150, 150, x, y, fw, fh, c.stretch);
        EXPECT_EQ(fw, c.fw) << c.name;
        EXPECT_EQ(fh, c.fh) << c.name;
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST(cDib1, ResizeScalesOrCropsWithBlackMargins)
{
    const auto colour = [](int x, int y) { return uint32_t(0xFF000000 | (x < 2 ? 0xFF0000 : 0x00FF00) | y); };
    cDib1 dib;
    dib.CreateFromStdPicture(picture32(4, 2, colour), false);
    // false keeps the pixels at their size in the top left corner: the 4 x 2 picture fills columns
    // 0 to 3 of rows 0 and 1, and the rest is black.
    dib.Resize(6, 4, false);
    ASSERT_EQ(dib.Width(), 6);
    EXPECT_EQ(pixel32(dib, 0, 1), 0xFF0001u);
    EXPECT_EQ(pixel32(dib, 3, 0), 0x00FF00u);
    EXPECT_EQ(pixel32(dib, 4, 0), 0u);
    EXPECT_EQ(pixel32(dib, 1, 3), 0u);

    dib.CreateFromStdPicture(picture32(4, 2, colour), false);
    dib.Resize(2, 1, true);
    // Each target pixel covers two source columns of one colour, so red and green stay pure. Blue
    // holds the row number and is masked out, since it depends on how the two rows are merged.
    EXPECT_EQ(pixel32(dib, 0, 0) & 0xFFFF00, 0xFF0000u);
    EXPECT_EQ(pixel32(dib, 1, 0) & 0xFFFF00, 0x00FF00u);
}

TEST(cDib1, ClonesAndPicturesCarryTheContent)
{
    cDib1 dib;
    const auto colour = [](int x, int y) { return uint32_t(0xFF000000 | x << 16 | y); };
    dib.CreateFromStdPicture(picture32(7, 5, colour), false);
    cDib1 copy;
    dib.CloneTo(copy);
    EXPECT_EQ(copy.Size(), dib.Size());
    EXPECT_EQ(pixel32(copy, 6, 4), colour(6, 4) & 0xFFFFFF);

    const auto picture = dib.Image();
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(picture->pixelWidth(), 7);
    EXPECT_EQ(readBitmap(picture->Handle(), 7, 5)[4 * 7 + 6] & 0xFFFFFF, colour(6, 4) & 0xFFFFFF);

    // Four entries are handed over, but a 1-bit section keeps 2, that is 8 bytes. Entry 1 is the
    // grey 200.
    std::vector<uint8_t> grey(16);
    grey[4] = grey[5] = grey[6] = 200;
    cDib1 indexed, indexedCopy;
    indexed.Create(3, 2, 1);
    indexed.SetPalette(grey);
    // The leftmost pixel is the highest bit, so 0x40 sets the pixel at x = 1.
    indexed.scanline(1)[0] = 0x40;
    indexed.CloneTo(indexedCopy);
    std::vector<uint8_t> table;
    indexedCopy.GetPalette(table);
    EXPECT_EQ(table.size(), 8u);
    EXPECT_EQ(table[5], 200);
    EXPECT_EQ(indexedCopy.scanline(1)[0], 0x40);
}

TEST(cDib1, ClsFillsWithTheTranslatedColour)
{
    cDib1 dib;
    dib.Create(3, 3, 32);
    // The argument has red in its low byte, the reverse of pixel32's result: red 0x99, green 0x66,
    // blue 0x33.
    dib.Cls(0x00336699);
    EXPECT_EQ(pixel32(dib, 2, 2), 0x996633u);
    dib.Cls(0x80000005); // the window colour: white in the classic scheme
    EXPECT_EQ(pixel32(dib, 0, 0), 0xFFFFFFu);
}

TEST(cDib1, BitmapFilesLoadThroughGdiPlus)
{
    namespace gp = platform::gdiplus;
    gp::GdiplusToken token {};
    gp::GdiplusStartupInput input;
    // GDI+ has to be started before the first load and is shut down after the last.
    ASSERT_EQ(gp::GdiplusStartup(&token, &input), gp::Ok);

    capsilo::test::TempDir dir;
    // A 2 x 2 bottom-up 24-bit file: bottom row blue, white; top row red, green.
    std::string bmp = "BM";
    const auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The size 70 is the 14-byte file header, the 40-byte info header and two rows of 8 bytes; the
    // pixels start at 14 + 40 = 54.
    le32(70);
    le32(0);
    le32(54);
    le32(40);
    le32(2);
    le32(2);
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    bmp += std::string("\x01\x00\x18\x00", 4);
    for (int i = 0; i < 6; ++i)
        le32(0);
    // Pixels are blue, green, red; two zero bytes pad each row from 6 to 8.
    bmp += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
    bmp += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    capsilo::test::writeFile(dir / "two.bmp", bmp);

    cDib1 dib;
    EXPECT_EQ(dib.CreateFromBitmapFile((dir / "two.bmp").string()), 32);
    EXPECT_EQ(pixel32(dib, 0, 0), 0xFF0000u);
    EXPECT_EQ(pixel32(dib, 1, 0), 0x00FF00u);
    EXPECT_EQ(pixel32(dib, 0, 1), 0x0000FFu);

    capsilo::test::writeFile(dir / "empty.bmp", "");
    EXPECT_EQ(dib.CreateFromBitmapFile((dir / "empty.bmp").string()), 0);
    EXPECT_EQ(dib.Width(), 2) << "an empty file leaves the object as it was";

    // Unlike the empty file, contents that cannot be decoded leave the object cleared. A missing
    // file, below, raises an error instead of returning 0.
    capsilo::test::writeFile(dir / "junk.bmp", "BM not really");
    EXPECT_EQ(dib.CreateFromBitmapFile((dir / "junk.bmp").string()), 0);
    EXPECT_EQ(dib.hDIB(), 0u);

    try {
        dib.CreateFromBitmapFile((dir / "missing.bmp").string());
        FAIL() << "no error";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrFileNotFound);
    }
    gp::GdiplusShutdown(token);
}

} // namespace
