#include "picta/codecs/cBMPparser.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace picta;
namespace gdi = platform::gdi;
namespace ole = platform::ole;

void put32(ByteArray& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A bitmap file of the rows as given (each already padded), with bit-field
// masks after the header for compression 3.
ByteArray bmpFile(
    int32_t width, int32_t height, uint16_t bitCount, uint32_t compression, const ByteArray& rows)
{
    const uint32_t masks = compression == 3 ? 12 : 0;
    const uint32_t offset = 54 + masks;
    ByteArray b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(offset + rows.size()));
    put32(b, 10, offset);
    put32(b, 14, 40);
    put32(b, 18, uint32_t(width));
    put32(b, 22, uint32_t(height));
    b[26] = 1;
    b[28] = uint8_t(bitCount);
    b[29] = uint8_t(bitCount >> 8);
    put32(b, 30, compression);
    put32(b, 34, uint32_t(rows.size()));
    if (masks) {
        put32(b, 54, 0x00FF0000);
        put32(b, 58, 0x0000FF00);
        put32(b, 62, 0x000000FF);
    }
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// Stored pixels of the store, bottom row first, as B, G, R, A.
ByteArray storedPixels(const c32bppDIB& store)
{
    const std::span<uint8_t> p = store.Pixels();
    return ByteArray(p.begin(), p.end());
}

struct Bmp32Case {
    const char* name;
    int32_t height;
    ByteArray rows; // two pixels a row, file order
    int32_t format;
    bool alpha;
    ByteArray stored; // bottom row first
};

class Bmp32Test : public testing::TestWithParam<Bmp32Case> { };

TEST_P(Bmp32Test, ReadsAlphaItself)
{
    const Bmp32Case& c = GetParam();
    const ByteArray file = bmpFile(2, c.height, 32, 0, c.rows);
    c32bppDIB store;
    ASSERT_TRUE(cBMPparser().LoadStream(file, store, 0, int32_t(file.size())));
    EXPECT_EQ(store.ImageType(), c.format);
    EXPECT_EQ(store.Alpha(), c.alpha);
    EXPECT_EQ(storedPixels(store), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Bmp32, Bmp32Test,
    testing::Values(Bmp32Case { "straight_alpha_is_premultiplied", 1, { 200, 100, 50, 128, 0, 0, 0, 255 },
                        img_BmpARGB, true, { 100, 50, 25, 128, 0, 0, 0, 255 } },
        Bmp32Case { "premultiplied_alpha_stays", 1, { 100, 50, 25, 128, 0, 0, 0, 0 }, img_BmpPARGB, true,
            { 100, 50, 25, 128, 0, 0, 0, 0 } },
        Bmp32Case { "zero_alpha_is_opaque", 1, { 1, 2, 3, 0, 4, 5, 6, 0 }, img_Bitmap, false,
            { 1, 2, 3, 255, 4, 5, 6, 255 } },
        Bmp32Case { "top_down_rows_load_upright", -2,
            { 1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255 }, img_Bitmap, false,
            { 3, 3, 3, 255, 4, 4, 4, 255, 1, 1, 1, 255, 2, 2, 2, 255 } }),
    [](const testing::TestParamInfo<Bmp32Case>& info) { return info.param.name; });

TEST(BmpReader, OtherBitmapsGoThroughThePictureLoader)
{
    // 24 bits: 2 x 1, padded to 8 bytes.
    const ByteArray rgb = bmpFile(2, 1, 24, 0, { 10, 20, 30, 40, 50, 60, 0, 0 });
    // Bit fields of 32 bits, one pixel with a fourth byte the masks do not use.
    const ByteArray fields = bmpFile(1, 1, 32, 3, { 7, 8, 9, 77 });
    for (const ByteArray* file : { &rgb, &fields }) {
        c32bppDIB store;
        ASSERT_TRUE(cBMPparser().LoadStream(*file, store, 0, int32_t(file->size())));
        EXPECT_EQ(store.ImageType(), img_Bitmap);
        EXPECT_FALSE(store.Alpha());
        int32_t alpha = 0;
        EXPECT_EQ(store.GetPixel(0, 0, alpha), file == &rgb ? 0x0A141E : 0x070809);
        EXPECT_EQ(alpha, 255);
    }
}

// The loader's bitmap taken over as the store gives what a copy of it gives.
TEST(BmpReader, TheLoadersBitmapTakenOverEqualsACopy)
{
    // Run-length coded, 3 x 2, two colours: a run of three of colour 1, end
    // of row, a literal run of 0, 1, 0 (padded), end of picture.
    ByteArray rle = bmpFile(3, 2, 8, 1, { 3, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1 });
    const ByteArray palette = { 10, 20, 30, 0, 200, 150, 100, 0 };
    rle.insert(rle.begin() + 54, palette.begin(), palette.end());
    put32(rle, 10, 62);
    put32(rle, 46, 2);
    for (const ByteArray& file : { bmpFile(2, 1, 24, 0, { 10, 20, 30, 40, 50, 60, 0, 0 }),
             bmpFile(1, 2, 16, 0, { 0x1F, 0x7C, 0, 0, 0xE0, 0x03, 0, 0 }), rle }) {
        c32bppDIB taken;
        ASSERT_TRUE(cBMPparser().LoadStream(file, taken, 0, int32_t(file.size())));
        c32bppDIB copied;
        ASSERT_TRUE(copied.LoadPicture_StdPicture(ole::OleLoadPicture(file)));
        EXPECT_EQ(storedPixels(taken), storedPixels(copied));
        EXPECT_EQ(taken.ImageType(), copied.ImageType());
        EXPECT_EQ(taken.Alpha(), copied.Alpha());
        // The store lives on its own: drawing into it and a new picture after it.
        EXPECT_NE(taken.LoadDIBinDC(true), 0u);
        taken.LoadDIBinDC(false);
        ASSERT_TRUE(taken.InitializeDIB(4, 4));
    }
    c32bppDIB store;
    ASSERT_TRUE(cBMPparser().LoadStream(rle, store, 0, int32_t(rle.size())));
    int32_t alpha = 0;
    EXPECT_EQ(store.GetPixel(0, 1, alpha), 0xC89664);
    EXPECT_EQ(store.GetPixel(1, 0, alpha), 0xC89664);
    EXPECT_EQ(store.GetPixel(0, 0, alpha), 0x0A141E);
    EXPECT_EQ(alpha, 255);
}

TEST(BmpReader, RefusesWhatHoldsNoPicture)
{
    struct Case {
        const char* name;
        ByteArray file;
    };
    ByteArray shortRows = bmpFile(4, 4, 32, 0, ByteArray(60, 1)); // needs 64 bytes
    for (const Case& c : { Case { "width 0", bmpFile(0, 1, 32, 0, ByteArray(4)) },
             Case { "height 0", bmpFile(1, 0, 32, 0, ByteArray(4)) },
             Case { "too short for its pixels", shortRows },
             Case { "rows of more bytes than a count holds", bmpFile(0x7FFFFFFF, 0x7FFFFFFF, 0x5151, 0, {}) },
             Case { "32-bit rows of more bytes than a count holds",
                 bmpFile(0x7FFFFFFF, int32_t(0x80000000), 32, 0, {}) },
             Case { "no bitmap at all", ByteArray(80, 0x55) } }) {
        c32bppDIB store;
        EXPECT_FALSE(cBMPparser().LoadStream(c.file, store, 0, int32_t(c.file.size()))) << c.name;
        EXPECT_EQ(store.Handle(), 0u) << c.name;
    }
}

// A metafile picture: draws a black 2 x 2 square at its top left corner.
class SquareMetafile : public ole::StdPicture {
public:
    SquareMetafile()
        : StdPicture(ole::PICTYPE_METAFILE, 0, false, 4, 3)
    {
    }
    bool Render(gdi::HDC hdc, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t, int32_t,
        int32_t) const override
    {
        const gdi::RECT r { x, y, x + 2, y + 2 };
        gdi::UniqueGdiObject brush(gdi::CreateSolidBrush(gdi::RGB(0, 0, 0)));
        return gdi::FillRect(hdc, &r, brush.get()) != 0;
    }
};

TEST(BmpReader, MetafileUntouchedPixelsAreTransparent)
{
    c32bppDIB store;
    ASSERT_TRUE(store.LoadPicture_StdPicture(std::make_shared<SquareMetafile>()));
    EXPECT_EQ(store.Width(), 4);
    EXPECT_EQ(store.Height(), 3);
    EXPECT_EQ(store.ImageType(), img_WMF);
    EXPECT_TRUE(store.Alpha());
    int32_t alpha = -1;
    EXPECT_EQ(store.GetPixel(1, 1, alpha), 0);
    EXPECT_EQ(alpha, 255);
    store.GetPixel(2, 1, alpha);
    EXPECT_EQ(alpha, 0);
    store.GetPixel(0, 2, alpha);
    EXPECT_EQ(alpha, 0);
}

TEST(BmpReader, BitmapHandlesOfEveryRoad)
{
    // A 24-bit section goes through a copy onto the store: opaque, format 1.
    gdi::BITMAPINFOHEADER header;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biBitCount = 24;
    void* bits = nullptr;
    gdi::UniqueGdiObject rgb(gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits));
    ASSERT_TRUE(rgb);
    static_cast<uint8_t*>(bits)[3] = 0xC8; // blue of the second pixel
    c32bppDIB store;
    ASSERT_TRUE(store.LoadPicture_ByHandle(rgb.get()));
    EXPECT_EQ(store.ImageType(), img_Bitmap);
    int32_t alpha = 0;
    EXPECT_EQ(store.GetPixel(1, 0, alpha), 0xC80000);
    EXPECT_EQ(alpha, 255);
    // The handle stays the caller's.
    EXPECT_EQ(gdi::GetObjectType(rgb.get()), gdi::OBJ_BITMAP);
}

} // namespace
