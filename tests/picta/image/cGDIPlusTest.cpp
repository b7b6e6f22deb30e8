/*
 * Checks the bridge between the pixel store and GDI+: drawing with flip, angle and opacity, PNG
 * saving, and loading of pictures. The pixel store keeps its bottom row first while GDI+ works
 * from the top, so many tests use pictures whose rows differ and would expose a missed turn. Two
 * tests compare the bridge byte for byte with the same work done through direct GDI+ calls.
 * setGdiplusPresent switches the library off for some checks; just EXPECT is used until it is
 * switched on again, as a failing ASSERT would leave the test early and keep it off for later
 * ones.
 */
#include "picta/image/cGDIPlus.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using namespace picta;
namespace gp = platform::gdiplus;

// Fills a store from f(x, y) (y from the top) as opaque colours 0x00RRGGBB.
void fill(c32bppDIB& store, int32_t w, int32_t h, uint32_t (*f)(int32_t, int32_t))
{
    ASSERT_TRUE(store.InitializeDIB(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Full alpha makes the straight and the premultiplied colour the same, so no scaling
            // is needed.
            const uint32_t c = f(x, y) | 0xFF000000;
            std::memcpy(
                store.BitsPointer() + size_t(h - 1 - y) * size_t(store.scanWidth()) + size_t(x) * 4, &c, 4);
        }
    // InitializeDIB leaves the alpha flag set, so it has to be cleared after it for the picture to
    // count as opaque.
    store.SetAlpha(false);
}

// The colour of a store's pixel as 0x00RRGGBB and its alpha.
uint32_t rgbAt(const c32bppDIB& store, int32_t x, int32_t y, int32_t& alpha)
{
    // GetPixel has red lowest, so red and blue change places: 0xA06030 becomes 0x3060A0. A
    // position outside the picture gives -1, which turns into white with alpha 0.
    const uint32_t c = uint32_t(store.GetPixel(x, y, alpha));
    return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16);
}

uint32_t topRedBottomBlue(int32_t, int32_t y)
{
    return y == 0 ? 0xFF0000 : 0x0000FF;
}

TEST(cGDIPlus, FlipsWithANegativeHeightAndOpacityZeroDrawsNothing)
{
    c32bppDIB picture, target;
    fill(picture, 2, 2, topRedBottomBlue);
    ASSERT_TRUE(target.InitializeDIB(2, 4));
    const auto dc = target.LoadDIBinDC(true);
    cGDIPlus bridge;
    ASSERT_TRUE(bridge.RenderGdiplus(picture, dc, 0, 100, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 0, 0));
    // The height of -2 at row 2 still covers rows 2 and 3 but mirrors them, so blue lands on row 2
    // and red on row 3.
    ASSERT_TRUE(bridge.RenderGdiplus(picture, dc, 0, 100, 0, 2, 2, -2, 0, 0, 2, 2, false, -1, 0, 0));
    target.LoadDIBinDC(false);
    int32_t alpha = 0;
    EXPECT_EQ(rgbAt(target, 0, 0, alpha), 0xFF0000u);
    EXPECT_EQ(rgbAt(target, 1, 1, alpha), 0x0000FFu);
    EXPECT_EQ(rgbAt(target, 0, 2, alpha), 0x0000FFu);
    EXPECT_EQ(rgbAt(target, 1, 3, alpha), 0xFF0000u);
    EXPECT_EQ(alpha, 255);

    gp::setGdiplusPresent(false);
    // Opacity 0 succeeds even with no context and no library, as there is nothing to draw. The
    // same call at 100 fails.
    EXPECT_TRUE(bridge.RenderGdiplus(picture, 0, 0, 0, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 0, 0));
    EXPECT_FALSE(bridge.RenderGdiplus(picture, 0, 0, 100, 0, 0, 2, 2, 0, 0, 2, 2, false, -1, 0, 0));
    gp::setGdiplusPresent(true);
}

uint32_t markedCorner(int32_t x, int32_t y)
{
    // A red 10 x 10 square in one corner of a 100 x 50 picture leaves no symmetry, so a turn the
    // wrong way shows.
    return x >= 90 && y >= 40 ? 0xFF0000 : 0x00FF00;
}

TEST(cGDIPlus, AngleTurnsAboutTheDestinationCentre)
{
    c32bppDIB picture, target;
    fill(picture, 100, 50, markedCorner);
    ASSERT_TRUE(target.InitializeDIB(200, 200));
    const auto dc = target.LoadDIBinDC(true);
    ASSERT_TRUE(
        cGDIPlus().RenderGdiplus(picture, dc, 90, 100, 10, 10, 100, 50, 0, 0, 100, 50, false, -1, 0, 0));
    target.LoadDIBinDC(false);
    // Turned a quarter clockwise about (60, 35): columns 35..84, rows -15..84.
    int32_t left = 200, right = -1, bottom = -1;
    // The target starts transparent, so a non-zero alpha marks what was drawn. The start values of
    // the bounds lie outside the target, and an empty drawing fails the checks.
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            int32_t alpha = 0;
            target.GetPixel(x, y, alpha);
            if (alpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    EXPECT_EQ(left, 35);
    EXPECT_EQ(right, 84);
    EXPECT_EQ(bottom, 84);
    int32_t alpha = 0;
    // The picture's bottom right corner comes to the bottom left.
    EXPECT_EQ(rgbAt(target, 37, 82, alpha), 0xFF0000u);
    // The red square ends up in columns 35 to 44 and rows 75 to 84, so (82, 82) at the other end
    // of the bottom edge is green.
    EXPECT_EQ(rgbAt(target, 82, 82, alpha), 0x00FF00u);
}

TEST(cGDIPlus, SavesPngTopDownAndLoadsPictures)
{
    c32bppDIB picture;
    fill(picture, 2, 2, topRedBottomBlue);
    ByteArray png;
    // With an empty path the PNG goes to the byte array; LoadGdiplusImage reads from the array in
    // the same way.
    ASSERT_TRUE(cGDIPlus().SaveToPNG({}, png, picture, 0));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');

    // The store's premultiplied pixels make an RGBA file, as GDI+ writes it.
    c32bppDIB loaded;
    ASSERT_TRUE(cGDIPlus().LoadGdiplusImage({}, png, loaded, 0));
    EXPECT_EQ(loaded.ImageType(), img_PNG);
    EXPECT_TRUE(loaded.Alpha());
    int32_t alpha = 0;
    EXPECT_EQ(rgbAt(loaded, 1, 0, alpha), 0xFF0000u);
    EXPECT_EQ(rgbAt(loaded, 0, 1, alpha), 0x0000FFu);

    // Whatever the format, GDI+ pictures are img_PNG; a file without alpha
    // makes no alpha.
    ByteArray bmp;
    // The picture is opaque, so this writes a 24-bit BMP, the file without alpha.
    ASSERT_TRUE(picture.SaveToStream(bmp));
    c32bppDIB opaque;
    ASSERT_TRUE(cGDIPlus().LoadGdiplusImage({}, bmp, opaque, 0));
    EXPECT_EQ(opaque.ImageType(), img_PNG);
    EXPECT_FALSE(opaque.Alpha());
    EXPECT_EQ(rgbAt(opaque, 0, 1, alpha), 0x0000FFu);

    EXPECT_FALSE(cGDIPlus().LoadGdiplusImage({}, ByteArray(60, 7), opaque, 0));
    gp::setGdiplusPresent(false);
    EXPECT_FALSE(cGDIPlus().SaveToPNG({}, png, picture, 0));
    gp::setGdiplusPresent(true);
}

// The image as GDI+'s PNG encoder writes it; empty when it fails.
ByteArray gdiplusPng(gp::GpImage* image)
{
    uint32_t count = 0, size = 0;
    gp::GdipGetImageEncodersSize(&count, &size);
    // The size is in bytes, not entries; dividing and adding one rounds up so that the buffer is
    // large enough.
    std::vector<gp::ImageCodecInfo> codecs(size / sizeof(gp::ImageCodecInfo) + 1);
    ByteArray png;
    if (gp::GdipGetImageEncoders(count, size, codecs.data()) == gp::Ok)
        for (uint32_t i = 0; i < count; ++i)
            if (std::u16string(codecs[i].MimeType) == u"image/png"
                && gp::GdipSaveImageToStream(image, png, &codecs[i].Clsid, nullptr) != gp::Ok)
                png.clear();
    return png;
}

// The upright view of the store writes the file that a turned copy of it wrote.
TEST(cGDIPlus, SavedPngIsWhatATurnedCopyOfTheStoreGives)
{
    c32bppDIB picture;
    ASSERT_TRUE(picture.InitializeDIB(3, 4));
    for (int32_t i = 0; i < 12; ++i) {
        // Each colour is at most its alpha, as premultiplied pixels require. The last one, i = 11,
        // has alpha 253, red 196, green 84 and blue 85.
        const uint32_t a = uint32_t(i * 23), c = a << 24 | (a * 7 / 9) << 16 | (a / 3) << 8 | (a & 0x55);
        std::memcpy(picture.BitsPointer() + size_t(i) * 4, &c, 4);
    }
    picture.SetAlpha(true);
    ByteArray png;
    ASSERT_TRUE(cGDIPlus().SaveToPNG({}, png, picture, 0));

    // Declared before the image, so that the image is freed while GDI+ is still running.
    const gp::GdiplusSession session;
    gp::GpBitmap* made = nullptr;
    // The bitmap is laid straight over the store's memory, which must outlive it. It takes the
    // store's first row, the bottom one, as its top, so it is upside down until the flip below.
    ASSERT_EQ(gp::GdipCreateBitmapFromScan0(
                  3, 4, picture.scanWidth(), gp::PixelFormat32bppPARGB, picture.BitsPointer(), &made),
        gp::Ok);
    const gp::ImagePtr turned(made);
    ASSERT_EQ(gp::GdipImageRotateFlip(turned.get(), gp::RotateNoneFlipY), gp::Ok);
    const ByteArray expected = gdiplusPng(turned.get());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(png, expected);
}

// The store that takes GDI+'s pixels over holds what a drawing of the picture
// into a new store gave: every alpha, colours around it, rows turned.
TEST(cGDIPlus, TakenOverPixelsAreWhatDrawingThemGives)
{
    const gp::GdiplusSession session;
    gp::GpBitmap* made = nullptr;
    ASSERT_EQ(gp::GdipCreateBitmapFromScan0(256, 3, 0, gp::PixelFormat32bppARGB, nullptr, &made), gp::Ok);
    const gp::ImagePtr source(made);
    // The column is the alpha, so all 256 values occur. Green 255 - a exceeds the alpha in the
    // left half and must be scaled, while red and blue change with y so that swapped rows are
    // noticed.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t a = 0; a < 256; ++a)
            gp::GdipBitmapSetPixel(made, a, y,
                gp::makeArgb(uint32_t(a), uint32_t(a * 3 + y) % 256, uint32_t(255 - a), uint32_t(y * 120)));
    const ByteArray png = gdiplusPng(made);
    ASSERT_FALSE(png.empty());

    c32bppDIB taken;
    ASSERT_TRUE(cGDIPlus().LoadGdiplusImage({}, png, taken, 0));
    gp::GpImage* loaded = nullptr;
    ASSERT_EQ(gp::GdipLoadImageFromStream(png, &loaded), gp::Ok);
    const gp::ImagePtr image(loaded);
    c32bppDIB drawn;
    // The reference is drawn into an empty store through its device context, where GDI+ does the
    // premultiplying and the store's own layout turns the rows.
    ASSERT_TRUE(drawn.InitializeDIB(256, 3));
    gp::GpGraphics* graphics = nullptr;
    ASSERT_EQ(gp::GdipCreateFromHDC(drawn.LoadDIBinDC(true), &graphics), gp::Ok);
    EXPECT_EQ(
        gp::GdipDrawImageRectRectI(graphics, loaded, 0, 0, 256, 3, 0, 0, 256, 3, gp::UnitPixel, nullptr),
        gp::Ok);
    // The graphics object goes before the context it draws on is released, and the pixels are
    // compared after both.
    gp::GdipDeleteGraphics(graphics);
    drawn.LoadDIBinDC(false);
    ASSERT_EQ(taken.Width(), 256);
    ASSERT_EQ(taken.Height(), 3);
    EXPECT_EQ(std::memcmp(taken.BitsPointer(), drawn.BitsPointer(), 256 * 3 * 4), 0);
    EXPECT_TRUE(taken.Alpha());
}

TEST(cGDIPlus, StoreSeesAnAbsentLibrary)
{
    gp::setGdiplusPresent(false);
    c32bppDIB store;
    // High-quality interpolation depends on GDI+, so it reads false while the library is absent.
    EXPECT_FALSE(store.isGDIplusEnabled());
    EXPECT_FALSE(store.HighQualityInterpolation());
    gp::setGdiplusPresent(true);
    c32bppDIB present;
    EXPECT_TRUE(present.isGDIplusEnabled());
    EXPECT_TRUE(present.HighQualityInterpolation());

    // A copy to another size takes the GDI+ road.
    fill(present, 4, 2, topRedBottomBlue);
    std::shared_ptr<c32bppDIB> half;
    // Halving 4 x 2 to 2 x 1 blends the red and blue rows, so the alpha is checked and not the
    // colour: opaque input has to stay opaque.
    present.CopyImageTo(half, 2, 1);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Width(), 2);
    int32_t alpha = 0;
    half->GetPixel(0, 0, alpha);
    EXPECT_EQ(alpha, 255);
}

} // namespace

namespace {

// A 3 x 2 TIFF, which only GDI+ reads.
picta::ByteArray tiffFile()
{
    const gp::GdiplusSession session;
    gp::GpBitmap* bitmap = nullptr;
    EXPECT_EQ(gp::GdipCreateBitmapFromScan0(3, 2, 0, gp::PixelFormat32bppARGB, nullptr, &bitmap), gp::Ok);
    const gp::ImagePtr owner(bitmap);
    // Row 1 is painted and row 0 stays transparent, so reading row 1 back also proves the row
    // order.
    for (int x = 0; x < 3; ++x)
        gp::GdipBitmapSetPixel(bitmap, x, 1, 0xFF3060A0);
    picta::ByteArray tiff;
    EXPECT_EQ(gp::GdipSaveImageToStream(bitmap, tiff, &gp::TiffEncoderClsid, nullptr), gp::Ok);
    return tiff;
}

TEST(cGDIPlus, TheStoreKeepsWhatOnlyGdiplusReadsAsPng)
{
    const picta::ByteArray tiff = tiffFile();
    picta::c32bppDIB store;
    // The final true asks for the file bytes to be kept; for this format they are kept as a PNG,
    // not as the TIFF that came in.
    ASSERT_TRUE(store.LoadPicture_Stream(tiff, 0, 0, 0, 0, true));
    EXPECT_EQ(store.ImageType(), picta::img_PNG);
    EXPECT_EQ(store.Width(), 3);
    int32_t alpha = 0;
    // The painted 0x3060A0 read with blue on top.
    EXPECT_EQ(store.GetPixel(2, 1, alpha), 0xA06030);
    picta::ByteArray original;
    ASSERT_TRUE(store.GetOrginalFormat(original));
    ASSERT_GT(original.size(), 8u);
    EXPECT_EQ(std::string(original.begin() + 1, original.begin() + 4), "PNG");

    // Without GDI+ nothing reads it, and PNG comes from the own writer.
    gp::setGdiplusPresent(false);
    picta::c32bppDIB without;
    EXPECT_FALSE(without.LoadPicture_Stream(tiff));
    EXPECT_EQ(without.ImageType(), picta::img_Error);
    picta::ByteArray png;
    // The store loaded earlier still holds its pixels, so it can be saved although its source
    // format can no longer be read.
    EXPECT_TRUE(store.SaveToStream_PNG(png));
    gp::setGdiplusPresent(true);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

} // namespace
