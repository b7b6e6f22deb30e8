// The image button's faces on the offscreen platform: pixels of the real
// control per style, state and scheme, away from any caption, and the
// corners its window region cuts on a magenta host.
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::forms;

namespace {

constexpr int32_t rgb(int32_t r, int32_t g, int32_t b)
{
    return r + g * 256 + b * 65536;
}
constexpr int32_t kMagenta = rgb(255, 0, 255);

// The magenta back colour shows wherever the button's region leaves the form uncovered, which is
// how the region test finds cut pixels. Pixels as scale mode keep the form's units the same as the
// probes'.
class StylesHost : public Form {
public:
    StylesHost()
        : Form("ImageButtonStylesHost")
    {
        ScaleMode(vbPixels);
        BackColor(static_cast<uint32_t>(kMagenta));
    }
    rxbutton* button = nullptr;

protected:
    void createControls() override { button = &add<rxbutton>("Probe"); }
};

using ImageButtonStyles = capsilo::test::LoadedFormTest<StylesHost>;

// Disabled is no button state of its own: show() turns it into Enabled(false) with the normal
// state.
enum Look { Normal, Hot, Down, Disabled };

struct Probe {
    int x, y;
    int32_t colour;
};

// One look of one button with the pixels expected in it; name only labels a failure.
struct FaceCase {
    const char* name;
    int32_t style;
    int32_t scheme;
    // -1: the scheme's own back colour.
    int32_t back;
    Look look;
    int height;
    std::vector<Probe> probes;
};

// The button of the case, 40 pixels wide, without caption, in its look.
void show(rxbutton& b, const FaceCase& c)
{
    b.Caption("");
    b.setPixelGeometry(0, 0, 40, c.height);
    // The order matters. Letting a style can choose a scheme, so the case's scheme follows it, and
    // applying a scheme can write the back colour, so the case's own back colour comes after both.
    b.Let(&rxbuttonModel::ButtonStyle, c.style);
    b.Let(&rxbuttonModel::ColorScheme, c.scheme);
    if (c.back >= 0)
        b.BackColor(static_cast<uint32_t>(c.back));
    b.Enabled(c.look != Disabled);
    b.showLook(c.look == Hot ? StateHot : c.look == Down ? StateDown : StateNormal, false, false, false);
}

TEST_F(ImageButtonStyles, FacesShowThePartsNumbers)
{
    const int32_t blueCorner = rgb(77, 137, 193);
    const int32_t oliveCorner = rgb(132, 175, 83);
    // The heights are chosen for their rounding: 24 / 2.7 gives an upper band of 9 rows and leaves
    // 15, 21 / 2.7 gives 8 and leaves 13, and 34 / 1.7 starts the solid part at row 20. Probes at
    // columns 1 and 38 or rows 1 and 22 lie one pixel inside a 40 x 24 button.
    const std::vector<FaceCase> cases {
        { "rounded blue normal", 2, SchemeBlue, -1, Normal, 24,
            { { 1, 1, blueCorner }, { 38, 22, blueCorner } } },
        { "rounded blue hot", 2, SchemeBlue, -1, Hot, 24,
            { { 1, 22, blueCorner }, { 20, 1, rgb(255, 240, 207) } } },
        { "rounded olive down", 2, SchemeOlive, -1, Down, 24,
            { { 38, 1, oliveCorner }, { 20, 0, rgb(55, 98, 6) } } },
        { "rounded olive normal", 2, SchemeOlive, -1, Normal, 24, { { 1, 1, oliveCorner } } },
        { "rounded silver hot", 2, SchemeSilver, -1, Hot, 24, { { 1, 1, blueCorner } } },
        { "rounded custom down", 2, SchemeCustom, rgb(200, 200, 200), Down, 24, { { 38, 22, blueCorner } } },
        { "rounded disabled mixes the button face", 2, SchemeCustom, rgb(200, 200, 200), Disabled, 24,
            { { 20, 12, rgb(219, 217, 213) }, { 5, 0, rgb(174, 174, 174) }, { 1, 1, rgb(174, 174, 174) } } },
        { "two bands of 9 and 15 rows", 8, SchemeBlue, -1, Hot, 24,
            { { 20, 8, rgb(255, 234, 172) }, { 20, 9, rgb(255, 215, 103) } } },
        { "two bands of 8 and 13 rows", 8, SchemeBlue, -1, Hot, 21,
            { { 20, 7, rgb(255, 234, 172) }, { 20, 8, rgb(255, 215, 103) } } },
        { "soft flat hot halves at round(10.5)", 6, SchemeBlue, -1, Hot, 21,
            { { 20, 10, rgb(244, 244, 238) }, { 20, 16, rgb(242, 242, 236) },
                { 20, 20, rgb(206, 206, 195) } } },
        { "blue highlight solid from row 20", 7, SchemeBlue, -1, Hot, 34,
            { { 20, 19, rgb(222, 242, 251) }, { 20, 20, rgb(208, 236, 248) },
                { 20, 33, rgb(97, 158, 202) } } },
        { "flat custom normal has no border", 4, SchemeCustom, rgb(200, 200, 200), Normal, 24,
            { { 0, 0, rgb(200, 200, 200) }, { 20, 12, rgb(200, 200, 200) } } },
        { "flat custom hot", 4, SchemeCustom, rgb(200, 200, 200), Hot, 24,
            { { 20, 12, rgb(208, 208, 208) }, { 0, 0, rgb(169, 169, 169) } } },
        { "flat custom down", 4, SchemeCustom, rgb(200, 200, 200), Down, 24,
            { { 20, 12, rgb(180, 180, 180) }, { 39, 23, rgb(169, 169, 169) } } },
    };
    // One control serves all the cases in turn, so show() has to set every property that a case
    // depends on; otherwise the look before would leak into the next.
    rxbutton& b = *form.button;
    for (const FaceCase& c : cases) {
        show(b, c);
        for (const Probe& p : c.probes)
            EXPECT_EQ(b.Point(p.x, p.y), p.colour) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(ImageButtonStyles, ThemedStyleTurnsIntoRoundedBlueForGood)
{
    rxbutton& b = *form.button;
    b.Let(&rxbuttonModel::ButtonStyle, int32_t(StyleOrangeHighlight));
    // Olive is let after the style, so that the blue found at the end can only come from the
    // fallback.
    b.Let(&rxbuttonModel::ColorScheme, int32_t(SchemeOlive));
    // The let keeps the olive scheme for style 13; its redraw falls back.
    b.Let(&rxbuttonModel::ButtonStyle, int32_t(StyleThemed));
    // The model itself has changed, not just the picture: the themed style is no longer stored
    // anywhere a later redraw could read it.
    EXPECT_EQ(b.model().ButtonStyle, StyleRoundedGradient);
    EXPECT_EQ(b.model().ColorScheme, SchemeBlue);
    EXPECT_EQ(b.Point(1, 1), rgb(77, 137, 193));
}

TEST_F(ImageButtonStyles, RoundedRegionsCutAllFourCornersAlike)
{
    rxbutton& b = *form.button;
    // The form must be shown before its window is grabbed, since the test looks at the button
    // together with the host behind it.
    form.Show();
    constexpr int kLeft = 10, kTop = 10, kW = 40, kH = 24;
    for (const int32_t style : { 2, 3, 7, 9, 6, 10 }) {
        b.Caption("");
        b.Let(&rxbuttonModel::ButtonStyle, style);
        b.setPixelGeometry(kLeft, kTop, kW, kH);
        b.showLook(StateNormal, false, false, false);
        const QImage shown = form.window()->grab().toImage();
        // Takes button coordinates and adds the button's place on the form. A pixel counts as cut
        // when the host's magenta shows there, so no face may use that exact colour near its
        // corners.
        const auto cut = [&](int x, int y) {
            const QRgb p = shown.pixel(kLeft + x, kTop + y);
            return qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255;
        };
        int cuts = 0;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                const bool topLeft = cut(dx, dy);
                cuts += topLeft;
                // The other corners are read mirrored: for dx = 2 the right-hand column is 40 - 1
                // - 2 = 37. Each must agree with the top left pixel by pixel, whether that one is
                // cut or not.
                EXPECT_EQ(cut(kW - 1 - dx, dy), topLeft) << style << " top right " << dx << "," << dy;
                EXPECT_EQ(cut(dx, kH - 1 - dy), topLeft) << style << " bottom left " << dx << "," << dy;
                EXPECT_EQ(cut(kW - 1 - dx, kH - 1 - dy), topLeft)
                    << style << " bottom right " << dx << "," << dy;
            }
        // A 3 x 3 corner holds the corner pixel in this layer's regions
        // (the pixels RoundRect fills); a 4 x 4 one cuts it.
        EXPECT_EQ(cuts > 0, style == 6 || style == 10) << style;
        // Without a visible button all four corners would be magenta and agree; the centre and the
        // top edge rule that out.
        EXPECT_FALSE(cut(kW / 2, kH / 2)) << style;
        EXPECT_FALSE(cut(kW / 2, 0)) << style << ": the edge is inside the region";
    }
}

} // namespace
