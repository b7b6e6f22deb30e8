// Icon handles into the store: a colour icon with its own alpha, one whose
// mask gives the transparency, and a monochrome icon.
#include "picta/codecs/cICOparser.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using picta::c32bppDIB;
using picta::cICOparser;
namespace gdi = platform::gdi;

namespace {

// An 8 x 8 AND mask, rows top-down padded to 2 bytes: the top half set.
std::vector<uint8_t> topHalfMask(int rows)
{
    // Eight one-bit pixels fill 1 byte and the second pads the row, so row y starts at y * 2.
    std::vector<uint8_t> mask(size_t(rows) * 2, 0);
    for (int y = 0; y < 4; ++y)
        mask[size_t(y) * 2] = 0xFF;
    return mask;
}

std::array<uint8_t, 4> storePixel(const c32bppDIB& store, int x, int y)
{
    // The store keeps its bottom row first, so y = 0 reads the last row: in an 8 x 8 store, pixel
    // 0, 0 is at byte 224.
    const uint8_t* p
        = store.BitsPointer() + (size_t(store.Height() - 1 - y) * size_t(store.Width()) + size_t(x)) * 4;
    return { p[0], p[1], p[2], p[3] };
}

using Px = std::array<uint8_t, 4>;

TEST(IconHandle, ColourIconsAndMonochromeIconsIntoTheStore)
{
    // Blue 200, green 100, red 50 at alpha 128 on the left, alpha 0 on the right.
    std::vector<uint32_t> straight(64);
    // In memory 0x803264C8 is the bytes C8, 64, 32, 80: blue, green, red, alpha.
    for (int i = 0; i < 64; ++i)
        straight[size_t(i)] = i % 8 < 4 ? 0x803264C8u : 0x00000000u;
    std::vector<uint32_t> opaqueColours(64, 0x0000FF00u); // green, alpha 0

    struct Case {
        const char* name;
        gdi::HBITMAP colour;
        std::vector<uint8_t> mask;
        int32_t format;
        bool alpha;
        Px topLeft, bottomLeft, bottomRight;
    };
    std::vector<Case> cases;
    // The mask is set over the top half, yet the top left pixel stays visible: once the colours
    // carry alpha, the mask is ignored.
    cases.push_back({ "32-bit colours keep their alpha, premultiplied",
        gdi::CreateBitmap(8, 8, 1, 32, straight.data()), topHalfMask(8), picta::img_IconARGB, true,
        Px { 100, 50, 25, 128 }, Px { 100, 50, 25, 128 }, Px { 0, 0, 0, 0 } });
    // Here the mask decides: a set bit gives a transparent pixel, a clear bit alpha 255.
    cases.push_back({ "colours without alpha take it from the mask",
        gdi::CreateBitmap(8, 8, 1, 32, opaqueColours.data()), topHalfMask(8), picta::img_Icon, true,
        Px { 0, 0, 0, 0 }, Px { 0, 255, 0, 255 }, Px { 0, 255, 0, 255 } });
    // Monochrome: the AND mask over the image, left half white.
    std::vector<uint8_t> mono = topHalfMask(16);
    // Rows 8 to 15 are the image half of the double-height mask; 0xF0 makes the four left pixels
    // white and leaves the right ones black.
    for (int y = 8; y < 16; ++y)
        mono[size_t(y) * 2] = 0xF0;
    cases.push_back({ "a monochrome icon uses the upper half of its mask", 0, mono, picta::img_Icon, true,
        Px { 0, 0, 0, 0 }, Px { 255, 255, 255, 255 }, Px { 0, 0, 0, 255 } });

    for (auto& c : cases) {
        gdi::ICONINFO info;
        info.hbmColor = c.colour;
        // Without a colour bitmap the mask holds two 8-row halves, so it is 16 rows high.
        info.hbmMask = gdi::CreateBitmap(8, c.colour ? 8 : 16, 1, 1, c.mask.data());
        const gdi::HICON icon = gdi::CreateIconIndirect(&info);
        ASSERT_NE(icon, 0u) << c.name;
        c32bppDIB store;
        EXPECT_TRUE(cICOparser().ConvertstdPicTo32bpp(icon, store)) << c.name;
        // The icon and its source bitmaps are separate objects and each is released here, before
        // the fatal size checks can end the test.
        gdi::DestroyIcon(icon);
        gdi::DeleteObject(info.hbmMask);
        if (c.colour)
            gdi::DeleteObject(c.colour);
        // The size must be right before storePixel computes offsets from it.
        ASSERT_EQ(store.Width(), 8) << c.name;
        ASSERT_EQ(store.Height(), 8) << c.name;
        EXPECT_EQ(store.ImageType(), c.format) << c.name;
        EXPECT_EQ(store.Alpha(), c.alpha) << c.name;
        EXPECT_EQ(storePixel(store, 0, 0), c.topLeft) << c.name;
        EXPECT_EQ(storePixel(store, 0, 7), c.bottomLeft) << c.name;
        EXPECT_EQ(storePixel(store, 7, 7), c.bottomRight) << c.name;
    }
    c32bppDIB store;
    // A zero handle is refused with false.
    EXPECT_FALSE(cICOparser().ConvertstdPicTo32bpp(0, store));
}

} // namespace
