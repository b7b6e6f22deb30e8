/*
 * Writes small pictures with a Python script, loads them through OleLoadPicture and looks at the
 * GDI objects that come out. Bitmaps and JPEGs must become 32-bit sections, a GIF an 8-bit one
 * with a colour table, an icon file an icon. Pixels are compared with the known colours, with the
 * decoder's own output or by drawing. Sections store the bottom row first, so direct comparisons
 * have to turn the row numbers round.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/ImageReaders.h"
#include "platform/ole/StdPicture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::ole;
namespace gdi = platform::gdi;

namespace {

using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

// Pictures of 3 x 2 pixels written by PIL: top row red, green, blue; bottom
// row white, black, grey.
class OleLoadPictureTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder is shared by the whole suite, so the script runs once and the tests only read
        // its files.
        dir_ = new TempDir;
        const std::string script
            = "import sys\n"
              "from PIL import Image\n"
              "d = sys.argv[1]\n"
              "rgb = Image.new('RGB', (3, 2))\n"
              "rgb.putdata([(255,0,0),(0,255,0),(0,0,255),(255,255,255),(0,0,0),(128,128,128)])\n"
              "rgb.save(d + '/rgb24.bmp')\n"
              "rgb.quantize(8).save(d + '/palette.bmp')\n"
              "rgb.quantize(8).save(d + '/first.gif')\n"
              "rgb.save(d + '/photo.jpg', quality=100, subsampling=0)\n"
              "rgb.save(d + '/photo.png')\n"
              "rgb.convert('RGBA').save(d + '/icon.ico', sizes=[(3, 2)])\n"
              "tall = Image.new('RGB', (5, 7))\n"
              "tall.putdata([((x * 53) % 256, (y * 37) % 256, (x * y * 11) % 256) for y in range(7) for x in "
              "range(5)])\n"
              "tall.save(d + '/tall24.bmp')\n"
              "tall.quantize(16).save(d + '/tall4.bmp')\n"
              "tall.convert('1').save(d + '/tall1.bmp')\n"
              "tall.save(d + '/tall.jpg', quality=90)\n"
              "Image.new('RGB', (4, 1), (9, 99, 199)).save(d + '/row.bmp')\n";
        writeFile(*dir_ / "make.py", script);
        int status = -1;
        runCommand("/usr/bin/python3 " + (*dir_ / "make.py").string() + " " + dir_->path().string(), &status);
        ASSERT_EQ(status, 0);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static std::vector<uint8_t> bytes(const std::string& name)
    {
        const std::string s = readFile(*dir_ / name);
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    static TempDir* dir_;
};

TempDir* OleLoadPictureTest::dir_ = nullptr;

// The six colours as 0xRRGGBB in reading order, the same layout a 32-bit section has in its low
// three bytes.
const uint32_t kTopDown[6] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080 };

TEST_F(OleLoadPictureTest, BitmapsAre32BitSectionsWithoutAlpha)
{
    for (const char* name : { "rgb24.bmp", "palette.bmp", "photo.jpg" }) {
        const Picture picture = OleLoadPicture(bytes(name));
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->Type(), PICTYPE_BITMAP);
        gdi::BITMAP bm;
        ASSERT_TRUE(gdi::GetObject(picture->Handle(), bm));
        EXPECT_EQ(bm.bmWidth, 3);
        EXPECT_EQ(bm.bmHeight, 2);
        EXPECT_EQ(bm.bmBitsPixel, 32);
        const auto* words = static_cast<const uint32_t*>(bm.bmBits);
        // Pixel 0, top left, is words[3], and pixel 3, bottom left, is words[0]. Rows of 32-bit
        // pixels need no padding, so a row is exactly three words.
        for (int i = 0; i < 6; ++i) {
            // Bottom-up rows.
            const uint32_t got = words[(1 - i / 3) * 3 + i % 3];
            EXPECT_EQ(got >> 24, 0u) << name;
            for (int shift : { 0, 8, 16 }) {
                const int want = int((kTopDown[i] >> shift) & 0xFF), have = int((got >> shift) & 0xFF);
                // JPEG is lossy and may shift a channel by up to 40; the bitmaps must match
                // exactly.
                EXPECT_NEAR(have, want, std::string(name) == "photo.jpg" ? 40 : 0) << name << " pixel " << i;
            }
        }
    }
}

// The section holds the decoder's pixels, rows turned bottom-up, whatever the
// number of rows.
TEST_F(OleLoadPictureTest, BitmapSectionsHoldTheDecodedPixels)
{
    // The 5 x 7 bitmaps have file rows that need padding, for example 15 bytes grown to 16 at 24
    // bits. row.bmp has a single row, where turning changes nothing.
    for (const char* name : { "tall24.bmp", "tall4.bmp", "tall1.bmp", "tall.jpg", "row.bmp", "rgb24.bmp" }) {
        const std::vector<uint8_t> file = bytes(name);
        platform::gdiplus::DecodedImage decoded;
        ASSERT_EQ(platform::gdiplus::readImage(file, decoded).status, platform::gdiplus::Ok) << name;
        const Picture picture = OleLoadPicture(file);
        ASSERT_TRUE(picture) << name;
        gdi::DIBSECTION ds;
        ASSERT_TRUE(gdi::GetObject(picture->Handle(), ds)) << name;
        const uint32_t w = decoded.pixels.width(), h = decoded.pixels.height();
        ASSERT_EQ(ds.dsBm.bmWidth, int(w)) << name;
        // A positive biHeight marks a bottom-up section.
        ASSERT_EQ(ds.dsBmih.biHeight, int(h)) << name;
        const auto* words = static_cast<const uint32_t*>(ds.dsBm.bmBits);
        // The mask drops the decoder's alpha but is not applied to the section's word, so a top
        // byte other than zero there fails.
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x)
                ASSERT_EQ(words[(h - 1 - y) * w + x], decoded.pixels.at(x, y) & 0xFFFFFF)
                    << name << " at " << x << ", " << y;
    }
}

TEST_F(OleLoadPictureTest, GifIsAnIndexSectionWithItsColourTable)
{
    const Picture picture = OleLoadPicture(bytes("first.gif"));
    ASSERT_TRUE(picture);
    gdi::DIBSECTION ds;
    ASSERT_TRUE(gdi::GetObject(picture->Handle(), ds));
    // Eight bits per pixel, even though the script reduced the picture to at most eight colours.
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
    EXPECT_GT(ds.dsBmih.biHeight, 0);
    // Drawn, the indices show the file's colours.
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = 3;
    // Negative, so the canvas is top-down and bits[i] lines up with kTopDown[i].
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    gdi::UniqueGdiObject canvas(gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits));
    gdi::UniqueDC dc(gdi::CreateCompatibleDC(0));
    // The DC's own bitmap is kept and put back at the end, because GDI does not delete a bitmap
    // that is still selected into a DC.
    const gdi::HGDIOBJ previous = gdi::SelectObject(dc.get(), canvas.get());
    // The source is measured upwards from the picture's bottom edge, so starting at Height() and
    // running by -Height() draws it upright.
    ASSERT_TRUE(
        picture->Render(dc.get(), 0, 0, 3, 2, 0, picture->Height(), picture->Width(), -picture->Height()));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<const uint32_t*>(bits)[i] & 0xFFFFFF, kTopDown[i]) << i;
    // A positive source height shows it upside down.
    ASSERT_TRUE(picture->Render(dc.get(), 0, 0, 3, 2, 0, 0, picture->Width(), picture->Height()));
    // Top left now shows the first pixel of the bottom row, white.
    EXPECT_EQ(static_cast<const uint32_t*>(bits)[0] & 0xFFFFFF, kTopDown[3]);
    gdi::SelectObject(dc.get(), previous);
}

TEST_F(OleLoadPictureTest, IconsAndWhatTheLoaderDoesNotRead)
{
    const Picture icon = OleLoadPicture(bytes("icon.ico"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Type(), PICTYPE_ICON);
    EXPECT_EQ(icon->pixelWidth(), 3);
    EXPECT_EQ(icon->pixelHeight(), 2);
    EXPECT_FALSE(OleLoadPicture(bytes("photo.png")));
    std::vector<uint8_t> cut = bytes("rgb24.bmp");
    // 40 bytes end inside the headers: 14 of file header, then 26 of the 40 that the info header
    // takes.
    cut.resize(40);
    EXPECT_FALSE(OleLoadPicture(cut));
    EXPECT_FALSE(OleLoadPicture({}));
}

} // namespace
