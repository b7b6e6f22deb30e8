/*
 * Checks how the image button's picture is drawn: which opacity, effect and greying follow from
 * the button's state, and which pixels the two drawing paths then leave behind. The state becomes
 * a PictureLook, which both paths read; its level tables have to be built beforehand, as Tables
 * does for the direct calls. DrawButtonPicture sends 32-bit pictures along the alpha path and
 * 24-bit ones along the masked path. The tests draw on a surface filled with one background colour
 * and read it back, so a pixel still in that colour was not touched.
 */
#include "app/controls/common/imagebutton/rxbuttonEffects.h"
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/ole/StdPicture.h"
#include "tests/app/controls/imagebutton/paint/PaintSurface.h"

#include <gtest/gtest.h>

using namespace rxbuttonPaint;
using namespace platform::gdi;
using capsilo::test::makeBitmap;
using capsilo::test::PaintSurface;
using capsilo::test::rgb;

namespace {

// Three different channel values, so that swapped channels would show in a blend.
constexpr int32_t kBack = rgb(40, 80, 120);

// A picture that owns a 32-bit bitmap of 0xAARRGGBB pixels.
platform::ole::Picture picture32(int w, int h, const capsilo::test::PixelFunction& f)
{
    return std::make_shared<platform::ole::StdPicture>(makeBitmap(w, h, f), 0, true);
}

// The same pixels as a 24-bit bitmap (no alpha to draw by).
platform::ole::Picture picture24(int w, int h, const capsilo::test::PixelFunction& f)
{
    BITMAPINFO info {};
    info.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down: row 0 comes first in memory, and y * stride
    // finds row y.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows are padded to a multiple of four bytes: a width of 15 needs 45 bytes and gets 48, a
    // width of 1 needs 3 and gets 4.
    const size_t stride = static_cast<size_t>((w * 24 + 31) / 32 * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = f(x, y);
            uint8_t* d = static_cast<uint8_t*>(bits) + y * stride + x * 3;
            // A 24-bit pixel is stored blue, green, red, while f gives 0xAARRGGBB. The shift binds
            // tighter than the &, so no brackets are needed.
            d[0] = p & 0xFF, d[1] = p >> 8 & 0xFF, d[2] = p >> 16 & 0xFF;
        }
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

// Owns the level tables that its looks point into, so it has to outlive every PictureLook taken
// from it.
struct Tables {
    Tables() { BuildPictureTables(model); }
    PictureLook look(int32_t opacity, int32_t effect = 0, bool grey = false, bool mask = true) const
    {
        PictureLook l;
        l.opacity = opacity;
        l.effect = effect;
        l.grey = grey;
        l.useMaskColor = mask;
        l.brightenTable = model.BrightenTable.data();
        l.darkenTable = model.DarkenTable.data();
        return l;
    }
    rxbuttonModel model;
};

// The expected mix of source s and background d. The weights add up to 255 but the division is by
// 256, and it truncates: blend(128, 200, 40) = (25600 + 5080) / 256 = 119. With l = 255 a source
// of 200 would come out as 199, which is why full opacity is tested as a plain copy.
int32_t blend(int32_t l, int32_t s, int32_t d)
{
    return (l * s + (255 - l) * d) / 256;
}

TEST(ImageButtonEffects, LevelTablesBrightenByAFifthAndDarkenBy15Percent)
{
    EXPECT_EQ(BrightenLevel(0), 0);
    EXPECT_EQ(BrightenLevel(200), 229);
    EXPECT_EQ(BrightenLevel(222), 255);
    // The result is held at 255, the top of a byte.
    EXPECT_EQ(BrightenLevel(255), 255);
    // 255 * 0.85 = 216.75, rounded to 217.
    EXPECT_EQ(DarkenLevel(255), 217);
    EXPECT_EQ(DarkenLevel(100), 85);
    const Tables t;
    EXPECT_EQ(t.model.BrightenTable[200], 229);
    EXPECT_EQ(t.model.DarkenTable[100], 85);
}

TEST(ImageButtonEffects, StateChoosesOpacityEffectAndGrey)
{
    // The masked and alpha columns are the opacities the two paths get from the same button. They
    // differ in the last row: disabled while the state is still hot gives 90 on the masked path
    // and 52 on the alpha path. For the grey rows, 255 * 0.75 = 191.25 becomes 191, and 6 * 0.75 =
    // 4.5 becomes 4.
    const struct {
        const char* name;
        bool enabled;
        int32_t state;
        int32_t disabledMode;
        uint8_t opacity;
        int32_t masked, alpha, effect;
        bool grey;
    } cases[] = {
        { "normal", true, 0, 0, 200, 200, 200, 0, false },
        { "hot takes the hover opacity and effect", true, 1, 0, 200, 90, 90, 1, false },
        { "down takes the down effect", true, 2, 0, 200, 200, 200, 2, false },
        { "disabled faded is 52 whatever the opacity", false, 0, 0, 200, 52, 52, 0, false },
        { "disabled grey is three quarters", false, 0, 1, 255, 191, 191, 0, true },
        { "4.5 rounds to even", false, 0, 1, 6, 4, 4, 0, true },
        { "other modes hide the picture", false, 0, 2, 255, 0, 0, 0, false },
        { "masked hot disabled still takes the hover opacity", false, 1, 0, 200, 90, 52, 1, false },
    };
    for (const auto& c : cases) {
        rxbuttonModel b;
        b.Enabled = c.enabled;
        b.ButtonState = c.state;
        b.DisabledPictureMode = c.disabledMode;
        b.PictureOpacity = c.opacity;
        // Hover opacity and the two effects are the same in each case and differ from the normal
        // values, so the result tells which one was chosen.
        b.PictureOpacityOnOver = 90;
        b.PictureEffectOnOver = 1;
        b.PictureEffectOnDown = 2;
        // The second argument selects the path: false for masked, true for alpha.
        const PictureLook masked = PictureLookOf(b, false, false);
        const PictureLook alpha = PictureLookOf(b, true, false);
        EXPECT_EQ(masked.opacity, c.masked) << c.name;
        EXPECT_EQ(alpha.opacity, c.alpha) << c.name;
        EXPECT_EQ(masked.effect, c.effect) << c.name;
        EXPECT_EQ(masked.grey, c.grey) << c.name;
    }
}

TEST(ImageButtonEffects, MaskedPathBlendsByOpacityOver256AndCopiesAtFull)
{
    const Tables t;
    // 15 pixels a row: 45 bytes padded to 48.
    const auto pixel
        = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 16 << 16 | y * 40 << 8 | 200); };
    const auto picture = picture24(15, 3, pixel);
    PaintSurface half(20, 5, kBack);
    // The -1 stands for no silhouette colour, so the picture's own pixels are drawn.
    DrawPictureMasked(half.canvas.dc, 2, 1, 15, 3, picture, 0, -1, t.look(128));
    PaintSurface full(20, 5, kBack);
    DrawPictureMasked(full.canvas.dc, 2, 1, 15, 3, picture, 0, -1, t.look(255));
    for (int y = 0; y < 3; ++y)
        for (int x = 1; x < 15; x += 3) {
            const int32_t s = rgb(x * 16, y * 40, 200);
            EXPECT_EQ(full.at(x + 2, y + 1), s) << x << "," << y;
            // At x = 1 the red channel is (128 * 16 + 127 * 40) / 256 = 27.
            EXPECT_EQ(half.at(x + 2, y + 1),
                rgb(blend(128, x * 16, 40), blend(128, y * 40, 80), blend(128, 200, 120)))
                << x << "," << y;
        }
    // The picture covers columns 2 to 16 and rows 1 to 3; these three points lie just left of it,
    // right of it and below it.
    EXPECT_EQ(full.at(1, 1), kBack);
    EXPECT_EQ(full.at(17, 1), kBack);
    EXPECT_EQ(full.at(2, 4), kBack);
}

TEST(ImageButtonEffects, MaskedPathSkipsBlackOnlyWithTheMaskColourOn)
{
    const Tables t;
    // One black pixel and one that is merely dark, to show that the skip is for exact black and
    // not for dark colours in general.
    const auto picture = picture24(2, 1, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFF102030u; });
    PaintSurface masked(2, 1, kBack);
    DrawPictureMasked(masked.canvas.dc, 0, 0, 2, 1, picture, 0, -1, t.look(255));
    EXPECT_EQ(masked.at(0, 0), kBack);
    EXPECT_EQ(masked.at(1, 0), rgb(0x10, 0x20, 0x30));
    PaintSurface plain(2, 1, kBack);
    // The last argument turns the mask colour off, and the black pixel is drawn like the rest.
    DrawPictureMasked(plain.canvas.dc, 0, 0, 2, 1, picture, 0, -1, t.look(255, 0, false, false));
    EXPECT_EQ(plain.at(0, 0), 0);
}

TEST(ImageButtonEffects, MaskedPathSilhouetteGreyAndEffects)
{
    const Tables t;
    const auto picture = picture24(1, 1, [](int, int) { return 0xFFC86432u; }); // (200, 100, 50)
    // The order of precedence: a silhouette colour beats grey, and grey beats the effect, since
    // the grey row also asks for effect 1 and is not brightened. Grey is 0.3 * 200 + 0.59 * 100 +
    // 0.11 * 50 = 124.5, which goes to the even 124. Darkening 50 gives 42.5 and likewise 42.
    const struct {
        const char* name;
        int32_t silhouette;
        PictureLook look;
        int32_t expected;
    } cases[] = {
        { "silhouette wins over grey", rgb(1, 2, 3), t.look(255, 1, true), rgb(1, 2, 3) },
        { "grey: 60 + 59 + 5.5 rounds to even", -1, t.look(255, 1, true), rgb(124, 124, 124) },
        { "brighten", -1, t.look(255, 1), rgb(229, 114, 57) },
        { "darken", -1, t.look(255, 2), rgb(170, 85, 42) },
        { "other effects copy", -1, t.look(255, 9), rgb(200, 100, 50) },
    };
    for (const auto& c : cases) {
        PaintSurface s(1, 1, kBack);
        DrawPictureMasked(s.canvas.dc, 0, 0, 1, 1, picture, 0, c.silhouette, c.look);
        EXPECT_EQ(s.at(0, 0), c.expected) << c.name;
    }
}

TEST(ImageButtonEffects, AlphaPathScalesOpacityByEachPixelsAlpha)
{
    const Tables t;
    // Opaque, transparent and half: the first pixel is copied, the second leaves the background
    // alone, and the third is blended at its own alpha of 128.
    const uint32_t alphas[] = { 255, 0, 128 };
    const auto picture = picture32(3, 1, [&](int x, int) { return alphas[x] << 24 | 0xC86432u; });
    PaintSurface s(3, 1, kBack);
    DrawPictureAlpha(s.canvas.dc, 0, 0, 3, 1, picture, -1, t.look(255));
    EXPECT_EQ(s.at(0, 0), rgb(200, 100, 50));
    EXPECT_EQ(s.at(1, 0), kBack);
    EXPECT_EQ(s.at(2, 0), rgb(blend(128, 200, 40), blend(128, 100, 80), blend(128, 50, 120)));

    // At opacity 128 the opaque pixel blends at 128, the half one at 64.
    PaintSurface faded(3, 1, kBack);
    DrawPictureAlpha(faded.canvas.dc, 0, 0, 3, 1, picture, -1, t.look(128));
    EXPECT_EQ(faded.at(0, 0), rgb(blend(128, 200, 40), blend(128, 100, 80), blend(128, 50, 120)));
    EXPECT_EQ(faded.at(2, 0), rgb(blend(64, 200, 40), blend(64, 100, 80), blend(64, 50, 120)));

    // A full copy writes all four bytes: the silhouette leaves alpha 0.
    const auto bits = capsilo::test::readBitmap(s.canvas.bitmap, 3, 1);
    EXPECT_EQ(bits[0], 0xFFC86432u);
    PaintSurface shape(1, 1, kBack);
    DrawPictureAlpha(shape.canvas.dc, 0, 0, 1, 1, picture, rgb(9, 8, 7), t.look(255));
    // Read as 0xAARRGGBB: red 9, green 8, blue 7 and alpha 0, where the copied picture pixel above
    // kept its alpha of 255.
    EXPECT_EQ(capsilo::test::readBitmap(shape.canvas.bitmap, 1, 1)[0], 0x00090807u);
}

TEST(ImageButtonEffects, ButtonPictureTakesTheAlphaPathForThirtyTwoBits)
{
    PaintSurface s(4, 2, kBack);
    BuildPictureTables(s.button);
    // Black at alpha 255: the alpha path draws it, the masked path would skip it.
    s.button.CurrentPicture = picture32(2, 2, [](int, int) { return 0xFF000000u; });
    s.button.PictureWidth = 2;
    s.button.PictureHeight = 2;
    // The first picture goes to the left half and the second to the right half, so the two results
    // stand side by side on one surface.
    DrawButtonPicture(s.button, { 0, 0, 2, 2 }, -1);
    EXPECT_EQ(s.at(0, 0), 0);
    s.button.CurrentPicture = picture24(2, 2, [](int, int) { return 0xFF000000u; });
    DrawButtonPicture(s.button, { 2, 0, 4, 2 }, -1);
    // The same black drawn from 24 bits is taken for the mask colour and skipped, which shows that
    // the bit depth chose the path.
    EXPECT_EQ(s.at(2, 0), kBack);
    EXPECT_EQ(ScreenColorDepth(), 32);
}

TEST(ImageButtonEffects, ShadowCastsTwoSilhouettesUnderThePicture)
{
    PaintSurface s(6, 6, kBack);
    BuildPictureTables(s.button);
    // Not the surface's colour, on purpose: the shadow's shades come from the button's BackColor
    // and not from the pixels underneath.
    s.button.BackColor = static_cast<uint32_t>(rgb(200, 200, 200));
    s.button.CurrentPicture = picture32(2, 2, [](int, int) { return 0xFF0000FFu; });
    s.button.PictureWidth = 2;
    s.button.PictureHeight = 2;
    s.button.PictureRect = { 1, 1, 3, 3 };
    DrawPictureShadow(s.button);
    // Both shades start from middle grey mixed with BackColor; one is then shifted by -0.1, the
    // other by 0.05.
    const int32_t mix = MixColors(rgb(128, 128, 128), rgb(200, 200, 200));
    EXPECT_EQ(s.at(1, 1), rgb(0, 0, 255));
    // The picture fills pixels 1 and 2 both ways. The first shade shows one pixel beyond its lower
    // right corner, the second shade one pixel further out, and (4, 1) beside the top row stays
    // clear.
    EXPECT_EQ(s.at(3, 3), ShiftColor(mix, -0.1F));
    EXPECT_EQ(s.at(4, 4), ShiftColor(mix, 0.05F));
    EXPECT_EQ(s.at(4, 1), kBack);
}

TEST(ImageButtonEffects, NothingIsDrawnForAnEmptyPictureOrSize)
{
    const Tables t;
    PaintSurface s(2, 2, kBack);
    DrawPictureAlpha(s.canvas.dc, 0, 0, 2, 2, nullptr, -1, t.look(255));
    // Zero width with a white picture: a pixel drawn by mistake would stand out against the
    // background.
    DrawPictureMasked(
        s.canvas.dc, 0, 0, 0, 2, picture24(2, 2, [](int, int) { return 0xFFFFFFFFu; }), 0, -1, t.look(255));
    EXPECT_EQ(s.at(0, 0), kBack);
}

} // namespace
