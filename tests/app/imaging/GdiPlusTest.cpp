/*
 * Checks loading a picture, reading its size and drawing it as a watermark through GDI+, using
 * image files that ImageMagick makes in a temporary folder. Drawing goes onto white boxes measured
 * in pixels, where single points inside and outside the expected area show what was painted. A
 * file that cannot be read raises no error: it gives a null picture, leaves the caller's sizes
 * alone or draws nothing. Several tests also make sure that GDI+ is no longer running afterwards.
 */
#include "app/imaging/GdiPlusImageIO.h"
#include "app/imaging/GdiPlusWatermark.h"
#include "app/imaging/GdipStatusCheck.h"

#include "platform/gdiplus/GdiplusStartup.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::forms::PictureBoxSurface;

namespace {

// A picture file made by ImageMagick.
std::string makeImage(const capsilo::test::TempDir& dir, const std::string& name, const std::string& args)
{
    const std::string file = (dir / name).string();
    int rc = -1;
    capsilo::test::runCommand("convert " + args + " " + file + " 2>&1", &rc);
    // A failed conversion is recorded, but the path is returned all the same and the test carries
    // on with it.
    EXPECT_EQ(rc, 0) << args;
    return file;
}

std::unique_ptr<PictureBoxSurface> whiteBox(int w, int h)
{
    // The size is given in twips, 15 to a pixel; once ScaleMode is set below, Point takes pixels.
    auto b = std::make_unique<PictureBoxSurface>(w * 15.0, h * 15.0);
    b->BorderStyle(0);
    b->AutoRedraw(true);
    b->ScaleMode(platform::forms::vbPixels);
    b->BackColor(0xFFFFFF);
    return b;
}

} // namespace

TEST(GdipStatusCheck, IsZeroWhateverTheStatus)
{
    // 0 is success and the other values are not, yet the result is the same, so a caller cannot
    // learn of a failure from it.
    for (int32_t status : { 0, 1, 2, 10, 18, -1 })
        EXPECT_EQ(GdipStatusCheck(status), 0) << status;
}

TEST(LoadPictureGdiPlus, LoadsAFileAsABitmapPicture)
{
    capsilo::test::TempDir dir;
    const std::string png = makeImage(dir, "a.png", "-size 3x2 xc:'#102030'");
    auto pic = GdiPlusImageIO::LoadPictureGdiPlus(png);
    ASSERT_TRUE(platform::ole::hasPicture(pic));
    EXPECT_EQ(pic->Type(), platform::ole::PICTYPE_BITMAP);
    EXPECT_EQ(pic->pixelWidth(), 3);
    EXPECT_EQ(pic->pixelHeight(), 2);
    // In a picture 3 wide, index 4 is the middle pixel of the second row.
    EXPECT_EQ(capsilo::test::readBitmap(pic->Handle(), 3, 2)[4] & 0xFFFFFF, 0x102030u);
    EXPECT_FALSE(platform::gdiplus::gdiplusRunning()); // its own start is shut down again
}

TEST(LoadPictureGdiPlus, AFileThatCannotBeLoadedGivesNoPicture)
{
    capsilo::test::TempDir dir;
    // The signature is that of a real PNG, so the file fails on its contents and not on its first
    // bytes.
    capsilo::test::writeFile(dir / "bad.png", "\x89PNG\r\n\x1a\n not really");
    EXPECT_EQ(GdiPlusImageIO::LoadPictureGdiPlus((dir / "bad.png").string()), nullptr);
    EXPECT_EQ(GdiPlusImageIO::LoadPictureGdiPlus((dir / "missing.png").string()), nullptr);
    EXPECT_EQ(GdiPlusImageIO::LoadPictureGdiPlus(""), nullptr);
    EXPECT_FALSE(platform::gdiplus::gdiplusRunning());
}

TEST(GetImageDimension, SizeOrTheCallersValues)
{
    capsilo::test::TempDir dir;
    // Both are passed by reference; 7 and 9 match no image here, so finding them again proves that
    // nothing was written.
    float w = 7, h = 9;
    GdiPlusWatermark::GetImageDimension((dir / "missing.png").string(), w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);
    GdiPlusWatermark::GetImageDimension(makeImage(dir, "w.png", "-size 200x100 xc:red"), w, h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
}

TEST(DrawImageTransparent, FullOrQuarterSize)
{
    capsilo::test::TempDir dir;
    const std::string mark = makeImage(dir, "w.png", "-size 200x100 xc:'#FF0000'");
    struct Row {
        const char* shows;
        int boxW, boxH;
        int drawnW, drawnH;
    } rows[] = {
        { "a larger capture gets the full size", 1000, 800, 200, 100 },
        { "a capture not wider than the image gets a quarter", 150, 800, 50, 25 },
        { "exactly as wide counts as not wider", 200, 800, 50, 25 },
    };
    for (const Row& row : rows) {
        auto b = whiteBox(row.boxW, row.boxH);
        // The last two arguments are far from any drawn size, and the checks below hold only if
        // they do not steer it. A quarter means each side: 200 / 4 = 50 by 100 / 4 = 25.
        GdiPlusWatermark::DrawImageTransparent(mark, *b, 255, 10, 20, 999, 999);
        // Point returns red in the lowest byte, so 0x0000FF is red. The probes keep 2 or 3 pixels
        // away from the edges, where scaling may blend colours.
        EXPECT_EQ(b->Point(10 + 2, 20 + 2), 0x0000FF) << row.shows;
        EXPECT_EQ(b->Point(10 + row.drawnW - 3, 20 + row.drawnH - 3), 0x0000FF) << row.shows;
        EXPECT_EQ(b->Point(10 + row.drawnW + 2, 20 + 2), 0xFFFFFF) << row.shows;
        EXPECT_EQ(b->Point(10 + 2, 20 + row.drawnH + 2), 0xFFFFFF) << row.shows;
        EXPECT_EQ(b->Point(8, 20 + 2), 0xFFFFFF) << row.shows;
    }
    EXPECT_FALSE(platform::gdiplus::gdiplusRunning());
}

TEST(DrawImageTransparent, AlphaFadesTheImage)
{
    capsilo::test::TempDir dir;
    // Opaque red with a transparent right half.
    const std::string mark
        = makeImage(dir, "half.png", "-size 40x20 xc:red -alpha set -region 20x20+20+0 -alpha transparent");
    auto full = whiteBox(100, 100);
    GdiPlusWatermark::DrawImageTransparent(mark, *full, 255, 0, 0, 0, 0);
    EXPECT_EQ(full->Point(5, 5), 0x0000FF);
    EXPECT_EQ(full->Point(35, 5), 0xFFFFFF); // its own transparency stays
    auto half = whiteBox(100, 100);
    // Red over white keeps red at 255, while green falls to 255 * (255 - 127) / 255 = 128. The
    // check below allows 6 either way for rounding.
    GdiPlusWatermark::DrawImageTransparent(mark, *half, 127, 0, 0, 0, 0);
    const int32_t p = half->Point(5, 5);
    EXPECT_EQ(p & 0xFF, 0xFF);
    EXPECT_NEAR((p >> 8) & 0xFF, 128, 6);
    auto none = whiteBox(100, 100);
    GdiPlusWatermark::DrawImageTransparent(mark, *none, 0, 0, 0, 0, 0);
    EXPECT_EQ(none->Point(5, 5), 0xFFFFFF);
    auto missing = whiteBox(100, 100);
    GdiPlusWatermark::DrawImageTransparent((dir / "missing.png").string(), *missing, 255, 0, 0, 0, 0);
    EXPECT_EQ(missing->Point(5, 5), 0xFFFFFF);
}
