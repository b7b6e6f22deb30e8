/*
 * Checks direct access to the pixels of a bitmap: single reads and writes, locks and clones. Each
 * test works on a fresh 4 x 3 picture of half-transparent red. A lock is state of the image: until
 * the unlock, reading a pixel, locking again and cloning are refused as busy. A refused lock
 * leaves no such state behind.
 */
#include "tests/platform/gdiplus/GdiplusFixture.h"

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

class ImagePixels : public GdiplusTest {
protected:
    void SetUp() override
    {
        GdiplusTest::SetUp();
        // An alpha of 0.5 is stored as 128, so each pixel reads 0x80FF0000.
        sh("convert -size 4x3 xc:'rgba(255,0,0,0.5)' -depth 8 " + file("p.png"));
        image_ = load(file("p.png"));
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests need not
        // check image_ again.
        ASSERT_TRUE(image_);
    }
    ImagePtr image_;
};

TEST_F(ImagePixels, GetAndSetWorkInsideThePicture)
{
    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(image_.get(), 3, 2, &color), Ok);
    EXPECT_EQ(color, 0x80FF0000u) << "straight alpha, not premultiplied";
    EXPECT_EQ(GdipBitmapSetPixel(image_.get(), 3, 2, 0x12345678), Ok);
    EXPECT_EQ(GdipBitmapGetPixel(image_.get(), 3, 2, &color), Ok);
    EXPECT_EQ(color, 0x12345678u);
    // One step outside each edge: x may be 0 to 3 and y 0 to 2.
    for (auto [x, y] : { std::pair { 4, 0 }, { 0, 3 }, { -1, 0 }, { 0, -1 } }) {
        EXPECT_EQ(GdipBitmapGetPixel(image_.get(), x, y, &color), InvalidParameter) << x << "," << y;
        EXPECT_EQ(GdipBitmapSetPixel(image_.get(), x, y, 0), InvalidParameter) << x << "," << y;
    }
}

TEST_F(ImagePixels, LockedRowsAreTheBitmapsOwn)
{
    BitmapData data;
    const Rect rect { 1, 1, 2, 2 };
    ASSERT_EQ(GdipBitmapLockBits(
                  image_.get(), &rect, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &data),
        Ok);
    EXPECT_EQ(data.Width, 2u);
    EXPECT_EQ(data.Height, 2u);
    // The stride is that of the full bitmap, 4 pixels x 4 bytes, not the 8 bytes of the locked
    // width.
    EXPECT_EQ(data.Stride, 16);
    auto* rows = static_cast<uint8_t*>(data.Scan0);
    // Scan0 points at (1, 1), so one row and one pixel further is 20 bytes on.
    reinterpret_cast<ARGB*>(rows + data.Stride)[1] = 0xFF00FF00; // (2, 2) of the bitmap

    ARGB color = 0;
    EXPECT_EQ(GdipBitmapGetPixel(image_.get(), 0, 0, &color), ObjectBusy);
    EXPECT_EQ(GdipBitmapLockBits(image_.get(), nullptr, ImageLockModeRead, PixelFormat32bppARGB, &data),
        ObjectBusy);
    GpImage* clone = nullptr;
    EXPECT_EQ(GdipCloneImage(image_.get(), &clone), ObjectBusy);
    EXPECT_EQ(GdipBitmapUnlockBits(image_.get(), &data), Ok);
    EXPECT_EQ(GdipBitmapUnlockBits(image_.get(), &data), WrongState);

    // The value written through the locked rows must show up in the bitmap itself, with no copying
    // back by the caller.
    EXPECT_EQ(GdipBitmapGetPixel(image_.get(), 2, 2, &color), Ok);
    EXPECT_EQ(color, 0xFF00FF00u);
}

TEST_F(ImagePixels, LockRefusesWhatItCannotLend)
{
    BitmapData data;
    struct Case {
        const char* name;
        Rect rect;
        uint32_t flags;
        PixelFormat format;
        GpStatus expected;
    };
    // The first rectangle asks for columns 3 and 4, but 3 is the last one.
    const Case cases[] = {
        { "rectangle beyond the right edge", { 3, 0, 2, 1 }, ImageLockModeRead, PixelFormat32bppARGB,
            InvalidParameter },
        { "empty rectangle", { 0, 0, 0, 1 }, ImageLockModeRead, PixelFormat32bppARGB, InvalidParameter },
        { "neither read nor write", { 0, 0, 1, 1 }, 0, PixelFormat32bppARGB, InvalidParameter },
        { "another pixel format", { 0, 0, 1, 1 }, ImageLockModeRead, PixelFormat24bppRGB, NotImplemented },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GdipBitmapLockBits(image_.get(), &c.rect, c.flags, c.format, &data), c.expected) << c.name;
    EXPECT_EQ(GdipBitmapUnlockBits(image_.get(), &data), WrongState) << "nothing was locked";
}

TEST_F(ImagePixels, CloneIsSeparate)
{
    GpImage* clone = nullptr;
    ASSERT_EQ(GdipCloneImage(image_.get(), &clone), Ok);
    const ImagePtr owner(clone);
    EXPECT_EQ(GdipBitmapSetPixel(clone, 0, 0, 0xFF0000FF), Ok);
    ARGB original = 0, copied = 0;
    GdipBitmapGetPixel(image_.get(), 0, 0, &original);
    GdipBitmapGetPixel(clone, 0, 0, &copied);
    EXPECT_EQ(original, 0x80FF0000u);
    EXPECT_EQ(copied, 0xFF0000FFu);
    RawFormat format {};
    GdipGetImageRawFormat(clone, &format);
    // The clone still reports the format of the file that the original was loaded from.
    EXPECT_EQ(format, RawFormat::PNG);
}

} // namespace

} // namespace capsilo::test
