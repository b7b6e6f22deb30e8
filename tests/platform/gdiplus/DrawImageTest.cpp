/*
 * Draws small pictures through the GDI+ image calls and compares every target pixel with
 * hand-computed values or a second rendering. Fixture helpers build a picture, optional
 * colour-matrix attributes and a graphics object on a Canvas; the draw call then combines them.
 * Source pixels are straight ARGB, while the words of a 32-bit canvas are premultiplied. The
 * largest test runs each drawing twice, with pixelByPixel on and off, and demands equal results.
 * The last test checks the recolouring arithmetic without drawing.
 */
#include "platform/gdiplus/GpGraphics.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "tests/platform/gdiplus/GdiplusFixture.h"

#include <algorithm>
#include <cmath>

#include <optional>
#include <random>

using namespace platform::gdiplus;
namespace gdi = platform::gdi;

namespace capsilo::test {

namespace {

constexpr ARGB kBack = 0xFF204060;
// kClear carries white under alpha 0, so any colour leaking from a transparent pixel would
// brighten the target.
constexpr ARGB kRed = 0xFFFF0000, kHalfGreen = 0x8000FF00, kBlue = 0xFF0000FF, kClear = 0x00FFFFFF;

// Rows stand for input channels and columns for output channels, in the order red, green, blue,
// alpha; row 4 holds offsets. Only the diagonal is written, so the code counts on a new
// ColorMatrix holding zeros elsewhere.
ColorMatrix identityWithAlpha(float alpha)
{
    ColorMatrix m;
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    m.m[3][3] = alpha;
    return m;
}

class DrawImage : public GdiplusTest {
protected:
    // A picture of the given pixels, row by row.
    ImagePtr picture(std::initializer_list<ARGB> pixels, int width, int height)
    {
        // The file starts fully transparent, so pixels missing from the list stay that way.
        sh("convert -size " + std::to_string(width) + "x" + std::to_string(height) + " xc:none "
            + file("p.png"));
        ImagePtr image = load(file("p.png"));
        int i = 0;
        for (ARGB c : pixels) {
            // The index runs along the rows: in a picture of width 2, pixel 2 lands at 0,1.
            EXPECT_EQ(GdipBitmapSetPixel(image.get(), i % width, i / width, c), Ok);
            ++i;
        }
        return image;
    }
    // Attributes with the matrix as the default one; none without a matrix.
    ImageAttributesPtr recolouring(const ColorMatrix* matrix)
    {
        // A null pointer goes to the draw call as it is and means drawing without recolouring.
        if (!matrix)
            return nullptr;
        GpImageAttributes* made = nullptr;
        EXPECT_EQ(GdipCreateImageAttributes(&made), Ok);
        ImageAttributesPtr attributes(made);
        EXPECT_EQ(GdipSetImageAttributesColorMatrix(
                      made, ColorAdjustTypeDefault, true, matrix, nullptr, ColorMatrixFlagsDefault),
            Ok);
        return attributes;
    }
    // The graphics object draws on the canvas's dc. The tests declare the canvas first, so that it
    // is destroyed last.
    GraphicsPtr graphicsOn(const Canvas& canvas)
    {
        GpGraphics* graphics = nullptr;
        EXPECT_EQ(GdipCreateFromHDC(canvas.dc(), &graphics), Ok);
        return GraphicsPtr(graphics);
    }
};

// One expected word, in canvas coordinates rather than picture coordinates.
struct Pixel {
    int x, y;
    ARGB expected;
};

TEST_F(DrawImage, BlendsTheSourceRectangleIntoTheDestination)
{
    struct Case {
        const char* name;
        // A negative destination width is allowed and mirrors the picture.
        Rect dst, src;
        InterpolationMode mode;
        std::optional<ColorMatrix> matrix;
        std::vector<Pixel> changed; // every other pixel keeps the background
    };
    // With no entry in the three colour columns, each output colour is 0 whatever the source
    // holds.
    ColorMatrix shadow; // black, with the picture's alpha halved
    shadow.m[3][3] = 0.5f;
    shadow.m[4][4] = 1;
    // Half green over kBack has 128 parts of 255 in front and 127 behind: red 0x20 * 127 / 255 =
    // 0x10, green 0x80 + 0x20 = 0xA0, blue 0x30. With alpha 0.5 its alpha drops to 0x40, leaving
    // 191 parts of background, which gives 0x18, 0x70, 0x48. Transparent pixels are not listed, as
    // they keep the background. The mirrored case starts at x = 3 and goes 2 to the left, so it
    // covers columns 2 and 1.
    const Case cases[] = {
        { "opaque pixels replace, half-transparent blend, transparent leave", { 1, 1, 2, 2 }, { 0, 0, 2, 2 },
            InterpolationModeDefault, std::nullopt,
            { { 1, 1, kRed }, { 2, 1, 0xFF10A030 }, { 1, 2, kBlue } } },
        { "a colour matrix with alpha 0.5 halves the opacity", { 1, 1, 2, 2 }, { 0, 0, 2, 2 },
            InterpolationModeDefault, identityWithAlpha(0.5f),
            { { 1, 1, 0xFF902030 }, { 2, 1, 0xFF187048 }, { 1, 2, 0xFF1020B0 } } },
        { "a colour matrix with alpha 0 draws nothing", { 0, 0, 2, 2 }, { 0, 0, 2, 2 },
            InterpolationModeDefault, identityWithAlpha(0), {} },
        { "the shadow matrix draws black with half the alpha", { 0, 0, 2, 2 }, { 0, 0, 2, 2 },
            InterpolationModeDefault, shadow,
            { { 0, 0, 0xFF102030 }, { 1, 0, 0xFF183048 }, { 0, 1, 0xFF102030 } } },
        { "the source rectangle picks a part", { 4, 0, 1, 1 }, { 0, 1, 1, 1 }, InterpolationModeDefault,
            std::nullopt, { { 4, 0, kBlue } } },
        { "nearest neighbour repeats pixels when enlarged", { 0, 0, 4, 4 }, { 0, 0, 2, 2 },
            InterpolationModeNearestNeighbor, std::nullopt,
            { { 0, 0, kRed }, { 1, 0, kRed }, { 0, 1, kRed }, { 1, 1, kRed }, { 2, 0, 0xFF10A030 },
                { 3, 0, 0xFF10A030 }, { 2, 1, 0xFF10A030 }, { 3, 1, 0xFF10A030 }, { 0, 2, kBlue },
                { 1, 2, kBlue }, { 0, 3, kBlue }, { 1, 3, kBlue } } },
        { "a negative width mirrors", { 3, 0, -2, 1 }, { 0, 0, 2, 1 }, InterpolationModeNearestNeighbor,
            std::nullopt, { { 2, 0, kRed }, { 1, 0, 0xFF10A030 } } },
        { "what falls outside the bitmap is dropped", { 5, 3, 2, 2 }, { 0, 0, 2, 2 },
            InterpolationModeDefault, std::nullopt, { { 5, 3, kRed } } },
    };
    // Red and half green form the top row, blue and clear the bottom one.
    const ImagePtr image = picture({ kRed, kHalfGreen, kBlue, kClear }, 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 6 x 4 the canvas is larger than most destinations, which leaves untouched pixels to
        // check around them.
        Canvas canvas(6, 4, kBack);
        const GraphicsPtr graphics = graphicsOn(canvas);
        ASSERT_EQ(GdipSetInterpolationMode(graphics.get(), c.mode), Ok);
        const ImageAttributesPtr attributes = recolouring(c.matrix ? &*c.matrix : nullptr);
        ASSERT_EQ(GdipDrawImageRectRectI(graphics.get(), image.get(), c.dst.X, c.dst.Y, c.dst.Width,
                      c.dst.Height, c.src.X, c.src.Y, c.src.Width, c.src.Height, UnitPixel, attributes.get()),
            Ok);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // Background is assumed unless the case lists the pixel, so a stray write anywhere
                // on the canvas fails too.
                ARGB expected = kBack;
                for (const Pixel& p : c.changed)
                    if (p.x == x && p.y == y)
                        expected = p.expected;
                EXPECT_EQ(canvas.at(x, y), expected) << "pixel " << x << ", " << y;
            }
    }
}

TEST_F(DrawImage, BilinearBlendsNeighboursWhenEnlarged)
{
    const ImagePtr image = picture({ 0xFF000000, 0xFFFFFFFF }, 2, 1);
    Canvas canvas(4, 1, kBack);
    const GraphicsPtr graphics = graphicsOn(canvas);
    // A bicubic mode is requested, yet the values expected below are those of linear blending
    // between two neighbours.
    ASSERT_EQ(GdipSetInterpolationMode(graphics.get(), InterpolationModeHighQualityBicubic), Ok);
    ASSERT_EQ(GdipDrawImageRectI(graphics.get(), image.get(), 0, 0, 4, 1), Ok);
    // Pixel centres are mapped back to the source: column 1 falls at 1.5 / 2 - 0.5 = 0.25, a
    // quarter of the way to white, so 0.25 * 255 rounds to 0x40. Column 2 falls at 0.75 and gives
    // 0xBF. Columns 0 and 3 fall beyond the outer pixel centres and take the edge colour.
    EXPECT_EQ(canvas.at(0, 0), 0xFF000000u);
    EXPECT_EQ(canvas.at(1, 0), 0xFF404040u);
    EXPECT_EQ(canvas.at(2, 0), 0xFFBFBFBFu);
    EXPECT_EQ(canvas.at(3, 0), 0xFFFFFFFFu);
}

TEST_F(DrawImage, ATransparentTargetTakesThePremultipliedImage)
{
    const ImagePtr image = picture({ kRed, kHalfGreen, kBlue, kClear }, 2, 2);
    // Every word starts as 0, so nothing from a background mixes in.
    Canvas canvas(2, 2, 0);
    const GraphicsPtr graphics = graphicsOn(canvas);
    ASSERT_EQ(
        GdipDrawImageRectRect(graphics.get(), image.get(), 0, 0, 2, 2, 0, 0, 2, 2, UnitPixel, nullptr), Ok);
    EXPECT_EQ(canvas.at(0, 0), kRed);
    // Green at alpha 0x80 is stored multiplied: 255 * 128 / 255 = 0x80, next to an alpha of 0x80.
    EXPECT_EQ(canvas.at(1, 0), 0x80008000u);
    EXPECT_EQ(canvas.at(0, 1), kBlue);
    EXPECT_EQ(canvas.at(1, 1), 0u);
}

TEST_F(DrawImage, ATargetWithoutAlphaIsOpaque)
{
    const ImagePtr image = picture({ kHalfGreen }, 1, 1);
    // The same background colour as kBack, but in 24 bits, where no alpha can be stored.
    Canvas canvas(1, 1, 0x204060, 24);
    const GraphicsPtr graphics = graphicsOn(canvas);
    ASSERT_EQ(GdipDrawImageRectI(graphics.get(), image.get(), 0, 0, 1, 1), Ok);
    // Read back with GetPixel, which returns a colour at any depth. The mix is the one half green
    // gives over kBack on a 32-bit canvas.
    EXPECT_EQ(platform::gdi::GetPixel(canvas.dc(), 0, 0), platform::gdi::RGB(0x10, 0xA0, 0x30));
}

TEST_F(DrawImage, GreyPixelsFollowTheMatrixFlags)
{
    const ImagePtr image = picture({ 0xFF808080, kRed }, 2, 1);
    // The diagonal -1 and the offset 1 in row 4 combine to 1 - colour for the three colours, while
    // alpha passes unchanged.
    ColorMatrix invert; // 1 - colour
    for (int i = 0; i < 3; ++i) {
        invert.m[i][i] = -1;
        invert.m[4][i] = 1;
    }
    invert.m[3][3] = 1;
    // Used as the grey matrix. It leaves greys alone, so the last two cases expect the same value
    // though they reach it by different rules.
    const ColorMatrix identity = identityWithAlpha(1);
    struct Case {
        const char* name;
        ColorMatrixFlags flags;
        ARGB grey;
    };
    // Inverting 0x80 gives 255 - 128 = 0x7F.
    const Case cases[] = {
        { "default flags change every pixel", ColorMatrixFlagsDefault, 0xFF7F7F7F },
        { "skip greys keeps grey pixels", ColorMatrixFlagsSkipGrays, 0xFF808080 },
        { "alternative grey gives greys the grey matrix", ColorMatrixFlagsAltGray, 0xFF808080 },
    };
    for (const Case& c : cases) {
        Canvas canvas(2, 1, kBack);
        const GraphicsPtr graphics = graphicsOn(canvas);
        GpImageAttributes* attributes = nullptr;
        ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
        const ImageAttributesPtr owner(attributes);
        // The grey matrix is passed in all three cases; the flags alone decide whether it is
        // applied.
        ASSERT_EQ(GdipSetImageAttributesColorMatrix(
                      attributes, ColorAdjustTypeBitmap, true, &invert, &identity, c.flags),
            Ok);
        ASSERT_EQ(GdipDrawImageRectRectI(
                      graphics.get(), image.get(), 0, 0, 2, 1, 0, 0, 2, 1, UnitPixel, attributes),
            Ok);
        EXPECT_EQ(canvas.at(0, 0), c.grey) << c.name;
        // Red is no grey, so it is inverted to cyan whatever the flags say.
        EXPECT_EQ(canvas.at(1, 0), 0xFF00FFFFu) << c.name;
    }
}

// Every drawing without a world transform is drawn once by the row routes
// and once pixel by pixel; both must leave the same pixels.
TEST_F(DrawImage, TheRowRoutesDrawWhatPixelByPixelDraws)
{
    // Both sizes are odd, so halving gives 18.5 x 11.5 and puts the far edges in the middle of a
    // pixel.
    constexpr int kW = 37, kH = 23;
    // A fixed seed makes the pictures, and so any failure, the same on each run.
    std::mt19937 random(7);
    const auto made = [&](bool withAlpha) {
        GpBitmap* bitmap = nullptr;
        EXPECT_EQ(GdipCreateBitmapFromScan0(kW, kH, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
        ImagePtr image(bitmap);
        BitmapData data {};
        EXPECT_EQ(GdipBitmapLockBits(bitmap, nullptr, 3, PixelFormat32bppARGB, &data), Ok);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // The alpha values are the two ends, their direct neighbours and the middle, where
                // shortcuts for opaque or empty pixels and rounding are most likely to show.
                const uint32_t alpha
                    = !withAlpha ? 255 : std::array { 0u, 255u, 1u, 128u, 254u }[random() % 5];
                // Stride counts bytes, so it is divided by 4 to index ARGB words.
                static_cast<ARGB*>(data.Scan0)[y * data.Stride / 4 + x]
                    = (alpha << 24) | (random() & 0xFFFFFF);
            }
        EXPECT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
        return image;
    };
    const ImagePtr opaque = made(false), translucent = made(true);
    // Scales alpha to 0.6 and adds 0.1 to red, so both a factor and an offset take part.
    ColorMatrix faded = identityWithAlpha(0.6f);
    faded.m[4][0] = 0.1f;
    faded.m[4][4] = 1;

    struct Case {
        const char* name;
        RectF dst, src;
        InterpolationMode mode = InterpolationModeDefault;
        int bits = 32;
        std::optional<gdi::RECT> clip = std::nullopt;
        // Points at the local matrix above, which lives longer than the cases.
        const ColorMatrix* matrix = nullptr;
    };
    const RectF whole { 0, 0, kW, kH };
    // The outer rectangle of the clip; a hole is cut into it when the canvas is prepared.
    const gdi::RECT holed { 3, 2, 40, 25 };
    // The target is 48 x 34, which decides what gets clipped: the right-edge case ends at 30 + 37
    // = 67 and the bottom one at 25 + 23 = 48. The mirrored case runs from 40 down to 3 and from
    // 30 down to 7, so it fits. The source of "reaching past the image" spans -4 to 41 and -3 to
    // 25 around a picture of 37 x 23. Fractional positions keep source and target pixels from
    // lining up.
    const Case cases[] = {
        { "identity", { 5, 4, kW, kH }, whole },
        { "identity, nearest", { 5, 4, kW, kH }, whole, InterpolationModeNearestNeighbor },
        { "identity off the pixel grid", { 5.5f, 3.25f, kW, kH }, whole },
        { "identity of a part", { 2, 2, 20, 11 }, { 9, 6, 20, 11 } },
        { "identity of a part off the pixel grid", { 2, 2, 20, 11 }, { 9.5f, 6.75f, 20, 11 } },
        { "half", { 1, 1, kW / 2.0f, kH / 2.0f }, whole },
        { "half, nearest", { 1, 1, kW / 2.0f, kH / 2.0f }, whole, InterpolationModeNearestNeighbor },
        { "odd scale down", { 0, 0, 29, 17 }, whole },
        { "odd scale up", { 0, 0, 61, 41 }, whole },
        { "odd scale up, nearest", { 0, 0, 61, 41 }, whole, InterpolationModeNearestNeighbor },
        { "two axes, two scales", { 3, 1, 13, 40 }, { 2, 3, 30, 19 } },
        { "mirrored both ways", { 40, 30, -kW, -kH }, whole },
        { "source mirrored", { 4, 4, kW, kH }, { kW, 0, -kW, kH } },
        { "source reaching past the image", { 0, 0, 50, 30 }, { -4, -3, 45, 28 } },
        { "clipped at the left edge", { -9, 4, kW, kH }, whole },
        { "clipped at the top edge", { 4, -7.5f, kW, kH }, whole },
        { "clipped at the right edge", { 30, 4, kW, kH }, whole },
        { "clipped at the bottom edge", { 4, 25, kW, kH }, whole },
        { "clipped at every edge, scaled", { -20, -15, 90, 60 }, whole },
        { "clipped by a region", { 0, 0, 44, 30 }, whole, InterpolationModeDefault, 32, holed },
        { "identity clipped by a region", { 1, 1, kW, kH }, whole, InterpolationModeNearestNeighbor, 32,
            holed },
        { "recoloured", { 5, 4, kW, kH }, whole, InterpolationModeDefault, 32, std::nullopt, &faded },
        { "recoloured at an odd scale", { 1, 1, 29, 31 }, whole, InterpolationModeDefault, 32, std::nullopt,
            &faded },
        { "a 24-bit target", { 5, 4, kW, kH }, whole, InterpolationModeDefault, 24 },
        { "a 24-bit target, half", { 5, 4, kW / 2.0f, kH / 2.0f }, whole, InterpolationModeDefault, 24 },
        { "an 8-bit target, clipped", { -3, -3, kW, kH }, whole, InterpolationModeDefault, 8 },
    };
    constexpr int kTargetW = 48, kTargetH = 34;
    for (const Case& c : cases)
        for (const ImagePtr* image : { &opaque, &translucent }) {
            SCOPED_TRACE(std::string(c.name) + (image == &opaque ? ", opaque" : ", with alpha"));
            // Prepares an identical target on each call and draws once; the argument is the only
            // difference between the two runs.
            const auto drawn = [&](bool pixelByPixel) {
                Canvas canvas(kTargetW, kTargetH, 0, c.bits);
                // A pattern computed from the position, so that reading or writing the wrong
                // target pixel changes the result. The factors keep red at 47 * 5 = 235 and green
                // at 33 * 7 = 231 at most; the product has to be masked to a byte.
                for (int y = 0; y < kTargetH; ++y)
                    for (int x = 0; x < kTargetW; ++x)
                        gdi::SetPixel(canvas.dc(), x, y, gdi::RGB(x * 5, y * 7, (x * y) & 0xFF));
                // Every third diagonal becomes half transparent. Some of these words hold more
                // colour than alpha, such as red 235 over 0x80 at 47,1, and both routes must agree
                // on them too.
                if (c.bits == 32)
                    for (int y = 0; y < kTargetH; ++y)
                        for (int x = 0; x < kTargetW; ++x)
                            canvas.at(x, y) |= ((x + y) % 3 == 0 ? 0x80u : 0xFFu) << 24;
                if (c.clip) {
                    const gdi::HRGN outer
                        = gdi::CreateRectRgn(c.clip->left, c.clip->top, c.clip->right, c.clip->bottom);
                    const gdi::HRGN hole = gdi::CreateRectRgn(12, 8, 20, 14);
                    // Cutting out the hole leaves a region that is no single rectangle, so a row
                    // through it is clipped into two pieces.
                    gdi::CombineRgn(outer, outer, hole, gdi::RGN_DIFF);
                    gdi::SelectClipRgn(canvas.dc(), outer);
                    // The dc keeps a copy of the selected region, so both handles can be deleted
                    // before drawing.
                    gdi::DeleteObject(outer);
                    gdi::DeleteObject(hole);
                }
                const GraphicsPtr graphics = graphicsOn(canvas);
                // Set directly on the object, before the draw call that it steers.
                graphics->pixelByPixel = pixelByPixel;
                EXPECT_EQ(GdipSetInterpolationMode(graphics.get(), c.mode), Ok);
                const ImageAttributesPtr attributes = recolouring(c.matrix);
                EXPECT_EQ(GdipDrawImageRectRect(graphics.get(), image->get(), c.dst.X, c.dst.Y, c.dst.Width,
                              c.dst.Height, c.src.X, c.src.Y, c.src.Width, c.src.Height, UnitPixel,
                              attributes.get()),
                    Ok);
                std::vector<uint32_t> pixels;
                // Words are taken whole at 32 bits, so alpha is compared as well. At other depths
                // GetPixel supplies the colour.
                for (int y = 0; y < kTargetH; ++y)
                    for (int x = 0; x < kTargetW; ++x)
                        pixels.push_back(c.bits == 32 ? canvas.at(x, y) : gdi::GetPixel(canvas.dc(), x, y));
                return pixels;
            };
            const std::vector<uint32_t> reference = drawn(true), fast = drawn(false);
            // The loop below indexes both vectors by the size of one, so the sizes must match.
            ASSERT_EQ(fast.size(), reference.size());
            // Only the first difference is reported for each drawing. The index is turned back
            // into a position: 100 is column 100 % 48 = 4 in row 2.
            for (size_t i = 0; i < fast.size(); ++i)
                if (fast[i] != reference[i]) {
                    ADD_FAILURE() << "pixel " << i % kTargetW << ", " << i / kTargetW << ": " << std::hex
                                  << fast[i] << " instead of " << reference[i];
                    break;
                }
        }
}

TEST_F(DrawImage, RefusesWhatItCannotDo)
{
    const ImagePtr image = picture({ kRed }, 1, 1);
    Canvas canvas(1, 1, kBack);
    const GraphicsPtr graphics = graphicsOn(canvas);
    GpGraphics* none = nullptr;
    // A number that is no device context must be refused.
    EXPECT_EQ(GdipCreateFromHDC(0xDEAD, &none), InvalidParameter);
    EXPECT_EQ(GdipDrawImageRectRectI(graphics.get(), image.get(), 0, 0, 1, 1, 0, 0, 1, 1, UnitPoint, nullptr),
        NotImplemented);
    // A source width of 0 would leave no scale to compute, and is refused as a parameter error;
    // the unit above is reported as not implemented instead.
    EXPECT_EQ(GdipDrawImageRectRectI(graphics.get(), image.get(), 0, 0, 1, 1, 0, 0, 0, 1, UnitPixel, nullptr),
        InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(graphics.get(), SmoothingModeInvalid), InvalidParameter);
    EXPECT_EQ(GdipSetSmoothingMode(graphics.get(), SmoothingModeAntiAlias), Ok);
    // Starts from a value other than the expected one, so the getter has to write it.
    SmoothingMode mode = SmoothingModeDefault;
    EXPECT_EQ(GdipGetSmoothingMode(graphics.get(), &mode), Ok);
    EXPECT_EQ(mode, SmoothingModeAntiAlias);

    GpImageAttributes* attributes = nullptr;
    ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
    const ImageAttributesPtr owner(attributes);
    const ColorMatrix m = identityWithAlpha(0);
    // Switching a matrix on requires one to be given.
    EXPECT_EQ(GdipSetImageAttributesColorMatrix(
                  attributes, ColorAdjustTypeDefault, true, nullptr, nullptr, ColorMatrixFlagsDefault),
        InvalidParameter);
    // Alternative greys need a grey matrix, which is null here.
    EXPECT_EQ(GdipSetImageAttributesColorMatrix(
                  attributes, ColorAdjustTypeDefault, true, &m, nullptr, ColorMatrixFlagsAltGray),
        InvalidParameter);
    EXPECT_EQ(GdipSetImageAttributesColorMatrix(
                  attributes, ColorAdjustType(9), true, &m, nullptr, ColorMatrixFlagsDefault),
        InvalidParameter);
    // A matrix that hides the picture, then switched off again.
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(
                  attributes, ColorAdjustTypeDefault, true, &m, nullptr, ColorMatrixFlagsDefault),
        Ok);
    // With the enable argument false, a null matrix is accepted, unlike in the refused call
    // further up.
    ASSERT_EQ(GdipSetImageAttributesColorMatrix(
                  attributes, ColorAdjustTypeDefault, false, nullptr, nullptr, ColorMatrixFlagsDefault),
        Ok);
    ASSERT_EQ(
        GdipDrawImageRectRectI(graphics.get(), image.get(), 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel, attributes),
        Ok);
    // Were the matrix with alpha 0 still in force, the pixel would have stayed kBack.
    EXPECT_EQ(canvas.at(0, 0), kRed);
}

TEST(ImageAttributes, AMatrixOfOneChannelEachGivesEveryByteTheRuleGives)
{
    // Scales and offsets per channel, as opacity and shadows use them.
    ColorMatrix m;
    // Chosen to reach both clamps. Green runs from -0.2 at input 0 to 1.5 at 255, and blue ignores
    // its input and stays at 0.5.
    const float scale[4] = { 0.3f, 1.7f, 0.0f, 0.6f }, offset[4] = { 0.1f, -0.2f, 0.5f, 0.0f };
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = scale[i];
        m.m[4][i] = offset[i];
    }
    GpImageAttributes attributes;
    ASSERT_TRUE(attributes.setColorMatrix(ColorAdjustTypeDefault, m, nullptr, ColorMatrixFlagsDefault));
    // A null result means that no recolouring is set. The pointer is fetched again after each
    // later setColorMatrix, not reused.
    const GpImageAttributes::Recolour* r = attributes.forImages();
    ASSERT_NE(r, nullptr);
    // The expected value in plain floating point: scale, add the offset, clamp to 0 to 1 and round
    // to a byte. Red at 255 gives 0.3 + 0.1 = 0.4, so 102; green at 0 gives -0.2, so 0; blue gives
    // 127.5, which lround takes up to 128.
    const auto rule = [&](uint32_t v, int channel) {
        const float out = std::clamp(float(v) / 255.0f * scale[channel] + offset[channel], 0.0f, 1.0f);
        return uint32_t(std::lround(out * 255.0f));
    };
    // Runs through every byte value. Green and blue get other inputs than red and alpha, so a
    // result built from the wrong channel shows up.
    for (uint32_t v = 0; v < 256; ++v) {
        const ARGB c = r->apply(makeArgb(v, v, 255 - v, v / 2));
        EXPECT_EQ(redOf(c), rule(v, 0)) << v;
        EXPECT_EQ(greenOf(c), rule(255 - v, 1)) << v;
        EXPECT_EQ(blueOf(c), rule(v / 2, 2)) << v;
        EXPECT_EQ(alphaOf(c), rule(v, 3)) << v;
    }
    // A matrix that mixes channels keeps the general rule: red from blue.
    ColorMatrix mix;
    // Row 2, column 0 feeds blue into red. The green and blue columns stay empty, so 0x80 of blue
    // comes out as 0x80 of red alone.
    mix.m[2][0] = 1;
    mix.m[3][3] = 1;
    ASSERT_TRUE(attributes.setColorMatrix(ColorAdjustTypeDefault, mix, nullptr, ColorMatrixFlagsDefault));
    EXPECT_EQ(attributes.forImages()->apply(0xFF000080u), 0xFF800000u);
    // The identity changes nothing, so no recolouring is done.
    ASSERT_TRUE(attributes.setColorMatrix(
        ColorAdjustTypeDefault, identityWithAlpha(1), nullptr, ColorMatrixFlagsDefault));
    EXPECT_EQ(attributes.forImages(), nullptr);
}

} // namespace

} // namespace capsilo::test
