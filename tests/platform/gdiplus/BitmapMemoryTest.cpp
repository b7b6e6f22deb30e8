/*
 * Covers bitmaps laid over the caller's own memory, rotation and flipping, drawing under a world
 * transform, and start-up without the library. The first two tests share a bottom-up block of
 * premultiplied pixels, which the bitmap reads at the time of use until a flip gives it pixels of
 * its own. Results are read back as unpremultiplied ARGB, directly or through a PNG round trip.
 */
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/ImageEncoders.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <cstring>

using namespace platform::gdiplus;

namespace capsilo::test {

namespace {

class BitmapMemory : public GdiplusTest { };

// Premultiplied B, G, R, A words of two rows of two pixels, bottom row first
// as a bottom-up section holds them.
struct Memory {
    uint32_t words[4] = { 0xFF0000FF, 0x80400000, 0xFFFF0000, 0xFF00FF00 };
    // The top row is stored second, so it begins at word 2.
    uint8_t* top() { return reinterpret_cast<uint8_t*>(words + 2); }
};

// The stride of -8 is two pixels of 4 bytes, stepping from the top row back to words[0]. The
// bitmap refers to m, so m has to outlive it; the tests declare m first.
ImagePtr overMemory(Memory& m)
{
    GpBitmap* bitmap = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(2, 2, -8, PixelFormat32bppPARGB, m.top(), &bitmap), Ok);
    return ImagePtr(bitmap);
}

// Encodes to PNG and decodes again. If loading fails, an empty vector comes back, so the caller's
// comparison fails without touching a null image.
std::vector<ARGB> savedAndLoaded(GpImage* image)
{
    std::vector<uint8_t> png;
    EXPECT_EQ(GdipSaveImageToStream(image, png, &PngEncoderClsid, nullptr), Ok);
    GpImage* loaded = nullptr;
    EXPECT_EQ(GdipLoadImageFromStream(png, &loaded), Ok);
    const ImagePtr owner(loaded);
    return loaded ? pixelsOf(loaded) : std::vector<ARGB> {};
}

TEST_F(BitmapMemory, ReadsTheCallersMemoryWhenItIsUsed)
{
    Memory m;
    const ImagePtr bitmap = overMemory(m);
    ASSERT_TRUE(bitmap);
    // The top row comes first here. The stored word 0x80400000 is premultiplied, so its red
    // becomes 0x40 * 255 / 0x80, rounded to 0x80.
    EXPECT_EQ(
        savedAndLoaded(bitmap.get()), (std::vector<ARGB> { 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80800000 }));
    // Word 2 is the top left pixel. The change is made behind the bitmap's back and must appear in
    // the next save.
    m.words[2] = 0xFF123456;
    EXPECT_EQ(savedAndLoaded(bitmap.get()).front(), 0xFF123456u);

    RectF bounds;
    GpUnit unit = UnitWorld;
    ASSERT_EQ(GdipGetImageBounds(bitmap.get(), &bounds, &unit), Ok);
    EXPECT_EQ(bounds.Width, 2);
    EXPECT_EQ(bounds.Height, 2);
    EXPECT_EQ(unit, UnitPixel);
}

TEST_F(BitmapMemory, RotateFlipTurnsAPrivateCopy)
{
    Memory m;
    const Memory before = m;
    const ImagePtr bitmap = overMemory(m);
    ASSERT_EQ(GdipImageRotateFlip(bitmap.get(), RotateNoneFlipY), Ok);
    EXPECT_EQ(std::memcmp(m.words, before.words, sizeof m.words), 0);
    // The rows have changed places in the bitmap, while the caller's words above are untouched.
    EXPECT_EQ(pixelsOf(bitmap.get()), (std::vector<ARGB> { 0xFF0000FF, 0x80800000, 0xFFFF0000, 0xFF00FF00 }));

    // A quarter turn clockwise of 3 x 1 pixels is 1 x 3, the first pixel on top.
    GpBitmap* row = nullptr;
    // With a null pointer and stride 0 the bitmap brings its own memory.
    ASSERT_EQ(GdipCreateBitmapFromScan0(3, 1, 0, PixelFormat32bppARGB, nullptr, &row), Ok);
    const ImagePtr owner(row);
    // Each pixel's blue value is its column, which lets the order be read off after the turn.
    for (int x = 0; x < 3; ++x)
        GdipBitmapSetPixel(row, x, 0, 0xFF000000u + uint32_t(x));
    ASSERT_EQ(GdipImageRotateFlip(row, Rotate90FlipNone), Ok);
    uint32_t w = 0, h = 0;
    GdipGetImageWidth(row, &w);
    GdipGetImageHeight(row, &h);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(h, 3u);
    EXPECT_EQ(pixelsOf(row), (std::vector<ARGB> { 0xFF000000, 0xFF000001, 0xFF000002 }));
    // The eight rotate and flip types are 0 to 7, so 8 is the first invalid one.
    EXPECT_EQ(GdipImageRotateFlip(row, RotateFlipType(8)), InvalidParameter);
}

TEST_F(BitmapMemory, DrawingFollowsTheWorldTransform)
{
    Canvas canvas(8, 8, 0);
    GpBitmap* bar = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 2, 0, PixelFormat32bppARGB, nullptr, &bar), Ok);
    const ImagePtr owner(bar);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            GdipBitmapSetPixel(bar, x, y, x == 0 ? 0xFFFF0000 : 0xFF0000FF);
    GpGraphics* made = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(canvas.dc(), &made), Ok);
    const GraphicsPtr graphics(made);
    // Nearest neighbour keeps the pixels unblended, so exact colours can be expected.
    GdipSetInterpolationMode(graphics.get(), InterpolationModeNearestNeighbor);
    // Turned a quarter clockwise about the origin, then moved right by 4: the
    // bar stands in columns 2..3, rows 0..3, its red end on top.
    ASSERT_EQ(GdipRotateWorldTransform(graphics.get(), 90, MatrixOrderPrepend), Ok);
    // Appending makes the move act after the turn. The turn takes x,y to -y,x, so the corner 4,2
    // goes to -2,4 and then to 2,4. Moved first, the bar would end up in columns -2 to -1, off the
    // canvas.
    ASSERT_EQ(GdipTranslateWorldTransform(graphics.get(), 4, 0, MatrixOrderAppend), Ok);
    ASSERT_EQ(GdipDrawImageRectRectI(graphics.get(), bar, 0, 0, 4, 2, 0, 0, 4, 2, UnitPixel, nullptr), Ok);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint32_t want = x >= 2 && x < 4 && y < 4 ? (y == 0 ? 0xFFFF0000u : 0xFF0000FFu) : 0u;
            EXPECT_EQ(canvas.at(x, y), want) << x << "," << y;
        }
    }
    ASSERT_EQ(GdipResetWorldTransform(graphics.get()), Ok);
    ASSERT_EQ(GdipDrawImageRectRectI(graphics.get(), bar, 4, 6, 4, 2, 0, 0, 4, 2, UnitPixel, nullptr), Ok);
    // After the reset the bar lies flat at 4,6, so its red column covers rows 6 and 7.
    EXPECT_EQ(canvas.at(4, 7), 0xFFFF0000u);
}

TEST(GdiplusPresence, AnAbsentLibraryStartsNever)
{
    // This switch outlasts the test. It is set back below, and the checks in between are EXPECTs,
    // so a failure cannot skip that.
    setGdiplusPresent(false);
    // A non-zero start makes it visible that a failed start-up clears the token.
    GdiplusToken token = 7;
    const GdiplusStartupInput input;
    EXPECT_EQ(GdiplusStartup(&token, &input), Win32Error);
    EXPECT_EQ(token, 0u);
    EXPECT_FALSE(gdiplusPresent());
    setGdiplusPresent(true);
    ASSERT_EQ(GdiplusStartup(&token, &input), Ok);
    EXPECT_EQ(GdiplusShutdown(token), Ok);
}

} // namespace

} // namespace capsilo::test
