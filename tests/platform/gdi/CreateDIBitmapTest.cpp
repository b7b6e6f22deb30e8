/*
 * Tests device bitmaps built from DIB rows and regions built from rectangle data, each also given
 * input that must be refused. The bitmap is checked by selecting it into a memory DC and reading
 * its pixels back, the region by its bounding box and by points inside and outside it. Refused
 * calls must return a zero handle.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

using namespace platform::gdi;

TEST(CreateDIBitmap, InitialisesADeviceBitmapFromDibRows)
{
    // A row is 2 pixels of 3 bytes, padded from 6 to 8, so the two rows take the 16 bytes below.
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2; // bottom-up
    info.bmiHeader.biBitCount = 24;
    // Rows of 8 bytes: bottom row blue, green; top row red, white.
    const uint8_t rows[16] = { 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0 };
    UniqueGdiObject bitmap(CreateDIBitmap(0, &info.bmiHeader, CBM_INIT, rows, &info, DIB_RGB_COLORS));
    ASSERT_TRUE(bitmap);
    BITMAP bm;
    ASSERT_TRUE(GetObject(bitmap.get(), bm));
    // The device bitmap is 32 bits deep whatever the depth of the DIB, here 24, and it exposes no
    // pixel pointer.
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr);
    UniqueDC dc(CreateCompatibleDC(0));
    const HGDIOBJ previous = SelectObject(dc.get(), bitmap.get());
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.get(), 1, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc.get(), 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc.get(), 1, 1), RGB(0, 255, 0));
    SelectObject(dc.get(), previous);

    // Without CBM_INIT the pixels start black; without a header nothing is made.
    UniqueGdiObject blank(CreateDIBitmap(0, &info.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS));
    EXPECT_TRUE(blank);
    EXPECT_EQ(CreateDIBitmap(0, nullptr, CBM_INIT, rows, &info, DIB_RGB_COLORS), 0u);
    EXPECT_EQ(CreateDIBitmap(0, &info.bmiHeader, CBM_INIT, nullptr, &info, DIB_RGB_COLORS), 0u);
}

TEST(ExtCreateRegion, UnitesTheRectanglesOfRegionData)
{
    struct Data {
        RGNDATAHEADER header;
        RECT rects[3];
    } data;
    data.header.nCount = 3;
    // Three rectangles of four 32-bit fields: 3 * 16 = 48 bytes.
    data.header.nRgnSize = 48;
    data.rects[0] = { 0, 0, 4, 1 };
    data.rects[1] = { 2, 0, 6, 1 }; // overlaps the first
    data.rects[2] = { 1, 3, 2, 5 };
    UniqueGdiObject region(ExtCreateRegion(nullptr, sizeof data, &data));
    ASSERT_TRUE(region);
    RECT box;
    EXPECT_EQ(GetRgnBox(region.get(), &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.bottom, 5);
    EXPECT_TRUE(PtInRegion(region.get(), 5, 0));
    // Row 2 lies in the gap between the first two rectangles, which end at y 1, and the third,
    // which starts at y 3.
    EXPECT_FALSE(PtInRegion(region.get(), 1, 2));
    EXPECT_TRUE(PtInRegion(region.get(), 1, 4));

    // Counts that do not fit the bytes given, or another type, are refused.
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof data - 1, &data), 0u);
    data.header.iType = 2;
    EXPECT_EQ(ExtCreateRegion(nullptr, sizeof data, &data), 0u);
}
