/*
 * Checks an in-memory bitmap class: row padding, accepted depths, copies from pictures and device
 * contexts, and the turned, mirrored, grey and resized images made from it. The turn tests follow
 * single pixels: sixColours writes a pixel's column and row into its red and green bytes, and
 * layout reads them back as digits, so a result string shows where the pixels came from. pixelOf
 * reads the raw bits, while other checks go through GetPixel.
 */
#include "app/writers/cImage.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using capsilo::test::Canvas;

namespace {

// The 24-bit pixel at column x, row y (0 = top) as 0xRRGGBB.
uint32_t pixelOf(const cImage& image, int x, int y)
{
    // Rows lie bottom-up in memory, so in an image 2 high the top row starts one scanline in. The
    // step of three bytes per pixel, blue first, needs a 24-bit image.
    const uint8_t* row
        = image.DIBitsPtr() + static_cast<size_t>(image.Height() - 1 - y) * image.BytesPerScanline();
    return row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x];
}

// A 3 x 2 picture with a different colour in each pixel.
std::shared_ptr<cImage> sixColours()
{
    auto image = std::make_shared<cImage>();
    EXPECT_TRUE(image->Create(3, 2, 24));
    // The pixel at (2, 1) becomes RGB(12, 21, 0). layout subtracts the same 10 and 20, so change
    // them together.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(image->hDC(), x, y, RGB(static_cast<BYTE>(10 + x), static_cast<BYTE>(20 + y), 0));
    return image;
}

// The pixels row by row as "xy" labels of where each came from.
std::string layout(const cImage& image)
{
    std::string out;
    for (int y = 0; y < image.Height(); ++y) {
        if (y)
            out += '/';
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t p = pixelOf(image, x, y);
            // For 0x0C1500 this gives 12 - 10 = 2 and 21 - 20 = 1, written "21 ". The space also
            // follows the last pixel of a row.
            out += std::to_string((p >> 16) - 10) + std::to_string(((p >> 8) & 0xFF) - 20) + ' ';
        }
    }
    return out;
}

} // namespace

TEST(cImage, RowsArePaddedToFourBytes)
{
    struct Case {
        int16_t bits;
        int32_t width;
        int32_t expected;
    };
    // A row's bits are rounded up to a multiple of 32: 33 pixels of 1 bit take 64 bits, or 8
    // bytes, and 5 pixels of 24 bits are 120 bits and take 16 bytes.
    const Case cases[] = { { 1, 1, 4 }, { 1, 8, 4 }, { 1, 9, 4 }, { 1, 33, 8 }, { 4, 9, 8 }, { 8, 5, 8 },
        { 24, 1, 4 }, { 24, 5, 16 } };
    for (const Case& c : cases) {
        cImage image;
        ASSERT_TRUE(image.Create(c.width, 3, c.bits));
        EXPECT_EQ(image.BytesPerScanline(), c.expected) << c.bits << " bits, width " << c.width;
    }
}

TEST(cImage, DepthsBeside1_4_8_24AreRefused)
{
    for (const int16_t bits : { 16, 32, 0, 2 }) {
        cImage image;
        EXPECT_FALSE(image.Create(4, 4, bits)) << bits;
        EXPECT_EQ(image.hDC(), 0u);
        EXPECT_EQ(image.DIBitsPtr(), nullptr);
    }
}

TEST(cImage, IndexedImagesStartWithAGreyRamp)
{
    cImage image;
    ASSERT_TRUE(image.Create(4, 4, 4));
    RGBQUAD colours[16];
    ASSERT_EQ(GetDIBColorTable(image.hDC(), 0, 16, colours), 16u);
    // Sixteen even steps from 0 to 255 lie 255 / 15 = 17 apart.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(colours[i].rgbRed, i * 17);
}

TEST(cImage, CopyStdPictureTakesTheDepthItIsAskedFor)
{
    // A 32-bit picture: copied at 24 bits with its colours, refused at its own depth.
    Canvas source(5, 3,
        [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 60 << 8 | 7); });
    BITMAPINFOHEADER h {};
    h.biWidth = 5;
    h.biHeight = 3;
    h.biBitCount = 32;
    void* bits = nullptr;
    const auto picture = platform::ole::OleCreatePictureIndirect(
        { 16, 1, CreateDIBSection(0, &h, DIB_RGB_COLORS, &bits), 0 }, true);
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, picture->Handle());
    BitBlt(dc, 0, 0, 5, 3, source.dc, 0, 0, SRCCOPY);
    // The bitmap leaves this DC before the copy, because GDI lets a bitmap be selected into one DC
    // at a time.
    SelectObject(dc, old);
    DeleteDC(dc);

    cImage image;
    int16_t depth = 24;
    ASSERT_TRUE(image.CopyStdPicture(picture, depth));
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_EQ(pixelOf(image, 4, 2), 0xA07807u);
    // Depth 0 asks for the picture's own depth. It is reported back as 32 although the copy fails,
    // and the image gives up the bitmap it held from the copy before.
    depth = 0;
    EXPECT_FALSE(image.CopyStdPicture(picture, depth));
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(image.hDC(), 0u);

    // A 16-bit picture at its own depth becomes 24 bits, and the caller learns it.
    h.biBitCount = 16;
    const auto picture16 = platform::ole::OleCreatePictureIndirect(
        { 16, 1, CreateDIBSection(0, &h, DIB_RGB_COLORS, &bits), 0 }, true);
    depth = 0;
    ASSERT_TRUE(image.CopyStdPicture(picture16, depth));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(image.BitCount(), 24);

    EXPECT_FALSE(image.CopyStdPicture(nullptr, depth));
}

TEST(cImage, CopyHdcChoosesTheDepthByTheColourTable)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 8;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors[0] = { 0, 0, 200, 0 };
    info.bmiColors[1] = { 0, 180, 0, 0 };
    void* bits = nullptr;
    const HBITMAP mono = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The first byte in memory belongs to the bottom row, y = 1. Its bits 11110000 give pixels 0
    // to 3 the green entry 1 and pixels 4 to 7 the red entry 0.
    static_cast<uint8_t*>(bits)[0] = 0xF0;
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ old = SelectObject(dc, mono);

    cImage image;
    ASSERT_TRUE(image.CopyHDC(dc, 8, 2, 0, 0, 0));
    EXPECT_EQ(image.BitCount(), 1);
    RGBQUAD colours[2];
    ASSERT_EQ(GetDIBColorTable(image.hDC(), 0, 2, colours), 2u);
    EXPECT_EQ(colours[0].rgbRed, 200);
    EXPECT_EQ(colours[1].rgbGreen, 180);
    EXPECT_EQ(GetPixel(image.hDC(), 0, 1), RGB(0, 180, 0));
    EXPECT_EQ(GetPixel(image.hDC(), 7, 1), RGB(200, 0, 0));
    SelectObject(dc, old);
    DeleteObject(mono);
    DeleteDC(dc);

    Canvas colour(4, 4, 0xFF336699u);
    ASSERT_TRUE(image.CopyHDC(colour.dc, 4, 4, 0, 0, 0));
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_EQ(pixelOf(image, 3, 3), 0x336699u);
}

TEST(cImage, TurnsAndMirrorsMoveWholePixels)
{
    const auto image = sixColours();
    ASSERT_EQ(layout(*image), "00 10 20 /01 11 21 ");
    struct Case {
        const char* shows;
        std::shared_ptr<cImage> result;
        const char* expected;
    };
    // The results are new images and the source stays as it is, so the cases can share it. A
    // quarter turn makes 3 x 2 into 2 x 3; at 90 the right column 20, 21 becomes the top row.
    const Case cases[] = {
        { "quarter turn anticlockwise", image->Rotate(90), "20 21 /10 11 /00 01 " },
        { "-90 is 270", image->Rotate(-90), "01 00 /11 10 /21 20 " },
        { "450 is 90", image->Rotate(450), "20 21 /10 11 /00 01 " },
        { "half turn", image->Rotate(180), "21 11 01 /20 10 00 " },
        { "upside down", image->Mirror(true), "01 11 21 /00 10 20 " },
        { "left to right", image->Mirror(false), "20 10 00 /21 11 01 " },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.result) << c.shows;
        EXPECT_EQ(layout(*c.result), c.expected) << c.shows;
    }
    // A turn by 0 gives null just as an unsupported angle does, so callers must expect null there
    // too.
    EXPECT_EQ(image->Rotate(0), nullptr);
    EXPECT_EQ(image->Rotate(45), nullptr);

    // One-bit pixels move as bits.
    cImage mono;
    ASSERT_TRUE(mono.Create(9, 1, 1));
    // 0x80 sets the leftmost of the nine pixels. A turn by 270 brings the left end to the top, so
    // row 0 is white and row 1 black.
    mono.DIBitsPtr()[0] = 0x80;
    const auto turned = mono.Rotate(270);
    ASSERT_EQ(turned->Width(), 1);
    ASSERT_EQ(turned->Height(), 9);
    EXPECT_EQ(GetPixel(turned->hDC(), 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(turned->hDC(), 0, 1), RGB(0, 0, 0));
}

TEST(cImage, GreyscaleAndResampleDrawIntoNewImages)
{
    const auto image = sixColours();
    const auto grey = image->Greyscale();
    EXPECT_EQ(grey->BitCount(), 8);
    const COLORREF g = GetPixel(grey->hDC(), 0, 0);
    EXPECT_EQ(GetRValue(g), GetGValue(g));
    EXPECT_EQ(GetGValue(g), GetBValue(g));

    const auto same = image->Resample(3, 2);
    EXPECT_EQ(layout(*same), layout(*image));
    const auto larger = image->Resample(6, 4);
    EXPECT_EQ(larger->Width(), 6);
    EXPECT_EQ(larger->Height(), 4);
    EXPECT_EQ(pixelOf(*larger, 0, 0), pixelOf(*image, 0, 0));
}
