/*
 * Tests two gradient painters by reading back pixels: clsGradient, which draws a two-colour ramp
 * at an angle, and ModGDLabel, which blends four corner colours and also offers colour helpers and
 * a rectangle outline. Both draw on a GdiCanvas. clsGradient takes the size of its area from a
 * window, so its tests go through a fixture that creates one, while the ModGDLabel functions are
 * given their area directly. Canvas words hold red in the high colour byte and the painters take
 * it in the lowest, so expected values are swapped wherever a canvas is compared directly.
 */
#include "app/controls/common/ModGDLabel.h"
#include "app/controls/common/clsGradient.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/Window.h"
#include "tests/platform/gdi/GdiCanvas.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

namespace {

// The pixel as RGB (red in the lowest byte), as the painters take colours.
int32_t rgbAt(const GdiCanvas& c, int x, int y)
{
    // Red and blue change places and green stays: the word 0x996633 becomes 0x336699.
    const uint32_t w = c.word(x, y);
    return static_cast<int32_t>(((w >> 16) & 0xFF) | (w & 0xFF00) | ((w & 0xFF) << 16));
}

class GradientWindow : public ::testing::Test {
protected:
    // Only this fixture creates windows, so the GUI is started here, once for the suite.
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    // A window of the client size, drawn by the painter on a canvas of its size.
    bool draw(clsGradient& gradient, int width, int height, GdiCanvas& canvas)
    {
        // The window serves only to give Draw its size; the lines go to the canvas, which may be
        // larger than the window.
        const platform::ui::Hwnd hwnd
            = platform::ui::CreateWindowEx(0, "GradientTest", "", 0, 0, 0, width, height);
        const bool drawn = gradient.Draw(hwnd, canvas.dc);
        platform::ui::DestroyWindow(hwnd);
        return drawn;
    }
};

} // namespace

TEST(GradientProperties, AngleWrapsAndSystemColoursBelowTwentyFiveResolve)
{
    clsGradient g;
    EXPECT_EQ(g.Color1(), 0xFFFFD0);
    EXPECT_EQ(g.Color2(), 0x400000);
    EXPECT_FLOAT_EQ(g.Angle(), 315);
    // Whole turns are added or taken off until the angle lies from 0 to just below 360: -90 + 360
    // = 270 and 725 - 720 = 5.
    const std::pair<float, float> angles[] = { { -90, 270 }, { 360, 0 }, { 725, 5 }, { 359.5f, 359.5f } };
    for (auto [set, read] : angles) {
        g.Angle(set);
        EXPECT_FLOAT_EQ(g.Angle(), read) << set;
    }
    g.Color1(static_cast<int32_t>(0x80000005));
    EXPECT_EQ(g.Color1(), static_cast<int32_t>(platform::ole::GetSysColor(5)));
    // 0x19 is 25, the first index that is no longer looked up, so the value is kept with its high
    // bit.
    g.Color2(static_cast<int32_t>(0x80000019));
    EXPECT_EQ(static_cast<uint32_t>(g.Color2()), 0x80000019u) << "index 25 stays as it is";
    // A negative number also has the high bit set, but -5 names no system colour below 25 and
    // stays unchanged.
    g.Color2(-5);
    EXPECT_EQ(g.Color2(), -5);
}

TEST(GradientProperties, BlendColorsDividesByTheStepCountAndKeepsBothEnds)
{
    struct Case {
        const char* name;
        int32_t c1, c2, steps;
        std::vector<int32_t> ramp;
    };
    // Each step is the difference divided by the step count, and the last entry is then the second
    // colour itself. For red, 255 / 3 = 85 gives 0 and 85, and the end is 255 instead of 170. The
    // four-step ramp likewise jumps from 0x402010 to 0x804020.
    const Case cases[] = {
        { "three steps of red", 0, 0xFF, 3, { 0, 85, 0xFF } },
        { "zero steps give both ends", 0x123456, 0x654321, 0, { 0x123456, 0x654321 } },
        { "one step too", 0x123456, 0x654321, 1, { 0x123456, 0x654321 } },
        { "each channel on its own", 0x000000, 0x804020, 4, { 0, 0x201008, 0x402010, 0x804020 } },
    };
    clsGradient g;
    for (const Case& c : cases) {
        // Filled with six entries beforehand, so a ramp that was not cut to its new length would
        // still show a 7.
        std::vector<int32_t> ramp { 7, 7, 7, 7, 7, 7 };
        EXPECT_EQ(g.BlendColors(c.c1, c.c2, c.steps, ramp), static_cast<int32_t>(c.ramp.size())) << c.name;
        EXPECT_EQ(ramp, c.ramp) << c.name;
    }
}

TEST_F(GradientWindow, HorizontalAndVerticalGradientsDrawOneLinePerStepPastTheEdges)
{
    constexpr int W = 6;
    constexpr int H = 4;
    clsGradient g;
    g.Color1(0x0000FF);
    g.Color2(0xFF0000);
    std::vector<int32_t> ramp;

    g.Angle(0);
    GdiCanvas across(W, H);
    EXPECT_TRUE(draw(g, W, H, across));
    // Eight colours for six columns: entries 6 and 7 belong to lines past the right edge.
    g.BlendColors(g.Color1(), g.Color2(), W + 2, ramp);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            EXPECT_EQ(rgbAt(across, x, y), ramp[static_cast<size_t>(x)]) << "column " << x << " row " << y;
    EXPECT_EQ(rgbAt(across, 0, 0), 0x0000FF) << "the left column is exactly the first colour";

    g.Angle(90);
    GdiCanvas up(W, H);
    EXPECT_TRUE(draw(g, W, H, up));
    // Six colours for four rows: row 0 shows ramp[4] and row 3 shows ramp[1], so both end colours
    // fall outside.
    g.BlendColors(g.Color1(), g.Color2(), H + 2, ramp);
    for (int y = 0; y < H; ++y)
        EXPECT_EQ(rgbAt(up, 2, y), ramp[static_cast<size_t>(H - y)]) << "row " << y << " counts from below";
}

TEST_F(GradientWindow, TheDefaultRunsFromTopLeftToBottomRightAndThinAreasDrawNothing)
{
    clsGradient g;
    GdiCanvas diagonal(40, 40);
    EXPECT_TRUE(draw(g, 40, 40, diagonal));
    const auto near = [](int32_t a, int32_t b) {
        // The corner pixels need not hit the end colours exactly, so each channel may differ by up
        // to 15.
        return std::abs(ModGDLabel::RedOf(a) - ModGDLabel::RedOf(b)) < 16
            && std::abs(ModGDLabel::GreenOf(a) - ModGDLabel::GreenOf(b)) < 16
            && std::abs(ModGDLabel::BlueOf(a) - ModGDLabel::BlueOf(b)) < 16;
    };
    EXPECT_TRUE(near(rgbAt(diagonal, 0, 0), 0xFFFFD0)) << std::hex << rgbAt(diagonal, 0, 0);
    EXPECT_TRUE(near(rgbAt(diagonal, 39, 39), 0x400000)) << std::hex << rgbAt(diagonal, 39, 39);

    // A width or height of one pixel makes Draw return false before it paints; the filled canvas
    // must come back unchanged.
    const std::pair<int, int> thin[] = { { 1, 30 }, { 30, 1 } };
    for (auto [w, h] : thin) {
        GdiCanvas canvas(30, 30);
        canvas.fill(0x123456);
        EXPECT_FALSE(draw(g, w, h, canvas)) << w << " x " << h;
        EXPECT_EQ(canvas.picture(0x123456), GdiCanvas(30, 30).picture(0)) << "nothing drawn";
    }
}

TEST(FourCornerGradient, CornersBlendRowByRowAndEmptyAreasStayUntouched)
{
    GdiCanvas flat(5, 3);
    // The area is given as left, top, width and height, so 1, 1, 3, 2 covers columns 1 to 3 of
    // rows 1 and 2.
    ModGDLabel::FillFourCornerGradient(flat.dc, 1, 1, 3, 2, 0x336699, 0x336699, 0x336699, 0x336699);
    EXPECT_EQ(flat.picture(0x996633), ".....|.###.|.###.");

    GdiCanvas blend(2, 2);
    // The corners come as top-left, top-right, bottom-left, bottom-right. At row 1 the left side
    // is halfway to blue, 0x800000, and the right side halfway to white, 0x8080FF. Pixel (1, 1)
    // lies halfway between those two: 0x804080.
    ModGDLabel::FillFourCornerGradient(blend.dc, 0, 0, 2, 2, 0x000000, 0x0000FF, 0xFF0000, 0xFFFFFF);
    EXPECT_EQ(rgbAt(blend, 0, 0), 0x000000);
    EXPECT_EQ(rgbAt(blend, 1, 0), 0x000080) << "127.5 goes to the even 128";
    EXPECT_EQ(rgbAt(blend, 0, 1), 0x800000);
    EXPECT_EQ(rgbAt(blend, 1, 1), 0x804080) << "one step short of the bottom-right corner";

    for (auto [w, h] : { std::pair { 0, 3 }, std::pair { 3, 0 }, std::pair { -1, 3 } }) {
        GdiCanvas untouched(4, 4);
        untouched.fill(0x123456);
        ModGDLabel::FillFourCornerGradient(untouched.dc, 0, 0, w, h, 0, 0, 0, 0);
        EXPECT_EQ(untouched.picture(0x123456), "####|####|####|####") << w << " x " << h;
    }
}

TEST(FourCornerGradient, RampsDividesAndTranslations)
{
    std::vector<ModGDLabel::PixelTriple> ramp;
    // Zero steps still give one entry, the start colour. The braces list blue first and red last.
    ModGDLabel::InterpolateColours(ramp, 0, { 1, 2, 3 }, { 200, 200, 200 });
    ASSERT_EQ(ramp.size(), 1u);
    EXPECT_EQ(ramp[0].Blue, 1);
    EXPECT_EQ(ramp[0].Red, 3);
    // Unlike BlendColors, four steps make five entries here. Blue moves by 10 / 4 = 2.5 a step,
    // and halves are rounded to the even number.
    ModGDLabel::InterpolateColours(ramp, 4, { 0, 0, 0 }, { 10, 0, 255 });
    ASSERT_EQ(ramp.size(), 5u);
    EXPECT_EQ(ramp[1].Blue, 2) << "2.5 goes to 2";
    EXPECT_EQ(ramp[3].Blue, 8) << "7.5 goes to 8";
    EXPECT_EQ(ramp[4].Red, 255);

    struct Divide {
        double a, b;
        float result;
    };
    // A zero on either side gives 0 instead of a division by zero.
    for (const Divide& d :
        { Divide { 5, 0, 0 }, Divide { 0, 5, 0 }, Divide { 0, 0, 0 }, Divide { 1, 3, 1.0f / 3 } })
        EXPECT_EQ(ModGDLabel::SafeDivide(d.a, d.b), d.result) << d.a << " / " << d.b;

    EXPECT_EQ(ModGDLabel::TranslateOleColor(0x80000005), static_cast<int32_t>(platform::ole::GetSysColor(5)));
    EXPECT_EQ(ModGDLabel::TranslateOleColor(0x123456), 0x123456);
    // A high byte of 5 is not a valid OLE colour, and -1 reports the failure.
    EXPECT_EQ(ModGDLabel::TranslateOleColor(0x05000000), -1);
    EXPECT_EQ(ModGDLabel::BlueOf(0x123456), 0x12);
    EXPECT_EQ(ModGDLabel::GreenOf(0x123456), 0x34);
    EXPECT_EQ(ModGDLabel::RedOf(0x123456), 0x56);
}

TEST(FourCornerGradient, RectOutlineLeavesTheInsideAndTheDeviceContextAsTheyWere)
{
    GdiCanvas canvas(6, 5);
    canvas.fill(0x123456);
    // Object count and selected pen are noted first: the outline may use a pen of its own, but
    // must put the old one back and delete what it created.
    const std::size_t objects = GdiObjectCount();
    const HGDIOBJ pen = GetCurrentObject(canvas.dc, OBJ_PEN);
    // Right and bottom are exclusive, so { 1, 1, 5, 4 } outlines columns 1 to 4 and rows 1 to 3.
    // The colour is system index 16, which must be resolved before drawing.
    ModGDLabel::DrawRectOutline(canvas.dc, { 1, 1, 5, 4 }, 0x80000010);
    EXPECT_EQ(canvas.picture(0x808080), "......|.####.|.#..#.|.####.|......");
    EXPECT_EQ(canvas.picture(0x123456), "######|#....#|#.##.#|#....#|######");
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(GetCurrentObject(canvas.dc, OBJ_PEN), pen);
}
