/*
 * Checks how bitmaps are created, laid out in memory, selected into device contexts and deleted.
 * Bitmaps and contexts are separate handles tied together by SelectObject, which returns the
 * object it replaced. That object has to be selected back before the bitmap can be deleted, and
 * the tests keep to this order. The last test puts a surface of its own behind a context and
 * follows what drawing reports to it.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include "platform/gdi/internal/DcObject.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// Only width, height and depth are set; the other header fields stay zero. A negative height asks
// for rows stored top-down. On success the caller owns the handle, and the pixel memory belongs to
// the bitmap.
HBITMAP section(int width, int height, int bpp, void** bits = nullptr)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    void* ignored = nullptr;
    return CreateDIBSection(0, &info, DIB_RGB_COLORS, bits ? bits : &ignored);
}

} // namespace

TEST(GdiBitmaps, SectionRowsArePaddedToFourBytes)
{
    struct Case {
        const char* name;
        int width, height, bpp;
        LONG widthBytes;
    };
    // A row takes its bits rounded up to a multiple of 32: 10 pixels at 24 bits are 30 bytes,
    // stored as 32, and 3 pixels at 16 bits are 6 bytes, stored as 8.
    const Case cases[] = {
        { "10 x 3 at 8 bits", 10, 3, 8, 12 },
        { "10 x 3 at 1 bit", 10, 3, 1, 4 },
        { "10 x 3 at 24 bits", 10, 3, 24, 32 },
        { "3 x 2 at 24 bits", 3, 2, 24, 12 },
        { "5 wide at 4 bits", 5, 1, 4, 4 },
        { "3 wide at 16 bits", 3, 1, 16, 8 },
        { "top-down 7 x 2 at 32 bits", 7, -2, 32, 28 },
    };
    for (const Case& c : cases) {
        void* bits = nullptr;
        const HBITMAP bitmap = section(c.width, c.height, c.bpp, &bits);
        ASSERT_NE(bitmap, 0u) << c.name;
        BITMAP info;
        ASSERT_EQ(GetObject(bitmap, info), static_cast<int>(sizeof(BITMAP))) << c.name;
        EXPECT_EQ(info.bmWidth, c.width) << c.name;
        // The description gives the height without its sign, so the row order cannot be read from
        // it.
        EXPECT_EQ(info.bmHeight, c.height < 0 ? -c.height : c.height) << c.name;
        EXPECT_EQ(info.bmWidthBytes, c.widthBytes) << c.name;
        EXPECT_EQ(info.bmBitsPixel, c.bpp) << c.name;
        // The pointer handed out at creation and the one in the description must be the same
        // memory.
        EXPECT_EQ(info.bmBits, bits) << c.name;
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(GdiBitmaps, PositiveHeightStoresTheBottomRowFirst)
{
    for (int height : { 3, -3 }) {
        GdiCanvas canvas(2, height);
        SetPixel(canvas.dc, 1, 0, RGB(1, 2, 3));
        const std::uint8_t* memory = static_cast<const std::uint8_t*>(canvas.bits());
        // The pixel drawn is in the picture's top row. With height 3 that row is stored last, as
        // row 2; with -3 it is stored first.
        const int storedRow = height > 0 ? 2 : 0;
        // A row of two 32-bit pixels takes 8 bytes and x = 1 lies 4 bytes in, so for height 3 the
        // offset is 2 * 8 + 4 = 20.
        const std::uint8_t* pixel = memory + storedRow * 8 + 4;
        // Bytes are stored blue, green, red, the reverse of the arguments of RGB.
        EXPECT_EQ(pixel[0], 3) << height;
        EXPECT_EQ(pixel[1], 2) << height;
        EXPECT_EQ(pixel[2], 1) << height;
        EXPECT_EQ(pixel[3], 0) << "SetPixel leaves alpha 0";
    }
}

// Memory handed to a section is its pixels, freed with it; a refused header
// frees it at once (the leak checker of the sanitizer build sees both).
TEST(GdiBitmaps, SectionOverGivenMemoryUsesItInPlace)
{
    BITMAPINFOHEADER header {};
    header.biWidth = 3;
    header.biHeight = 2;
    header.biBitCount = 32;
    // Six pixels of four bytes. The section takes the block over, so the test does not free it.
    auto* memory = static_cast<std::uint32_t*>(std::calloc(6, 4));
    memory[3] = 0x00ABCDEF; // first pixel of the top row
    UniqueGdiObject over(CreateDIBSectionOver(&header, memory));
    ASSERT_TRUE(over);
    DIBSECTION ds;
    ASSERT_TRUE(GetObject(over.get(), ds));
    EXPECT_EQ(ds.dsBm.bmBits, memory);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 12);
    UniqueDC dc(CreateCompatibleDC(0));
    const HGDIOBJ previous = SelectObject(dc.get(), over.get());
    // The stored word has red in its high byte (0x00RRGGBB), while RGB puts red in the low one.
    // The values differ as numbers but name the same colour.
    EXPECT_EQ(GetPixel(dc.get(), 0, 0), RGB(0xAB, 0xCD, 0xEF));
    // A bitmap that is still selected refuses to be deleted, so it is selected out before its
    // owner lets go.
    SelectObject(dc.get(), previous);

    // The header is otherwise still valid, so the compression alone causes the refusal. The new
    // block is passed without keeping a pointer, because the call frees it on failure too.
    header.biCompression = 1;
    EXPECT_EQ(CreateDIBSectionOver(&header, std::calloc(6, 4)), 0u);
    EXPECT_EQ(CreateDIBSectionOver(nullptr, std::calloc(6, 4)), 0u);
}

TEST(GdiBitmaps, AbsurdSizesAndFormatsAreRefused)
{
    struct Case {
        const char* name;
        int width, height, bpp;
    };
    // The large cases aim at the arithmetic: 100000 * 100000 * 4 bytes does not fit in 32 bits,
    // INT_MAX * 32 bits overflows an int, and INT_MIN has no positive counterpart to serve as a
    // height.
    const Case cases[] = {
        { "zero width", 0, 10, 32 },
        { "zero height", 10, 0, 32 },
        { "negative width", -5, 10, 32 },
        { "seven bits", 4, 4, 7 },
        { "40 GB", 100000, 100000, 32 },
        { "widest row", INT_MAX, 1, 32 },
        { "tallest picture", 1, INT_MIN, 8 },
    };
    for (const Case& c : cases) {
        // Starts as something other than null, so the check below shows that a refused call clears
        // the pointer. It is never dereferenced.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(section(c.width, c.height, c.bpp, &bits), 0u) << c.name;
        EXPECT_EQ(bits, nullptr) << c.name;
    }
    EXPECT_EQ(CreateBitmap(INT_MAX, INT_MAX, 1, 1, nullptr), 0u);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0u) << "device bitmaps are 1 or 32 bits";
    EXPECT_EQ(CreateCompatibleBitmap(0, -1, 5), 0u);
}

TEST(GdiBitmaps, FreshMemoryDcHoldsAMonochromeBitmap)
{
    const HDC dc = CreateCompatibleDC(0);
    const HGDIOBJ stock = GetCurrentObject(dc, OBJ_CURRENT_BITMAP);
    BITMAP info;
    ASSERT_NE(GetObject(stock, info), 0);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);

    // A new memory context holds a bitmap of one bit per pixel, and "compatible" follows that
    // bitmap. Context 0 below stands for the screen and gives 32 bits.
    const HBITMAP compatible = CreateCompatibleBitmap(dc, 8, 8);
    GetObject(compatible, info);
    EXPECT_EQ(info.bmBitsPixel, 1) << "as on Windows: compatible with the monochrome stock bitmap";
    const HBITMAP screen = CreateCompatibleBitmap(0, 8, 8);
    GetObject(screen, info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Device bitmaps have no address to hand out, unlike sections.
    EXPECT_EQ(info.bmBits, nullptr);

    // Each call returns the object it replaced, so the pair shows the exchange in both directions.
    EXPECT_EQ(SelectObject(dc, screen), stock);
    EXPECT_EQ(SelectObject(dc, stock), screen);
    DeleteObject(compatible);
    DeleteObject(screen);
    DeleteDC(dc);
}

TEST(GdiBitmaps, SelectedBitmapIsHeldUntilSelectedOut)
{
    const HDC first = CreateCompatibleDC(0);
    const HDC second = CreateCompatibleDC(0);
    const HBITMAP bitmap = section(4, 4, 32);
    const HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, 0u);
    EXPECT_EQ(SelectObject(second, bitmap), 0u) << "one device context at a time";
    // The refusal must leave the bitmap intact, as the type check after it shows.
    EXPECT_FALSE(DeleteObject(bitmap)) << "still selected";
    EXPECT_EQ(GetObjectType(bitmap), OBJ_BITMAP);
    SelectObject(first, stock);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(GetObjectType(bitmap), 0) << "a stale handle names nothing";
    EXPECT_EQ(SelectObject(first, bitmap), 0u);
    EXPECT_FALSE(DeleteObject(0));
    // Deleting a stock object reports success but does nothing; the next line finds the brush
    // still there.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects stay";
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
    DeleteDC(first);
    DeleteDC(second);
}

TEST(GdiBitmaps, ColourTableOfTheSelectedSection)
{
    GdiCanvas canvas(4, 1, 8);
    const RGBQUAD colors[2] = { { 10, 20, 30, 0 }, { 40, 50, 60, 0 } };
    // An 8-bit table has 256 entries, so from 254 only two remain. The array holds just two as
    // well, and reading all five asked for would run past its end.
    EXPECT_EQ(SetDIBColorTable(canvas.dc, 254, 5, colors), 2u) << "clipped to the table";
    RGBQUAD back[3] = {};
    EXPECT_EQ(GetDIBColorTable(canvas.dc, 254, 3, back), 2u);
    // An RGBQUAD lists blue, green, red, so { 40, 50, 60 } has red 60.
    EXPECT_EQ(back[1].rgbRed, 60);
    canvas.row(0)[2] = 255;
    EXPECT_EQ(GetPixel(canvas.dc, 2, 0), RGB(60, 50, 40));
    // The colour asked for is one off entry 254 in every channel. SetPixel returns the colour
    // really stored, not the one requested.
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, RGB(29, 21, 11)), RGB(30, 20, 10)) << "nearest entry";
    EXPECT_EQ(canvas.row(0)[0], 254);
}

TEST(GdiBitmaps, RaiiHelpersSelectBackAndDelete)
{
    HBITMAP handle = 0;
    {
        UniqueDC dc(CreateCompatibleDC(0));
        // Declared after dc and so destroyed before it. Its deletion would be refused if the inner
        // scope had not selected it out.
        UniqueGdiObject bitmap(CreateCompatibleBitmap(0, 2, 2));
        handle = bitmap.get();
        const HGDIOBJ stock = GetCurrentObject(dc.get(), OBJ_CURRENT_BITMAP);
        {
            ScopedSelect selected(dc.get(), bitmap.get());
            EXPECT_EQ(selected.previous(), stock);
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_CURRENT_BITMAP), handle);
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_CURRENT_BITMAP), stock);
    }
    EXPECT_EQ(GetObjectType(handle), 0) << "deleted, since it was selected out first";
}

namespace {

// What the desktop layer provides for a device context on the screen: the
// pixels of a screen copy, and a note of what was drawn.
struct ScreenCopy : DcSurface {
    std::shared_ptr<BitmapObject> image
        = BitmapObject::create(*PixelLayout::make(8, 4, 32, 4), BitmapObject::Storage::DibSection);
    // One rectangle for each report, the newest last, with right and bottom exclusive.
    std::vector<RECT> drawn;
    std::shared_ptr<BitmapObject> pixels() override { return image; }
    void changed(const RECT& area) override { drawn.push_back(area); }
};

} // namespace

TEST(GdiBitmaps, SurfaceDcDrawsOnTheSurfacePixels)
{
    // Shared with the context, so the test can look at the pixels and reports while drawing goes
    // through the handle.
    auto screen = std::make_shared<ScreenCopy>();
    const HDC dc = CreateSurfaceDC(screen);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    BITMAP info;
    GetObject(bitmap, info);
    EXPECT_EQ(info.bmBitsPixel, 32) << "compatible with the screen";
    EXPECT_EQ(SelectObject(dc, bitmap), 0u) << "no bitmap goes into a screen device context";

    EXPECT_EQ(SetPixel(dc, 7, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    std::uint32_t value = 0;
    // Reads the image itself, bypassing the context, to show that the pixel landed in the
    // surface's own memory.
    screen->image->readValues(3, 7, 1, &value);
    EXPECT_EQ(value, 0x00010203u);
    ASSERT_FALSE(screen->drawn.empty());
    EXPECT_EQ(screen->drawn.back().left, 7);

    GdiCanvas copy(8, 4);
    EXPECT_TRUE(BitBlt(copy.dc, 0, 0, 8, 4, dc, 0, 0, SRCCOPY | CAPTUREBLT));
    EXPECT_EQ(copy.word(7, 3), 0x00010203u);
    // Counted after the copy from the screen, so that only the blit onto it is measured.
    const size_t reports = screen->drawn.size();
    BitBlt(dc, 0, 0, 3, 2, copy.dc, 0, 0, SRCCOPY);
    // One report for the whole blit, not one for each row or pixel.
    ASSERT_EQ(screen->drawn.size(), reports + 1);
    EXPECT_EQ(screen->drawn.back().right, 3);
    EXPECT_EQ(screen->drawn.back().bottom, 2);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
