/*
 * Builds small icons from mask and image bitmaps and checks the pixels they leave on a canvas. The
 * drawing rule under test is screen AND mask, then XOR image, with blending in its place when the
 * image carries alpha. The tests cover colour, alpha and monochrome icons in turn, and last the
 * lifetime of icon handles and of the bitmaps got from them. makeIcon supplies the three-pixel
 * icon used by the first and last tests.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// A 3 x 1 icon: an opaque red pixel, a transparent one, and one that
// inverts the screen (mask 1 with a white image).
HICON makeIcon()
{
    // The leftmost pixel is the highest bit, and a row takes two bytes because CreateBitmap wants
    // rows padded to 16 bits.
    const std::uint8_t maskBits[2] = { 0x60, 0 }; // 0 1 1
    const HBITMAP mask = CreateBitmap(3, 1, 1, 1, maskBits);
    const std::uint32_t colours[3] = { 0x00FF0000, 0x00000000, 0x00FFFFFF };
    const HBITMAP color = CreateBitmap(3, 1, 1, 32, colours);
    ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = color;
    const HICON icon = CreateIconIndirect(&info);
    // The icon holds its own copies, so both bitmaps are released here and the caller only has to
    // destroy the icon.
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

} // namespace

TEST(GdiIcons, NormalDrawingMasksThenInverts)
{
    const HICON icon = makeIcon();
    ASSERT_NE(icon, 0u);
    GdiCanvas canvas(3, 1);
    canvas.fill(0x00123456);
    SetTextColor(canvas.dc, RGB(1, 2, 3)); // not used for the mask
    // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size. The last pixel becomes
    // 0x123456 XOR 0xFFFFFF = 0xEDCBA9.
    ASSERT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, 0, DI_NORMAL));
    EXPECT_EQ(canvas.word(0, 0) & 0xFFFFFF, 0x00FF0000u) << "opaque";
    EXPECT_EQ(canvas.word(1, 0) & 0xFFFFFF, 0x00123456u) << "transparent";
    EXPECT_EQ(canvas.word(2, 0) & 0xFFFFFF, 0x00EDCBA9u) << "inverted";

    GdiCanvas stretched(6, 2);
    stretched.fill(0);
    // Each icon pixel covers a 2 x 2 block, so column 1 is still red and column 5 belongs to the
    // inverting pixel, which turns black into white.
    DrawIconEx(stretched.dc, 0, 0, icon, 6, 2, 0, 0, DI_NORMAL);
    EXPECT_EQ(stretched.word(1, 1) & 0xFFFFFF, 0x00FF0000u);
    EXPECT_EQ(stretched.word(5, 1) & 0xFFFFFF, 0x00FFFFFFu);

    GdiCanvas flicker(4, 2);
    flicker.fill(0);
    const HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    // With a brush the icon is combined with the brush colour instead of the screen: 0xFF00FF
    // inverted is 0x00FF00. Column 3 lies beyond the width of 3 and stays black.
    DrawIconEx(flicker.dc, 0, 0, icon, 3, 1, 0, key, DI_NORMAL);
    EXPECT_EQ(flicker.word(1, 0) & 0xFFFFFF, 0x00FF00FFu) << "the brush shows through";
    EXPECT_EQ(flicker.word(2, 0) & 0xFFFFFF, 0x0000FF00u) << "and is inverted";
    EXPECT_EQ(flicker.word(3, 0), 0u);
    DeleteObject(key);
    DestroyIcon(icon);
}

TEST(GdiIcons, AlphaIconsBlendByTheirAlpha)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP color = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    pixels[0] = 0x80FF0000; // straight alpha: half red
    pixels[1] = 0x00FFFFFF; // fully transparent
    const HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr); // all 0: the mask would say opaque
    ICONINFO ii;
    ii.hbmMask = mask;
    ii.hbmColor = color;
    const HICON icon = CreateIconIndirect(&ii);
    GdiCanvas canvas(2, 1);
    canvas.fill(0xFFFFFFFF);
    DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, 0, DI_NORMAL);
    // Alpha 0x80 leaves 127/255 of the white below: green and blue become 0x7F, while red is 0xFF
    // from both sides.
    EXPECT_EQ(canvas.word(0, 0), 0xFFFF7F7Fu);
    EXPECT_EQ(canvas.word(1, 0), 0xFFFFFFFFu);
    DestroyIcon(icon);
    DeleteObject(mask);
    DeleteObject(color);
}

TEST(GdiIcons, MonochromeIconsUseBothHalvesOfTheMask)
{
    // Rows: AND 0 1 / XOR 1 1 -> white, inverted.
    const std::uint8_t maskBits[4] = { 0x40, 0, 0xC0, 0 };
    // Without a colour bitmap the mask is twice the icon's height, the AND rows above the XOR
    // rows, so this 2 x 2 mask makes a 2 x 1 icon.
    const HBITMAP mask = CreateBitmap(2, 2, 1, 1, maskBits);
    ICONINFO ii;
    ii.hbmMask = mask;
    const HICON cursor = CreateIconIndirect(&ii);
    GdiCanvas canvas(2, 1);
    canvas.fill(0x00102030);
    DrawIcon(canvas.dc, 0, 0, cursor);
    EXPECT_EQ(canvas.word(0, 0) & 0xFFFFFF, 0x00FFFFFFu);
    EXPECT_EQ(canvas.word(1, 0) & 0xFFFFFF, 0x00EFDFCFu);
    DestroyCursor(cursor);
    DeleteObject(mask);
}

TEST(GdiIcons, IconsAreNotGdiObjects)
{
    const HICON icon = makeIcon();
    EXPECT_EQ(GetObjectType(icon), 0) << "as the grey-scale drawing tells icons from bitmaps";
    EXPECT_FALSE(DeleteObject(icon));
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, &info));
    // GetIconInfo hands out new bitmaps that the caller must delete.
    BITMAP bm;
    ASSERT_NE(GetObject(info.hbmMask, bm), 0);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_TRUE(DeleteObject(info.hbmMask)) << "the caller's own copy";
    EXPECT_TRUE(DeleteObject(info.hbmColor));

    const HICON copy = CopyIcon(icon);
    // The second call must fail on the dead handle, and so must the later DrawIconEx with it.
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    GdiCanvas canvas(3, 1);
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, copy, 0, 0, 0, 0, DI_NORMAL)) << "the copy outlives the original";
    EXPECT_EQ(canvas.word(0, 0) & 0xFFFFFF, 0x00FF0000u);
    EXPECT_FALSE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, 0, DI_NORMAL));
    DestroyIcon(copy);
}
