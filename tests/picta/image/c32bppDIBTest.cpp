/*
 * Exercises the 32-bit pixel store from outside: sizing, pixels in and out, BMP saving, loading
 * from bytes, files and the resource, copying, and the device context. The file, stream and copy
 * tests take their input from bmp32, which itself fills a store and saves it, so a break in
 * SetDIBbits or SaveToStream shows up there too. Rows count from the top, and GetPixel gives
 * colours with red in the lowest byte. Refused calls are checked beside good ones, because a
 * failed resize or load has to leave a recognisable error state.
 */
#include "picta/image/c32bppDIB.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace picta;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

// A 32-bit BMP of w x h pixels from pixel(x, y) in B, G, R, A (y from the top).
ByteArray bmp32(int32_t w, int32_t h, uint32_t (*pixel)(int32_t, int32_t))
{
    c32bppDIB store;
    EXPECT_TRUE(store.InitializeDIB(w, h));
    // Pixel values are 0xAARRGGBB, so shifts of 0, 8, 16 and 24 bits push B, G, R, A.
    ByteArray topDown;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int i = 0; i < 4; ++i)
                topDown.push_back(uint8_t(pixel(x, y) >> (8 * i)));
    EXPECT_TRUE(store.SetDIBbits(topDown, true, true, false, false));
    ByteArray file;
    EXPECT_TRUE(store.SaveToStream(file));
    return file;
}

// Straight alpha: red stays 250 whatever the alpha.
uint32_t gradient(int32_t x, int32_t y)
{
    // Alpha runs from 60 at (0, 0) to 130 at (4, 3) in the 5 x 4 picture. Red 250 is above them
    // all, which no premultiplied pixel can have, so a test can tell whether the colours were
    // scaled.
    const uint32_t a = 60 + 10 * uint32_t(x + y);
    return a << 24 | 250u << 16 | uint32_t(x) << 8 | uint32_t(y);
}

TEST(c32bppDIB, InitialiseAndDestroyKeepTheInvariants)
{
    c32bppDIB store;
    EXPECT_EQ(store.ImageType(), img_None);
    // A negative height counts by its size: -5 gives 5 rows, each of 10 * 4 = 40 bytes.
    ASSERT_TRUE(store.InitializeDIB(10, -5));
    EXPECT_EQ(store.Width(), 10);
    EXPECT_EQ(store.Height(), 5);
    EXPECT_EQ(store.scanWidth(), 40);
    EXPECT_TRUE(store.Alpha());
    EXPECT_NE(store.BitsPointer(), nullptr);
    // The last pair would need 40000 * 4000 * 4 = 640,000,000 bytes. The first refusal meets the
    // 10 x 5 picture made above, so it also shows that a failed call drops the old picture instead
    // of keeping it.
    for (auto [w, h] :
        { std::pair { 10, 0 }, std::pair { -1, 5 }, std::pair { 65536, 1 }, std::pair { 40000, 4000 } }) {
        EXPECT_FALSE(store.InitializeDIB(w, h)) << w << " x " << h;
        EXPECT_EQ(store.Handle(), 0u);
        EXPECT_EQ(store.Width(), 0);
        EXPECT_EQ(store.BitsPointer(), nullptr);
        EXPECT_FALSE(store.Alpha());
        // The error type tells a failed call from a fresh store, which reports img_None.
        EXPECT_EQ(store.ImageType(), img_Error);
    }
}

TEST(c32bppDIB, PixelsInAndOut)
{
    c32bppDIB store;
    ASSERT_TRUE(store.InitializeDIB(3, 2));
    // Top row first: blue 64 at alpha 128, then opaque and transparent pixels.
    const ByteArray topDown
        = { 64, 0, 0, 128, 1, 2, 3, 255, 0, 0, 0, 0, 9, 8, 7, 255, 9, 8, 7, 255, 9, 8, 7, 255 };
    ASSERT_TRUE(store.SetDIBbits(topDown, true, true, false, false));
    EXPECT_TRUE(store.Alpha());
    int32_t alpha = -1;
    // Blue 64 at alpha 128 becomes 64 * 255 / 128 = 127 as a straight colour; with true the
    // premultiplied 64 comes back unscaled. Blue sits in bits 16 to 23 of the result.
    EXPECT_EQ(store.GetPixel(0, 0, alpha, false), 127 << 16);
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(store.GetPixel(0, 0, alpha, true), 64 << 16);
    EXPECT_EQ(store.GetPixel(1, 0, alpha), 0x010203);
    // Column 3 is past the edge of a 3-pixel row: the result is -1, and the 255 left in alpha by
    // the call before is reset to 0.
    EXPECT_EQ(store.GetPixel(3, 0, alpha), -1);
    EXPECT_EQ(alpha, 0);

    ByteArray out;
    // Without alpha a row is 3 * 3 = 9 bytes. The fifth argument pads it to a multiple of four,
    // hence 12 here and 9 below.
    ASSERT_TRUE(store.GetDIBbits(out, false, true, false, true, false));
    EXPECT_EQ(out.size(), 2u * 12);
    ASSERT_TRUE(store.GetDIBbits(out, false, true, false, false, false));
    EXPECT_EQ(out.size(), 2u * 9);
    // RGB order, top row first, straight colours.
    ASSERT_TRUE(store.GetDIBbits(out, false, false, true, false, false, 0, 0, 2, 1, false));
    EXPECT_EQ(out, (ByteArray { 0, 0, 127, 128, 3, 2, 1, 255 }));
    // The window is cut at the picture's edges.
    ASSERT_TRUE(store.GetDIBbits(out, false, true, true, false, true, 2, 1, 5, 5));
    EXPECT_EQ(out, (ByteArray { 9, 8, 7, 255 }));
    // A window starting outside the picture is refused.
    EXPECT_FALSE(store.GetDIBbits(out, false, true, true, false, true, 3, 0));
    // Row 2 lies below a picture of two rows; in the next call 23 bytes are one short of 3 * 2 *
    // 4.
    EXPECT_FALSE(store.SetDIBbits(topDown, true, true, false, true, 0, 2));
    EXPECT_FALSE(store.SetDIBbits(ByteArray(23), true, true, false, true));
}

TEST(c32bppDIB, ThreeByteInputIsOpaque)
{
    c32bppDIB store;
    ASSERT_TRUE(store.InitializeDIB(2, 2));
    // Two 3-byte pixels fill 6 bytes, padded to 8, so two rows take 16. The fourth argument
    // announces that padding.
    ASSERT_TRUE(store.SetDIBbits(ByteArray(16, 50), true, false, true, true));
    EXPECT_FALSE(store.Alpha());
    int32_t alpha = 0;
    EXPECT_EQ(store.GetPixel(1, 1, alpha), 0x323232);
    EXPECT_EQ(alpha, 255);
}

TEST(c32bppDIB, SavesAsBmpByItsAlpha)
{
    c32bppDIB store;
    ASSERT_TRUE(store.InitializeDIB(3, 2));
    // These rows are packed: 2 * 3 * 3 = 18 bytes. On saving, each 9-byte row is padded to 12 and
    // follows 54 bytes of headers.
    ASSERT_TRUE(store.SetDIBbits(ByteArray(18, 200), true, false, false, true));
    ByteArray file;
    ASSERT_TRUE(store.SaveToStream(file));
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    // Byte 28 holds the low byte of the BMP header's bits-per-pixel field.
    EXPECT_EQ(file[28], 24);

    // A 32-bit file keeps the premultiplied pixels and loads back to them.
    const ByteArray alphaFile = bmp32(5, 4, gradient);
    EXPECT_EQ(alphaFile.size(), 54u + 5 * 4 * 4);
    EXPECT_EQ(alphaFile[28], 32);
    c32bppDIB loaded;
    ASSERT_TRUE(loaded.LoadPicture_Stream(alphaFile));
    EXPECT_EQ(loaded.ImageType(), img_BmpPARGB);
    EXPECT_TRUE(loaded.Alpha());
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            int32_t alpha = 0;
            const uint32_t a = gradient(x, y) >> 24;
            const int32_t c = loaded.GetPixel(x, y, alpha);
            EXPECT_EQ(uint32_t(alpha), a);
            // Red is the low byte, scaled by alpha and cut to a whole number: at (0, 0) 250 * 60 /
            // 255 gives 58.
            EXPECT_EQ(uint32_t(c) & 0xFF, 250 * a / 255) << x << "," << y;
        }
    }
}

TEST(c32bppDIB, StreamRangesAndSizes)
{
    const ByteArray file = bmp32(3, 1, gradient); // 66 bytes
    // The 66 file bytes start at offset 9 of a 79-byte array, with filler on both sides that must
    // not reach the reader.
    ByteArray padded(9, 0xEE);
    padded.insert(padded.end(), file.begin(), file.end());
    padded.insert(padded.end(), 4, 0xEE);
    struct Case {
        const char* name;
        int32_t start;
        int32_t length;
        bool loads;
    };
    // Start 79 is one past the last byte, and 9 + 71 = 80 overruns the array by one. A length of
    // 56 is one below the least that is tried at all.
    for (const Case& c : { Case { "the file's own range", 9, int32_t(file.size()), true },
             Case { "start outside the array", int32_t(padded.size()), 0, false },
             Case { "length past the end", 9, int32_t(file.size()) + 5, false },
             Case { "56 bytes", 9, 56, false }, Case { "negative length", 9, -3, false } }) {
        c32bppDIB store;
        EXPECT_EQ(store.LoadPicture_Stream(padded, 0, 0, c.start, c.length, true), c.loads) << c.name;
        ByteArray original;
        EXPECT_EQ(store.GetOrginalFormat(original), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(original, file) << "only the range's own bytes are kept";
        }
    }
    // 57 bytes reach the readers (which find too few pixels).
    ByteArray cut(file.begin(), file.begin() + 57);
    c32bppDIB store;
    EXPECT_FALSE(store.LoadPicture_Stream(cut));
    EXPECT_EQ(store.ImageType(), img_Error);
}

TEST(c32bppDIB, LoadsFilesAndKeepsTheirBytes)
{
    TempDir dir;
    const ByteArray file = bmp32(4, 3, gradient);
    writeFile(dir / "a.bmp", std::string(file.begin(), file.end()));
    // The same 57-byte minimum holds for files, so 56 bytes are refused.
    writeFile(dir / "small.bmp", std::string(file.begin(), file.begin() + 56));
    c32bppDIB store;
    ASSERT_TRUE(store.LoadPicture_File((dir / "a.bmp").string(), 0, 0, true));
    EXPECT_EQ(store.Width(), 4);
    ByteArray original;
    ASSERT_TRUE(store.GetOrginalFormat(original));
    EXPECT_EQ(original, file);
    // Reloads from the bytes kept by the final true of the file load, without going back to the
    // disk.
    ASSERT_TRUE(store.LoadPicture_FromOrignalFormat());
    EXPECT_EQ(store.Height(), 3);
    EXPECT_FALSE(store.LoadPicture_File((dir / "small.bmp").string()));
    EXPECT_FALSE(store.LoadPicture_File((dir / "missing.bmp").string()));
    EXPECT_FALSE(store.LoadPicture_File(dir.path().string()));
}

TEST(c32bppDIB, CopiesAtTheSameSize)
{
    c32bppDIB store;
    const ByteArray file = bmp32(4, 3, gradient);
    ASSERT_TRUE(store.LoadPicture_Stream(file, 0, 0, 0, 0, true));
    std::shared_ptr<c32bppDIB> copy;
    // Sizes of 0 stand for the picture's own size, and true hands the kept file bytes on to the
    // copy.
    store.CopyImageTo(copy, 0, 0, true);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Width(), 4);
    EXPECT_EQ(copy->Height(), 3);
    EXPECT_EQ(copy->Alpha(), store.Alpha());
    EXPECT_EQ(copy->ImageType(), store.ImageType());
    EXPECT_TRUE(std::equal(store.Pixels().begin(), store.Pixels().end(), copy->Pixels().begin()));
    ByteArray original;
    EXPECT_TRUE(copy->GetOrginalFormat(original));
    std::vector<std::array<int32_t, 4>> sizes;
    EXPECT_EQ(copy->SourceIconSizes(sizes), 0) << "not an icon";
}

TEST(c32bppDIB, DeviceContextComesAndGoes)
{
    c32bppDIB store;
    // An empty store has no bitmap to select, so it gives no context.
    EXPECT_EQ(store.LoadDIBinDC(true), 0u);
    ASSERT_TRUE(store.InitializeDIB(2, 2));
    const auto dc = store.LoadDIBinDC(true);
    ASSERT_NE(dc, 0u);
    // Asking again while the context is loaded returns the same handle, not a second one.
    EXPECT_EQ(store.LoadDIBinDC(true), dc);
    EXPECT_EQ(store.LoadDIBinDC(false), 0u);
    // From here the store holds on to its context: releasing and loading again gives the same
    // handle.
    store.ManageOwnDC(true);
    const auto kept = store.LoadDIBinDC(true);
    store.LoadDIBinDC(false);
    EXPECT_EQ(store.LoadDIBinDC(true), kept);
    store.DestroyDIB();
}

TEST(c32bppDIB, ToolboxBitmapIsTheLibrarysResource)
{
    c32bppDIB store;
    ASSERT_TRUE(store.LoadPicture_Resource(kToolboxBitmap, 0));
    EXPECT_EQ(store.Width(), 16);
    EXPECT_EQ(store.Height(), 15);
    EXPECT_EQ(store.ImageType(), img_Bitmap);
    EXPECT_FALSE(store.Alpha());
    // Neither another id nor a named resource type falls back to the toolbox bitmap.
    EXPECT_FALSE(store.LoadPicture_Resource(1, 0));
    EXPECT_FALSE(store.LoadPicture_Resource(kToolboxBitmap, std::string("CUSTOM")));
}

} // namespace
