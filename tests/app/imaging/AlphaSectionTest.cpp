/*
 * Follows a cAlphaDIBSection through its life and its dealings with GDI: creating, copying from a
 * picture or bitmap, painting, cloning, extracting a bitmap and saving a file. The tests write
 * pixels straight into the section's memory, then check the result there, on a Canvas, in a bitmap
 * read back or through ImageMagick. The section stores its bottom row first while the pictures and
 * canvases count from the top, so expected positions are often mirrored. A device context of 0 is
 * the sign of an empty section throughout.
 */
#include "app/imaging/cAlphaDIBSection.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Blit.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace platform::gdi;
using capsilo::test::Canvas;
using capsilo::test::makeBitmap;

namespace {

// Stored row y counts from the bottom.
uint32_t& pixelOf(cAlphaDIBSection& s, int x, int storedRow)
{
    // The word reads 0xAARRGGBB, as blue is the first byte in memory. The reference points into
    // the section's own pixels, so it must not be used after a Create or ClearUp.
    return reinterpret_cast<uint32_t*>(s.DIBSectionBitsPtr())[static_cast<size_t>(storedRow) * s.Width() + x];
}

platform::ole::Picture pictureOf(HBITMAP bitmap)
{
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

} // namespace

TEST(cAlphaDIBSection, CreateKeepsTheHeaderOfAFailedSize)
{
    cAlphaDIBSection s;
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.hDC(), 0u);
    // The size is stored before the section is made, so a failed Create still changes it: Height
    // reads 10 with no bitmap behind it. Whether there are pixels has to be asked of hDC or the
    // bits pointer, not of the size.
    EXPECT_FALSE(s.Create(0, 10));
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.Height(), 10);
    EXPECT_EQ(s.hDC(), 0u);
    EXPECT_EQ(s.hDIB(), 0u);
    EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);

    ASSERT_TRUE(s.Create(3, 2));
    EXPECT_NE(s.hDC(), 0u);
    EXPECT_EQ(s.BytesPerScanline(), 12);
    pixelOf(s, 2, 1) = 0xFF102030;
    ASSERT_TRUE(s.Create(3, 2)); // a new section: the old pixels are gone
    EXPECT_EQ(pixelOf(s, 2, 1), 0u);
    EXPECT_TRUE(s.AreAllAlphaBytesZero());

    s.ClearUp();
    // Releasing twice must do no harm.
    s.ClearUp();
    EXPECT_EQ(s.hDC(), 0u);
    EXPECT_EQ(s.Width(), 3); // the header stays
}

TEST(cAlphaDIBSection, ImageSizeBeyondThe32BitRangeIsAnOverflow)
{
    cAlphaDIBSection s;
    try {
        // 0x20000000 pixels of 4 bytes make 0x80000000 bytes, one more than the largest signed
        // 32-bit number.
        s.Create(0x20000000, 1);
        FAIL();
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
    EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
    EXPECT_TRUE(s.Create(2, 2)); // frees the context the failure left
    EXPECT_NE(s.hDC(), 0u);
}

TEST(cAlphaDIBSection, CreateFromPictureCopiesThePixelsBottomRowFirst)
{
    // Each pixel carries its own position, x in green and y in blue, so a flipped or shifted copy
    // shows up as a wrong value.
    auto pic = pictureOf(makeBitmap(100, 50, [](int x, int y) { return 0xFF000000u | (x << 8) | y; }));
    cAlphaDIBSection s;
    s.CreateFromPicture(pic);
    ASSERT_NE(s.hDC(), 0u);
    EXPECT_EQ(s.Width(), 100);
    EXPECT_EQ(s.Height(), 50);
    EXPECT_EQ(s.BytesPerScanline(), 400);
    // The top row of the picture is the last stored row.
    EXPECT_EQ(pixelOf(s, 7, 49) & 0xFFFFFF, (7u << 8) | 0);
    EXPECT_EQ(pixelOf(s, 99, 0) & 0xFFFFFF, (99u << 8) | 49);
}

TEST(cAlphaDIBSection, PictureWithoutBitmapOrFailedCopyLeavesItEmpty)
{
    cAlphaDIBSection s;
    // Two ways of having no picture: no object at all, and below an object whose bitmap handle is
    // 0.
    s.CreateFromPicture(nullptr);
    EXPECT_EQ(s.hDC(), 0u);
    s.CreateFromPicture(std::make_shared<platform::ole::StdPicture>(0, 0, true));
    EXPECT_EQ(s.hDC(), 0u);

    // A bitmap that is held by another device context cannot be selected for
    // the copy: no transparent black picture comes of it.
    const HBITMAP held = makeBitmap(4, 4, [](int, int) { return 0xFFFFFFFF; });
    const HDC holder = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(holder, held);
    s.CreateFromHBitmap(held);
    EXPECT_EQ(s.hDC(), 0u);
    EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
    // GDI lets a bitmap be selected into one device context at a time. Once it is released here
    // the same call succeeds, which shows that the hold alone caused the failure.
    SelectObject(holder, old);
    DeleteDC(holder);
    s.CreateFromHBitmap(held);
    EXPECT_NE(s.hDC(), 0u);
    // The section took a copy, so the bitmap still belongs to the test.
    DeleteObject(held);
}

TEST(cAlphaDIBSection, PaintingWholeNothingAndWithDrawDib)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(2, 2));
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<uint32_t*>(s.DIBSectionBitsPtr())[i] = 0xFF00FF00;
    {
        Canvas c(3, 3, 0xFF0000FF);
        // A width and height of 0 paint nothing; the default of -1 stands for the whole section.
        s.PaintPicture(c.dc, 0, 0, 0, 0);
        EXPECT_EQ(c.at(0, 0), 0xFF0000FFu);
        // At offset 1, 1 the 2 x 2 section covers the canvas up to 2, 2 and leaves the corner 0, 0
        // alone.
        s.PaintPicture(c.dc, 1, 1);
        EXPECT_EQ(c.at(2, 2) & 0xFFFFFF, 0x00FF00u);
        EXPECT_EQ(c.at(0, 0), 0xFF0000FFu);
    }
    // DrawDib draws a plain copy whatever the raster operation; BitBlt honours it.
    s.UseDrawDib(true);
    EXPECT_TRUE(s.UseDrawDib());
    ASSERT_TRUE(s.Create(2, 2)); // stays on across Create
    EXPECT_TRUE(s.UseDrawDib());
    for (int i = 0; i < 4; ++i)
        reinterpret_cast<uint32_t*>(s.DIBSectionBitsPtr())[i] = 0xFF00FF00;
    {
        Canvas c(2, 2, 0xFF0000FF);
        s.PaintPicture(c.dc, 0, 0, -1, -1, 0, 0, SRCINVERT);
        EXPECT_EQ(c.at(0, 0) & 0xFFFFFF, 0x00FF00u);
    }
    s.UseDrawDib(false);
    EXPECT_FALSE(s.UseDrawDib());
    {
        Canvas c(2, 2, 0xFF0000FF);
        // SRCINVERT combines source and target by exclusive or: green 0x00FF00 with blue 0x0000FF
        // gives 0x00FFFF. The same call through DrawDib above left plain green.
        s.PaintPicture(c.dc, 0, 0, -1, -1, 0, 0, SRCINVERT);
        EXPECT_EQ(c.at(0, 0) & 0xFFFFFF, 0x00FFFFu);
    }
}

TEST(cAlphaDIBSection, AlphaPaintPictureBlendsPremultipliedPixels)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(2, 1));
    pixelOf(s, 0, 0) = 0; // transparent: the destination shows
    pixelOf(s, 1, 0) = 0xFF123456; // opaque: replaces it
    Canvas c(2, 1, 0xFFABCDEF);
    s.AlphaPaintPicture(c.dc, 0, 0, -1, -1, 0, 0, 0); // constant alpha 0: nothing
    EXPECT_EQ(c.at(1, 0), 0xFFABCDEFu);
    // Blending adds the source to the target * (255 - alpha) / 255. The clear pixel must therefore
    // have colour 0 as well as alpha 0, or it would brighten the target.
    s.AlphaPaintPicture(c.dc);
    EXPECT_EQ(c.at(0, 0), 0xFFABCDEFu);
    EXPECT_EQ(c.at(1, 0) & 0xFFFFFF, 0x123456u);
}

TEST(cAlphaDIBSection, CloneIsSeparate)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(1, 1));
    // Half transparent, with no colour above the alpha of 0x80; the clone has to carry the alpha
    // byte over too.
    pixelOf(s, 0, 0) = 0x80402010;
    auto copy = s.Clone();
    ASSERT_NE(copy->hDC(), 0u);
    EXPECT_NE(copy->hDC(), s.hDC());
    EXPECT_EQ(pixelOf(*copy, 0, 0), 0x80402010u);
    pixelOf(*copy, 0, 0) = 0;
    EXPECT_EQ(pixelOf(s, 0, 0), 0x80402010u);
    s.ClearUp();
    EXPECT_EQ(s.Clone()->hDC(), 0u); // an Empty object clones to an Empty one
}

TEST(cAlphaDIBSection, ExtractHBmpIsAnOwnedCopyOfTheColours)
{
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(2, 2));
    pixelOf(s, 1, 1) = 0xFF112233; // top right
    const HBITMAP bmp = s.ExtractHBmp();
    ASSERT_NE(bmp, 0u);
    // readBitmap starts at the top row, so top right is index 1 here, while the section stores
    // that pixel last, at index 3.
    EXPECT_EQ(capsilo::test::readBitmap(bmp, 2, 2)[1] & 0xFFFFFF, 0x112233u);
    // Deleting succeeds only if the bitmap is not selected into a device context, so this also
    // shows that the section has let go of it.
    EXPECT_TRUE(DeleteObject(bmp));
}

TEST(cAlphaDIBSection, SavePictureWritesABitmapFileThatImageMagickReads)
{
    capsilo::test::TempDir dir;
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(2, 2));
    pixelOf(s, 0, 0) = 0xFFFF0000; // bottom left red
    pixelOf(s, 1, 0) = 0xFF00FF00; // bottom right green
    pixelOf(s, 0, 1) = 0xFF0000FF; // top left blue
    pixelOf(s, 1, 1) = 0xFFFFFFFF; // top right white
    const auto file = dir / "two.bmp";
    ASSERT_TRUE(s.SavePicture(file.string()));
    const std::string bytes = capsilo::test::readFile(file);
    // 14 bytes of file header, 40 of info header, 4 for one colour entry and 16 for four pixels
    // make 74. The pixels start after the first three, at 58.
    ASSERT_EQ(bytes.size(), 74u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    auto u32 = [&](size_t at) {
        uint32_t v;
        // Offset 2 is not a multiple of 4, so the number is copied out rather than read through a
        // pointer.
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    EXPECT_EQ(u32(2), 74u);
    EXPECT_EQ(u32(10), 58u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(54), 0u); // the colour entry

    int rc = -1;
    EXPECT_EQ(capsilo::test::runCommand("identify -format '%w %h' " + file.string(), &rc), "2 2");
    EXPECT_EQ(rc, 0);
    const std::string txt
        = capsilo::test::runCommand("convert " + file.string() + " -alpha off txt:- 2>/dev/null", &rc);
    EXPECT_EQ(rc, 0);
    // ImageMagick names points from the top left, so 0,0 is the blue pixel of stored row 1.
    EXPECT_NE(txt.find("0,0: (0,0,255)"), std::string::npos) << txt;
    EXPECT_NE(txt.find("1,0: (255,255,255)"), std::string::npos) << txt;
    EXPECT_NE(txt.find("0,1: (255,0,0)"), std::string::npos) << txt;
    EXPECT_NE(txt.find("1,1: (0,255,0)"), std::string::npos) << txt;

    // A failed save leaves an earlier file as it was.
    EXPECT_FALSE(cAlphaDIBSection().SavePicture(file.string()));
    EXPECT_EQ(capsilo::test::readFile(file), bytes);
}

TEST(cAlphaDIBSection, SavePictureThatCannotCreateTheFileRaises17)
{
    capsilo::test::TempDir dir;
    capsilo::test::writeFile(dir / "locked.bmp", "kept");
    // The folder stays writable, so a save that wrote a new file and renamed it over this one
    // would get past the mode unless it looked at it.
    ASSERT_EQ(::chmod((dir / "locked.bmp").c_str(), 0444), 0);
    std::filesystem::create_directory(dir / "folder.bmp");
    const struct {
        const char* name;
        std::filesystem::path file;
        const char* description;
    } cases[] = {
        { "a folder that does not exist", dir / "missing" / "x.bmp", "No such file or directory" },
        { "a read-only file", dir / "locked.bmp", "Permission denied" },
        { "a folder of that name", dir / "folder.bmp", "Is a directory" },
    };
    cAlphaDIBSection s;
    ASSERT_TRUE(s.Create(1, 1));
    for (const auto& c : cases) {
        try {
            s.SavePicture(c.file.string());
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.name;
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), 17) << c.name;
            // The source name is cDIBSection, without the Alpha of the class; code that compares
            // it depends on that spelling.
            EXPECT_EQ(e.source(), platform::core::exeName() + ".cDIBSection") << c.name;
            EXPECT_EQ(e.description(), c.description) << c.name;
        }
    }
    EXPECT_EQ(capsilo::test::readFile(dir / "locked.bmp"), "kept");
    // No half-written file may remain, and the missing folder must not have been created.
    EXPECT_EQ(capsilo::test::namesIn(dir.path()), (std::vector<std::string> { "folder.bmp", "locked.bmp" }));
}
