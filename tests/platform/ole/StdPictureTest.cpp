/*
 * Checks the picture object that wraps a GDI bitmap: how its size converts between pixels and
 * HIMETRIC units, 2540 to the inch at 96 pixels to the inch, and who deletes the bitmap. The last
 * argument of OleCreatePictureIndirect decides whether the picture owns the handle.
 */
#include "platform/ole/StdPicture.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

using namespace platform::ole;
namespace gdi = platform::gdi;

TEST(StdPicture, SizeInHimetric)
{
    struct Row {
        // Conversion rounds to the nearest unit: 100 * 2540 / 96 is 2645.8, so 2646. Each row must
        // also convert back to its own pixel count.
        int32_t pixels, himetric;
    } rows[] = { { 0, 0 }, { 1, 26 }, { 3, 79 }, { 96, 2540 }, { 100, 2646 }, { 1920, 50800 } };
    for (const Row& row : rows) {
        EXPECT_EQ(StdPicture::pixelsToHimetric(row.pixels), row.himetric) << row.pixels;
        EXPECT_EQ(StdPicture::himetricToPixels(row.himetric), row.pixels) << row.himetric;
    }
    auto pic
        = OleCreatePictureIndirect({ 16, PICTYPE_BITMAP, gdi::CreateCompatibleBitmap(0, 100, 50), 0 }, true);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->Type(), PICTYPE_BITMAP);
    EXPECT_EQ(pic->Width(), 2646);
    EXPECT_EQ(pic->Height(), 1323);
    EXPECT_EQ(pic->pixelWidth(), 100);
    EXPECT_TRUE(hasPicture(pic));
}

TEST(StdPicture, OwnsItsBitmapAndHandleZeroIsNoPicture)
{
    const gdi::HBITMAP owned = gdi::CreateCompatibleBitmap(0, 4, 4);
    const gdi::HBITMAP borrowed = gdi::CreateCompatibleBitmap(0, 4, 4);
    {
        auto a = OleCreatePictureIndirect({ 20, PICTYPE_BITMAP, owned, 0 }, true);
        auto b = OleCreatePictureIndirect({ 16, PICTYPE_BITMAP, borrowed, 0 }, false);
        // This second reference keeps the owned bitmap past a.reset(); it is deleted when shared
        // leaves the block.
        Picture shared = a;
        a.reset();
        EXPECT_EQ(gdi::GetObjectType(owned), gdi::OBJ_BITMAP); // still referenced
    }
    EXPECT_EQ(gdi::GetObjectType(owned), 0);
    EXPECT_EQ(gdi::GetObjectType(borrowed), gdi::OBJ_BITMAP);
    gdi::DeleteObject(borrowed);

    auto none = OleCreatePictureIndirect({ 16, PICTYPE_BITMAP, 0, 0 }, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->Handle(), 0u);
    EXPECT_FALSE(hasPicture(none));
    EXPECT_FALSE(hasPicture(nullptr));
    EXPECT_EQ(none->Width(), 0);
    EXPECT_FALSE(OleCreatePictureIndirect({ 16, PICTYPE_NONE, 0, 0 }, true));
}
