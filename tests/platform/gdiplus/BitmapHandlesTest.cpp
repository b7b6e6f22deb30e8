/*
 * Converts between GDI bitmap handles and GDI+ bitmaps in both directions and checks pixel words,
 * formats and alpha. Going in, the fourth byte is ignored and pixels become opaque; going out, the
 * image is laid over a background colour and stored premultiplied. Objects made by either call are
 * handed to an owner at once.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

using namespace platform::gdiplus;
namespace gdi = platform::gdi;

namespace capsilo::test {

namespace {

class BitmapHandles : public GdiplusTest { };

TEST_F(BitmapHandles, ABitmapFromAHandleIsOpaque)
{
    // The fourth byte of a section's pixels is no alpha to the bitmap made from it.
    Canvas canvas(3, 2, 0x00112233);
    // The last of the 3 x 2 pixels, index 1 * 3 + 2 = 5. Its 0x80 must turn into 0xFF with the red
    // left as it is.
    canvas.at(2, 1) = 0x80FF0000;
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(canvas.bitmap(), 0, &bitmap), Ok);
    const ImagePtr owner(bitmap);
    const std::vector<ARGB> pixels = pixelsOf(bitmap);
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], 0xFF112233u);
    EXPECT_EQ(pixels[5], 0xFFFF0000u);
    RawFormat raw {};
    PixelFormat format = 0;
    GdipGetImageRawFormat(bitmap, &raw);
    GdipGetImagePixelFormat(bitmap, &format);
    EXPECT_EQ(raw, RawFormat::MemoryBMP);
    EXPECT_EQ(format, PixelFormat32bppRGB);

    Canvas eightBits(2, 1, 0, 8);
    // An RGBQUAD lists blue, green, red and a reserved byte. The reserved 0 must not make the
    // pixel transparent.
    const gdi::RGBQUAD colours[2] = { { 0, 0, 0, 0 }, { 0xFF, 0, 0xFF, 0 } };
    ASSERT_EQ(gdi::SetDIBColorTable(eightBits.dc(), 0, 2, colours), 2u);
    gdi::SetPixel(eightBits.dc(), 1, 0, gdi::RGB(0xFF, 0, 0xFF));
    ASSERT_EQ(GdipCreateBitmapFromHBITMAP(eightBits.bitmap(), 0, &bitmap), Ok);
    const ImagePtr second(bitmap);
    ARGB c = 0;
    GdipBitmapGetPixel(bitmap, 1, 0, &c);
    EXPECT_EQ(c, 0xFFFF00FFu) << "indexed pixels take their colour-table colour";

    // The variable still holds the pointer owned by second, so the null below shows that failure
    // clears the output.
    EXPECT_EQ(GdipCreateBitmapFromHBITMAP(0xDEAD, 0, &bitmap), InvalidParameter);
    EXPECT_EQ(bitmap, nullptr);
}

TEST_F(BitmapHandles, AHandleFromABitmapIsComposedOverTheBackground)
{
    sh("convert -size 2x1 xc:none " + file("p.png"));
    const ImagePtr image = load(file("p.png"));
    ASSERT_TRUE(image);
    GdipBitmapSetPixel(image.get(), 0, 0, 0x80FF0000);
    GdipBitmapSetPixel(image.get(), 1, 0, 0xFF0000FF);
    struct Case {
        const char* name;
        ARGB background;
        uint32_t left, right; // pixel words of the section
    };
    // Red at alpha 0x80 premultiplies to 255 * 128 / 255 = 0x80. Over white, the remaining 127
    // parts add 0x7F to each channel, so red is full again and green and blue become 0x7F.
    const Case cases[] = {
        { "transparent background keeps the alpha, premultiplied", 0, 0x80800000, 0xFF0000FF },
        { "opaque background makes it opaque", 0xFFFFFFFF, 0xFFFF7F7F, 0xFF0000FF },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::HBITMAP handle = 0;
        ASSERT_EQ(GdipCreateHBITMAPFromBitmap(image.get(), &handle, c.background), Ok);
        const gdi::UniqueGdiObject owner(handle);
        gdi::DIBSECTION section;
        ASSERT_NE(gdi::GetObject(handle, section), 0);
        EXPECT_EQ(section.dsBm.bmWidth, 2);
        EXPECT_EQ(section.dsBm.bmHeight, 1);
        EXPECT_EQ(section.dsBmih.biBitCount, 32);
        EXPECT_GT(section.dsBmih.biHeight, 0) << "bottom-up";
        // With a single row, the bottom-up order does not matter: word 0 is the left pixel.
        const auto* words = static_cast<const uint32_t*>(section.dsBm.bmBits);
        EXPECT_EQ(words[0], c.left);
        EXPECT_EQ(words[1], c.right);
    }
}

} // namespace

} // namespace capsilo::test
