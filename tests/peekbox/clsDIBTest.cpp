/*
 * Exercises the device-independent bitmap class from allocation to drawing, mostly by comparing
 * exact bytes, sizes and pixels with values worked out by hand. Files it saves are also judged
 * from outside, by reading header fields directly and by having ImageMagick compare them with a
 * reference picture. Each test builds its own objects and temporary directory, so the tests share
 * no state and can run in any order. Two conventions run through them: a row of pixels fills whole
 * 4-byte units, and memory starts with the bottom row while GetPixel counts from the top.
 */
#include "peekbox/clsDIB.h"
#include "peekbox/cTile.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/StdPicture.h"
#include "tests/platform/gdi/ModuleImage.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/RaisedError.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace gdi = platform::gdi;
using capsilo::test::raised;
using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

namespace {

// The bytes are copied because fields such as the one at offset 2 are not aligned for a 32-bit
// read. The result takes the machine's own byte order, so it equals the file's value on a
// little-endian machine. Nothing checks that four bytes remain at the offset; callers assert the
// file size first.
uint32_t le32(const std::string& s, std::size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

// A binary PPM of rows (top first) of RGB triples, ImageMagick's reference.
std::string ppm(int w, int h, const std::vector<gdi::COLORREF>& topDown)
{
    // The list must hold exactly w times h colours, since the header announces that many and
    // nothing here compares the two.
    std::string out = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    // With a maximum of 255 each channel is one raw byte, red first, the reverse of the blue-first
    // order in a bitmap's memory.
    for (const gdi::COLORREF c : topDown)
        out += { char(gdi::GetRValue(c)), char(gdi::GetGValue(c)), char(gdi::GetBValue(c)) };
    return out;
}

// The pixels that differ between two pictures, as ImageMagick counts them.
std::string differingPixels(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // The metric is printed on the error stream, hence the redirection, and null: throws away the
    // difference image. The answer stays text, so equal pictures give "0" and a failed command
    // gives a message that cannot match it.
    return runCommand("compare -metric AE '" + a.string() + "' '" + b.string() + "' null: 2>&1");
}

} // namespace

// A created bitmap returns -1, a refused one 0, and after a refusal both handles and both sizes
// must read 0 too.
TEST(clsDIB, CreateLaysOutRowsAndSize)
{
    struct Case {
        const char* name;
        int32_t width, height, bpp;
        int32_t result, bytesPerScanline, size;
    };
    // A row takes width times depth bits, rounded up to 32. For 5 x 3 x 4 that is 20 bits, so 4
    // bytes a row and 12 in all; for 2 x -2 x 32 it is 64 bits, 8 bytes a row and 16 for two rows.
    const Case cases[] = {
        { "3 x 2 x 24: 9 bytes a row filled up to 12", 3, 2, 24, -1, 12, 24 },
        { "1 x 1 x 1", 1, 1, 1, -1, 4, 4 },
        { "5 x 3 x 4", 5, 3, 4, -1, 4, 12 },
        { "top-down 2 x 2 x 32 counts its rows without sign", 2, -2, 32, -1, 8, 16 },
        { "a depth GDI refuses leaves the object empty", 4, 4, 2, 0, 0, 0 },
        { "no width", 0, 4, 24, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsDIB dib;
        // The cast lets a plain number such as 2 through, a depth the class's own enumeration need
        // not name.
        EXPECT_EQ(dib.Create(c.width, c.height, static_cast<clsDIB::eBPPCts>(c.bpp)), c.result);
        EXPECT_EQ(dib.BytesPerScanline(), c.bytesPerScanline);
        EXPECT_EQ(dib.Size(), c.size);
        EXPECT_EQ(dib.hDIB() != 0, c.result != 0);
        EXPECT_EQ(dib.hDC() != 0, c.result != 0);
    }
}

TEST(clsDIB, SizesBeyondALongOverflow)
{
    // Error 6 is the Basic overflow error. The 2 x 2 bitmap exists beforehand so that the last
    // check has something to lose.
    clsDIB dib;
    ASSERT_EQ(dib.Create(2, 2, clsDIB::_24_bpp), -1);
    EXPECT_EQ(raised([&] { dib.Create(0x7FFFFFFF, 1, clsDIB::_32_bpp); }), 6);
    // 67108863 times 32 is 2147483616, 31 below the largest Long. One more pixel makes 2147483648
    // and overflows, which fixes the limit from both sides.
    EXPECT_EQ(raised([&] { dib.Create(67108863, 0, clsDIB::_32_bpp); }), 0)
        << "width x bpp 2147483616 still fits";
    EXPECT_EQ(raised([&] { dib.Create(67108864, 1, clsDIB::_32_bpp); }), 6);
    // Here width times depth, 2097152, fits; it is the 262144 bytes a row times 65536 rows that
    // does not.
    EXPECT_EQ(raised([&] { dib.Create(65536, 65536, clsDIB::_32_bpp); }), 6);
    // 40000 is above 32767, the largest signed 16-bit number, so the depth itself overflows
    // although the bitmap would be a single pixel.
    EXPECT_EQ(raised([&] { dib.Create(1, 1, static_cast<clsDIB::eBPPCts>(40000)); }), 6);
    EXPECT_EQ(dib.hDIB(), 0u) << "the old bitmap went first";
}

TEST(clsDIB, IndexedColoursStartBlackUntilSetPalette)
{
    clsDIB dib;
    ASSERT_EQ(dib.Create(1, 1, clsDIB::_01_bpp), -1);
    // One bit per pixel means two colours of four bytes, so 8 bytes. The filler 0x55 proves that
    // GetPalette really writes the zeros.
    clsDIB::ByteArray palette(8, 0x55);
    dib.GetPalette(palette);
    EXPECT_EQ(palette, clsDIB::ByteArray(8, 0));
    // The ninth byte lies beyond the two entries and has to be ignored, as the palette read back
    // shows.
    dib.SetPalette({ 1, 2, 3, 0, 4, 5, 6, 0, 9 });
    dib.GetPalette(palette);
    EXPECT_EQ(palette, (clsDIB::ByteArray { 1, 2, 3, 0, 4, 5, 6, 0 }));

    // One byte short of two entries raises error 5, and it has to be raised before anything is
    // written: the filler must survive whole.
    clsDIB::ByteArray tooShort(7, 0x55);
    EXPECT_EQ(raised([&] { dib.GetPalette(tooShort); }), 5);
    EXPECT_EQ(tooShort, clsDIB::ByteArray(7, 0x55));
}

TEST(clsDIB, SavedFilesAreBitmapFilesImageMagickReads)
{
    const TempDir dir;
    {
        SCOPED_TRACE("2 x 2 x 32");
        clsDIB dib;
        ASSERT_EQ(dib.Create(2, 2, clsDIB::_32_bpp), -1);
        // Bottom-up: the first row in memory is the bottom one.
        const uint8_t bits[16] = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0 };
        // At 32 bits a row of two pixels is exactly 8 bytes, so the array can be copied in one
        // piece with no padding between the rows.
        std::memcpy(dib.lpBits(), bits, sizeof bits);
        ASSERT_TRUE(dib.Save((dir / "32.bmp").string()));
        const std::string file = readFile(dir / "32.bmp");
        // 14 bytes of file header, 40 of info header and 16 of pixels make 70. The assertion also
        // guards the fixed-offset reads that follow.
        ASSERT_EQ(file.size(), 70u);
        EXPECT_EQ(file.substr(0, 2), "BM");
        // Offset 2 holds the file's size, 10 the start of the pixels, 14 the info header's size,
        // and 20 bytes into that header stands the image size.
        EXPECT_EQ(le32(file, 2), 70u);
        EXPECT_EQ(le32(file, 10), 54u);
        EXPECT_EQ(le32(file, 14), 40u);
        EXPECT_EQ(le32(file, 14 + 20), 16u);
        EXPECT_EQ(file.substr(54), std::string(reinterpret_cast<const char*>(bits), 16));
        // The reference is top first and red first, so it begins with the second memory row: bytes
        // 7, 8, 9 become RGB(9, 8, 7).
        writeFile(dir / "32.ppm",
            ppm(2, 2, { gdi::RGB(9, 8, 7), gdi::RGB(12, 11, 10), gdi::RGB(3, 2, 1), gdi::RGB(6, 5, 4) }));
        EXPECT_EQ(differingPixels(dir / "32.bmp", dir / "32.ppm"), "0");
    }
    {
        SCOPED_TRACE("4 x 1 x 8");
        clsDIB dib;
        ASSERT_EQ(dib.Create(4, 1, clsDIB::_08_bpp), -1);
        clsDIB::ByteArray palette(1024, 0);
        const uint8_t entries[4][4]
            = { { 0, 0, 255, 0 }, { 0, 255, 0, 0 }, { 255, 0, 0, 0 }, { 40, 50, 60, 0 } };
        // Four bytes an entry put these colours at entries 7 to 10, away from the start of the
        // table, so a table written at the wrong offset would change the colours.
        std::memcpy(palette.data() + 4 * 7, entries, sizeof entries);
        dib.SetPalette(palette);
        // Index 10 selects the bytes 40, 50, 60 in blue, green, red order, hence RGB(60, 50, 40)
        // as the leftmost pixel; index 7 at the right end is red.
        const uint8_t indices[4] = { 10, 9, 8, 7 };
        std::memcpy(dib.lpBits(), indices, 4);
        ASSERT_TRUE(dib.Save((dir / "8.bmp").string()));
        const std::string file = readFile(dir / "8.bmp");
        // A full table of 256 entries takes 1024 bytes: 14 + 40 + 1024 puts the pixels at 1078,
        // and one row of 4 bytes ends the file at 1082.
        ASSERT_EQ(file.size(), 1082u);
        EXPECT_EQ(le32(file, 2), 1082u);
        EXPECT_EQ(le32(file, 10), 1078u);
        writeFile(dir / "8.ppm",
            ppm(4, 1,
                { gdi::RGB(60, 50, 40), gdi::RGB(0, 0, 255), gdi::RGB(0, 255, 0), gdi::RGB(255, 0, 0) }));
        EXPECT_EQ(differingPixels(dir / "8.bmp", dir / "8.ppm"), "0");
    }
}

TEST(clsDIB, AFailedSaveLeavesWhatWasThere)
{
    const TempDir dir;
    clsDIB empty;
    // An object without a bitmap has nothing to write, and must not leave an empty file behind
    // either.
    EXPECT_FALSE(empty.Save((dir / "none.bmp").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.bmp"));

    clsDIB dib;
    ASSERT_EQ(dib.Create(2, 2, clsDIB::_24_bpp), -1);
    // A directory that is not empty stands where the file should go, so the save cannot replace it
    // and has to report failure.
    std::filesystem::create_directory(dir / "folder.bmp");
    writeFile(dir / "folder.bmp" / "inside", "kept");
    EXPECT_FALSE(dib.Save((dir / "folder.bmp").string()));
    EXPECT_EQ(readFile(dir / "folder.bmp" / "inside"), "kept");
    EXPECT_FALSE(dib.Save((dir / "missing" / "x.bmp").string()));
    // Listing the whole directory catches stray temporary files as well as a "missing" folder
    // created along the way.
    EXPECT_EQ(capsilo::test::namesIn(dir.path()), (std::vector<std::string> { "folder.bmp" }));

    writeFile(dir / "old.bmp", "old content");
    ASSERT_TRUE(dib.Save((dir / "old.bmp").string()));
    // Each row of two 24-bit pixels is 6 bytes filled up to 8, so 16 bytes of pixels. The old 11
    // bytes of text are replaced as a whole.
    EXPECT_EQ(readFile(dir / "old.bmp").size(), 54u + 16u);
    EXPECT_EQ(capsilo::test::namesIn(dir.path()), (std::vector<std::string> { "folder.bmp", "old.bmp" }));
}

TEST(clsDIB, BitmapFilesLoadInTheirOwnDepth)
{
    const TempDir dir;
    const std::string file = (dir / "magick.bmp").string();
    // 3 x 2, top row red green blue, bottom row white black gray, 24 bits.
    int status = -1;
    // The canvas starts white, so the point at 0,1 needs no drawing. TrueColor keeps ImageMagick
    // from choosing a colour table for so few colours, and bmp3 selects the plain header.
    runCommand("convert -size 3x2 xc:white -fill red -draw 'point 0,0' -fill lime -draw 'point 1,0' "
               "-fill blue -draw 'point 2,0' -fill black -draw 'point 1,1' -fill gray -draw 'point 2,1' "
               "-type TrueColor bmp3:'"
            + file + "'",
        &status);
    ASSERT_EQ(status, 0);
    clsDIB dib;
    // Loading returns the depth in bits on success and 0 on failure, so this one number checks
    // both.
    ASSERT_EQ(dib.CreateFromBitmapFile(file), 24);
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.Size(), 24);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 0), gdi::RGB(255, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 0), gdi::RGB(0, 255, 0));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 2, 0), gdi::RGB(0, 0, 255));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 1), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 1), gdi::RGB(0, 0, 0));

    // What Save writes comes back alike, colour table and all.
    clsDIB indexed;
    ASSERT_EQ(indexed.Create(5, 3, clsDIB::_04_bpp), -1);
    indexed.SetPalette({ 0, 0, 0, 0, 10, 20, 30, 0 });
    // At 4 bits the high half of a byte is the left pixel: 0x01 gives index 0 at x = 0 and index 1
    // at x = 1. The first memory row is the bottom one, y = 2.
    indexed.lpBits()[0] = 0x01;
    ASSERT_TRUE(indexed.Save((dir / "4.bmp").string()));
    ASSERT_EQ(dib.CreateFromBitmapFile((dir / "4.bmp").string()), 4);
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 2), gdi::RGB(30, 20, 10));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 2), gdi::RGB(0, 0, 0));

    // Three kinds of failure differ here. An empty file returns 0 and keeps the old bitmap,
    // content that is no bitmap returns 0 and drops it, and a missing file raises error 53.
    writeFile(dir / "empty.bmp", "");
    EXPECT_EQ(dib.CreateFromBitmapFile((dir / "empty.bmp").string()), 0);
    EXPECT_EQ(dib.BPP(), 4) << "an empty file keeps the bitmap";
    writeFile(dir / "text.bmp", "not a bitmap");
    EXPECT_EQ(dib.CreateFromBitmapFile((dir / "text.bmp").string()), 0);
    EXPECT_EQ(dib.hDIB(), 0u);
    EXPECT_EQ(raised([&] { dib.CreateFromBitmapFile((dir / "missing.bmp").string()); }), 53);
}

TEST(clsDIB, ResourceBitmapsAreReadFromTheModulesData)
{
    const TempDir dir;
    // A bitmap resource has no file header: it begins with the 40-byte info header, filled here
    // with width 1, height 2, one plane and 24 bits.
    std::string packed(40, '\0');
    capsilo::test::putLe(packed, 0, 40, 4);
    capsilo::test::putLe(packed, 4, 1, 4);
    capsilo::test::putLe(packed, 8, 2, 4);
    capsilo::test::putLe(packed, 12, 1, 2);
    capsilo::test::putLe(packed, 14, 24, 2);
    // The length is given because the bytes contain zeros, at which a plain literal would end.
    // Each 3-byte pixel has one byte of padding, and the first row is the bottom one.
    packed += std::string("\x10\x20\x30\0\x40\x50\x60\0", 8);
    writeFile(dir / "module.dll", capsilo::test::moduleImage(gdi::RT_BITMAP, { { 101, packed } }));
    const std::string module = (dir / "module.dll").string();

    clsDIB dib;
    ASSERT_EQ(dib.CreateFromResourceBitmap(module, 101), 24);
    EXPECT_EQ(dib.Width(), 1);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 1), gdi::RGB(0x30, 0x20, 0x10));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 0), gdi::RGB(0x60, 0x50, 0x40));

    // An identifier that is not in the module returns 0 and also releases the bitmap loaded
    // before.
    EXPECT_EQ(dib.CreateFromResourceBitmap(module, 102), 0);
    EXPECT_EQ(dib.hDIB(), 0u);
    writeFile(dir / "notes.txt", "no module");
    EXPECT_EQ(dib.CreateFromResourceBitmap((dir / "notes.txt").string(), 101), 0);
    EXPECT_EQ(raised([&] { dib.CreateFromResourceBitmap((dir / "none.dll").string(), 101); }), 53);
}

TEST(clsDIB, PicturesAreCopiedInTheirDepth)
{
    // An 8-bit section with its own colour table.
    gdi::BITMAPINFO info {};
    // Entry 0 stays black from the zeroed structure; entry 1 is blue 200, green 100, red 50, which
    // GetPixel reports as RGB(50, 100, 200).
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biClrUsed = 2;
    info.bmiColors[1] = { 200, 100, 50, 0 };
    void* bits = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
    static_cast<uint8_t*>(bits)[1] = 1;
    const platform::ole::Picture picture = std::make_shared<platform::ole::StdPicture>(section, 0, true);

    clsDIB dib;
    ASSERT_EQ(dib.CreateFromStdPicture(picture), 8);
    EXPECT_EQ(dib.lpBits()[1], 1);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 0), gdi::RGB(50, 100, 200));
    // The second argument asks for 32 bits whatever the source depth, so indices turn into colours
    // and the shown pixels must stay the same.
    ASSERT_EQ(dib.CreateFromStdPicture(picture, true), 32);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 0), gdi::RGB(50, 100, 200));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 0), gdi::RGB(0, 0, 0));

    // A monochrome device bitmap reads as black and white.
    const uint8_t rows[2] = { 0x40, 0 };
    const auto mono
        = std::make_shared<platform::ole::StdPicture>(gdi::CreateBitmap(2, 1, 1, 1, rows), 0, true);
    ASSERT_EQ(dib.CreateFromStdPicture(mono), 1);
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 0, 0), gdi::RGB(0, 0, 0));
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 0), gdi::RGB(255, 255, 255));

    EXPECT_EQ(dib.CreateFromStdPicture(nullptr), 0);
    EXPECT_EQ(dib.CreateFromStdPicture(std::make_shared<platform::ole::StdPicture>(0, 0, false)), 0);
    EXPECT_EQ(dib.BPP(), 1) << "what is no bitmap changes nothing";
}

TEST(clsDIB, ClonesCarryPixelsAndColourTable)
{
    clsDIB source;
    ASSERT_EQ(source.Create(3, 2, clsDIB::_08_bpp), -1);
    source.SetPalette({ 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 0 });
    // The 8 bytes include one padding byte in each row, so the comparison below covers padding as
    // well as pixels.
    for (int i = 0; i < source.Size(); ++i)
        source.lpBits()[i] = uint8_t(i % 3);
    clsDIB copy;
    // The target starts with another size and depth, so the clone has to replace its bitmap and
    // not merely copy into it.
    ASSERT_EQ(copy.Create(9, 9, clsDIB::_32_bpp), -1);
    EXPECT_EQ(source.CloneTo(copy), 8);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(std::memcmp(copy.lpBits(), source.lpBits(), 8), 0);
    // GetPalette raises an error for an array that is too short, so all 256 entries of four bytes
    // are reserved.
    clsDIB::ByteArray palette(1024);
    copy.GetPalette(palette);
    // Entry 2 starts at byte 8 and its third byte is red, set to 6 above.
    EXPECT_EQ(palette[8 + 2], 6);

    clsDIB empty;
    EXPECT_EQ(empty.CloneTo(copy), 0);
    EXPECT_EQ(copy.BPP(), 8) << "nothing to clone changes nothing";
}

TEST(clsDIB, DrawsStretchedClearedAndLoaded)
{
    clsDIB dib;
    ASSERT_EQ(dib.Create(2, 1, clsDIB::_24_bpp), -1);
    // The source becomes one black pixel on the left and one white on the right; every drawing
    // check below relies on that pair.
    dib.Cls(gdi::RGB(255, 255, 255));
    gdi::SetPixel(dib.hDC(), 0, 0, gdi::RGB(0, 0, 0));

    clsDIB target;
    ASSERT_EQ(target.Create(4, 2, clsDIB::_32_bpp), -1);
    // Painted at 1,1 the two pixels cover 1,1 and 2,1 only; 3,1 keeps the black a new bitmap
    // starts with.
    EXPECT_NE(dib.Paint(target.hDC(), 1, 1), 0);
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 1, 1), gdi::RGB(0, 0, 0));
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 2, 1), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 3, 1), gdi::RGB(0, 0, 0)) << "outside untouched";

    // Two pixels into one: colour-on-colour keeps one of them, halftone
    // averages them; the target's own mode comes back.
    gdi::SetStretchBltMode(target.hDC(), gdi::BLACKONWHITE);
    EXPECT_NE(dib.Stretch(target.hDC(), 0, 0, 1, 1), 0);
    const gdi::COLORREF kept = gdi::GetPixel(target.hDC(), 0, 0);
    EXPECT_TRUE(kept == gdi::RGB(0, 0, 0) || kept == gdi::RGB(255, 255, 255));
    // Four zeros for the source rectangle stand for the whole bitmap. The mean of 0 and 255 is
    // 127.5, so the check allows one step either side of 128.
    EXPECT_NE(dib.Stretch(target.hDC(), 0, 0, 1, 1, 0, 0, 0, 0, gdi::SRCCOPY, clsDIB::sbmHalftone), 0);
    const gdi::COLORREF averaged = gdi::GetPixel(target.hDC(), 0, 0);
    EXPECT_NEAR(gdi::GetRValue(averaged), 128, 1);
    EXPECT_EQ(gdi::GetStretchBltMode(target.hDC()), gdi::BLACKONWHITE);

    EXPECT_NE(target.LoadBlt(dib.hDC()), 0);
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 1, 0), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 0, 0), gdi::RGB(0, 0, 0));

    // Reset blackens the pixels but keeps the bitmap, since its device context is still read on
    // the next line.
    dib.Reset();
    EXPECT_EQ(gdi::GetPixel(dib.hDC(), 1, 0), gdi::RGB(0, 0, 0));

    const platform::ole::Picture image = target.Image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 4);
    EXPECT_EQ(image->pixelHeight(), 2);

    clsDIB empty;
    gdi::SetPixel(target.hDC(), 0, 0, gdi::RGB(1, 2, 3));
    EXPECT_EQ(empty.Paint(target.hDC()), 0);
    EXPECT_EQ(gdi::GetPixel(target.hDC(), 0, 0), gdi::RGB(1, 2, 3));
    EXPECT_FALSE(empty.Image());
}

TEST(clsDIB, BestFitCentresTheFittedRectangle)
{
    struct Case {
        const char* name;
        int32_t srcW, srcH, dstW, dstH;
        bool stretch;
        int32_t x, y, w, h;
    };
    // The smaller of the two scales wins and the rest is split evenly: 1000 x 500 into 400 x 400
    // scales by 0.4 to 400 x 200, leaving (400 - 200) / 2 = 100 above. In the last case the width
    // is raised to 1, so x is (-4 - 1) / 2, cut to -2.
    const Case cases[] = {
        { "wider than the destination", 1000, 500, 400, 400, false, 0, 100, 400, 200 },
        { "smaller: never enlarged", 100, 50, 320, 240, false, 110, 95, 100, 50 },
        { "smaller, stretched", 100, 50, 320, 240, true, 0, 40, 320, 160 },
        { "taller: sx not below sy", 100, 400, 300, 200, false, 125, 0, 50, 200 },
        { "a 0 x 0 destination gives 1 x 1 at 0, 0", 10, 10, 0, 0, false, 0, 0, 1, 1 },
        { "2.5 rounds to even", 4, 5, 2, 100, false, 0, 49, 2, 2 },
        { "3.5 rounds to even", 4, 7, 2, 100, false, 0, 48, 2, 4 },
        { "\\ truncates towards zero", 8, 8, -4, 8, false, -2, 3, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -9, which no case expects, shows up an output that was not written.
        int32_t x = -9, y = -9, w = -9, h = -9;
        clsDIB::GetBestFitInfo(c.srcW, c.srcH, c.dstW, c.dstH, x, y, w, h, c.stretch);
        EXPECT_EQ((std::vector<int32_t> { x, y, w, h }), (std::vector<int32_t> { c.x, c.y, c.w, c.h }));
    }
}

TEST(clsDIB, TheClassesEndWithoutLeavingGdiObjects)
{
    // The count is taken before the inner block and compared after it, when the destructors of
    // both bitmaps, the picture and the tile have run.
    const std::size_t before = gdi::GdiObjectCount();
    {
        clsDIB dib, other;
        ASSERT_EQ(dib.Create(4, 4, clsDIB::_08_bpp), -1);
        // A second Create without Destroy has to release the first bitmap by itself.
        ASSERT_EQ(dib.Create(4, 4, clsDIB::_24_bpp), -1);
        dib.Cls(gdi::RGB(1, 2, 3));
        const platform::ole::Picture image = dib.Image();
        // The picture of a 24-bit bitmap comes back with 32 bits, so Image hands out a copy in
        // another depth.
        ASSERT_EQ(other.CreateFromStdPicture(image), 32);
        ASSERT_EQ(other.CreateFromStdPicture(image, true), 32);
        EXPECT_EQ(dib.CloneTo(other), 24);
        // A refused depth is one more way to lose a handle: the old bitmap must go although no new
        // one takes its place.
        EXPECT_EQ(dib.Create(4, 4, static_cast<clsDIB::eBPPCts>(3)), 0);
        other.Destroy();
        other.Destroy();
        cTile tile;
        ASSERT_TRUE(tile.CreatePatternFromStdPicture(image));
        // The second pattern replaces the first, whose brush has to be released then.
        ASSERT_TRUE(tile.CreatePatternFromHatchBrush(cTile::brCross, 0));
        tile.Tile(dib.hDC(), 0, 0, 2, 2);
    }
    EXPECT_EQ(gdi::GdiObjectCount(), before);
}
