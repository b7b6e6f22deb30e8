// What a paint puts on the face, read from the persistent image and from a
// grab of the magenta host.
#include "ButtonHost.h"
#include "platform/core/VbError.h"
#include "platform/forms/FormWindow.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"

#include <gtest/gtest.h>

namespace buttontest {
namespace {

using ButtonColors::rgb;
using capsilo::test::waitFor;

// Every test starts from one shown button of style 0 with a solid light grey face and no text, so
// that a pixel which differs from rgb(200, 200, 200) comes from what the test itself has set. The
// button belongs to the form; b only points to it.
class ButtonPaint : public capsilo::test::LoadedFormTest<ButtonHost> {
protected:
    void SetUp() override
    {
        // The form's list of buttons is filled while its controls are created, so the form has to
        // be loaded before element 0 is taken from it.
        LoadedFormTest::SetUp();
        form.Show();
        b = form.buttons[0];
        b->Let(&ButtonProps::ButtonStyle, 0);
        b->Let(&ButtonProps::BackColor, rgb(200, 200, 200));
        // A new button carries its own name as caption, and that text would lie over the pixels
        // the tests read.
        b->Let(&ButtonProps::Caption, std::string());
    }
    Button* b = nullptr;
};

// Pixels are read back with red in the lowest byte, while solidPicture takes its colours with red
// in the highest. A picture pixel given as 0xFF0000 is therefore expected as kRed, 0x0000FF.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;

// Sizes go in and come back in twips, 15 to the pixel: the least side of 25 pixels is 25 * 15 =
// 375. The size is read back after the Move, so the expectation is what the button made of the
// request, not the request itself.
TEST_F(ButtonPaint, AFaceIsAtLeast25PixelsAndEveryShapeButTheRectanglesIsSquare)
{
    struct Case {
        const char* shows;
        int32_t shape;
        double width, height;
        double grownWidth, grownHeight;
    };
    const Case cases[] = {
        { "300 twips grow to 375", ShapeRectangle, 300, 300, 375, 375 },
        { "an ellipse takes the larger side", ShapeEllipse, 900, 600, 900, 900 },
        { "a tall diamond too", ShapeDiamond, 600, 900, 900, 900 },
        { "a rectangle keeps its size", ShapeRectangle, 900, 600, 900, 600 },
        { "a rounded rectangle too", ShapeRoundRect, 900, 600, 900, 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        b->Let(&ButtonProps::ButtonShape, c.shape);
        // The Move comes after the shape, so each case starts from its own requested size and not
        // from the one the case before has grown to.
        b->Move(0, 0, c.width, c.height);
        EXPECT_EQ(b->Width(), c.grownWidth);
        EXPECT_EQ(b->Height(), c.grownHeight);
    }
}

// The picture is plain green and its top-left corner is pinned twice: by the recorded position and
// by the pixels. The corner pixel must be green and its diagonal neighbour must not be, so a
// picture that lies one pixel too far up and left fails as well.
TEST_F(ButtonPaint, ThePictureLiesWhereItsAlignmentPutsIt)
{
    struct Case {
        const char* shows;
        int size;
        int32_t alignment;
        int x, y;
    };
    // On a face of 100 x 40, a 32 pixel picture has 68 columns and 8 rows to spare, so centring
    // gives 34 and 4. At the left, 0.68 + 4 = 4.68 rounds to 5; at the top, 8 / 40 + 4 = 4.2 gives
    // 4, and 30 / 40 + 4 = 4.75 gives 5. At the right the picture ends on 63 + 32 = 95, five
    // pixels before the edge, and at the bottom on 25 + 10 = 35, again five before it.
    const Case cases[] = {
        { "centred", 32, AlignCenter, 34, 4 },
        { "at the top, 8 / 40 + 4", 32, AlignTop, 34, 4 },
        { "a small one at the top, 30 / 40 + 4", 10, AlignTop, 45, 5 },
        { "at the left, 68 / 100 + 4", 32, AlignLeft, 5, 4 },
        { "at the right", 32, AlignRight, 63, 4 },
        { "at the bottom", 10, AlignBottom, 45, 25 },
    };
    place(*b, 0, 0, 100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        b->Let(&ButtonProps::PictureAlignment, c.alignment);
        b->Let(&ButtonProps::Picture, solidPicture(c.size, c.size, [](int, int) { return 0x00FF00u; }));
        EXPECT_EQ(b->state().PictureGeometry[0].x, c.x);
        EXPECT_EQ(b->state().PictureGeometry[0].y, c.y);
        EXPECT_EQ(facePixel(*b, c.x, c.y), 0x00FF00u);
        EXPECT_NE(facePixel(*b, c.x - 1, c.y - 1), 0x00FF00u);
    }
    // This builds on the last row of the table: 45 and 25 are the place of the 10 pixel picture at
    // the bottom. Another last row needs other numbers here.
    b->Let(&ButtonProps::PictureAlignment, 7);
    EXPECT_EQ(b->state().PictureGeometry[0].x, 45) << "an unknown alignment keeps the last place";
    EXPECT_EQ(b->state().PictureGeometry[0].y, 25);
}

// A plain TEST, because the bag has to be filled before the form loads and the fixture would have
// loaded it already. With no earlier place to keep, the unknown alignment leaves the position at
// zero, unlike the same value set on a button that has painted before.
TEST(ButtonRestored, AnUnknownAlignmentOfARestoredButtonPutsThePictureAtTheOrigin)
{
    // No fixture starts the GUI for this test, so it does so itself before it makes a form.
    capsilo::test::startGui();
    ButtonHost host;
    host.stored.emplace();
    host.stored->WriteProperty("PictureAlignment", platform::core::Variant(7));
    host.stored->WriteProperty("Picture",
        ::ButtonProperties::pictureVariant(solidPicture(10, 10, [](int, int) { return 0x00FF00u; })));
    host.Load();
    Button& b = *host.buttons[0];
    place(b, 0, 0, 40, 40);
    EXPECT_EQ(b.state().PictureGeometry[0].x, 0);
    EXPECT_EQ(b.state().PictureGeometry[0].y, 0);
    EXPECT_EQ(facePixel(b, 2, 2), 0x00FF00u) << "inside the edges";
    host.Unload();
    capsilo::test::flushDeletes();
}

// The second entry of CaptionGeometry holds the text's size. Its height depends on the font at
// hand, so the rule is checked with the measured height, and the fixed row only where that height
// is 13: 40 - 13 - 18 = 9.
TEST_F(ButtonPaint, TheCaptionAtTheBottomStands18PixelsAboveTheEdge)
{
    place(*b, 0, 0, 100, 40);
    b->Let(&ButtonProps::CaptionAlignment, int32_t(AlignBottom));
    b->Let(&ButtonProps::Caption, std::string("Profil"));
    const auto& g = b->state().CaptionGeometry;
    EXPECT_EQ(g[0].y, 40 - g[1].y - 18);
    if (g[1].y == 13) {
        EXPECT_EQ(g[0].y, 9);
    }
}

// A picture of three columns: white, pure blue, pure red.
platform::ole::Picture threeColumns()
{
    return solidPicture(3, 1, [](int x, int) { return x == 0 ? 0xFFFFFFu : x == 1 ? 0x0000FFu : 0xFF0000u; });
}

// The grey pass copies one colour channel into all three. Taken from blue, the blue column turns
// white and the red one black; taken from red it is the other way round. White has both channels
// full and stays white in either case, which shows that the pass doesn't darken what it touches.
TEST_F(ButtonPaint, TheGreyPassTakesRedWhenAskedAndBlueWhenDisabled)
{
    struct Case {
        const char* shows;
        bool enabled;
        bool pictureGray;
        uint32_t white, blue, red;
    };
    const Case cases[] = {
        { "disabled greys from blue, whatever PictureGray says", false, false, kWhite, kWhite, 0 },
        { "PictureGray greys from red", true, true, kWhite, 0, kWhite },
        { "no grey otherwise", true, false, kWhite, kBlue, kRed },
    };
    place(*b, 0, 0, 25, 25);
    b->Let(&ButtonProps::Picture, threeColumns());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        b->Enabled(c.enabled);
        b->Let(&ButtonProps::PictureGray, c.pictureGray);
        // The position is read again in each case, after the setters have painted, so the probes
        // follow the picture.
        const auto at = b->state().PictureGeometry[0];
        EXPECT_EQ(facePixel(*b, at.x, at.y), c.white);
        EXPECT_EQ(facePixel(*b, at.x + 1, at.y), c.blue);
        EXPECT_EQ(facePixel(*b, at.x + 2, at.y), c.red);
    }
}

// For the 3 x 1 picture the pass covers four columns and two rows. The pixel at (+3, +1) is thus
// the last one it reaches, and (+4, +1) the first one outside. A pixel that equals the back colour
// is left alone, which can be seen only as long as that colour is a plain RGB value.
TEST_F(ButtonPaint, TheGreyPassReachesOnePastThePictureAndSparesOnlyAnRgbBackColor)
{
    place(*b, 0, 0, 25, 25);
    b->Let(&ButtonProps::Picture, threeColumns());
    b->Let(&ButtonProps::BackColor, rgb(200, 100, 50));
    b->Let(&ButtonProps::PictureGray, true);
    const auto at = b->state().PictureGeometry[0];
    EXPECT_EQ(facePixel(*b, at.x + 3, at.y + 1), rgb(200, 100, 50)) << "the face's own colour is spared";
    EXPECT_EQ(facePixel(*b, at.x + 4, at.y + 1), rgb(200, 100, 50)) << "beyond the pass";

    // The button face of the system colour matches no pixel.
    b->Let(&ButtonProps::BackColor, ButtonColors::ButtonFace);
    const uint32_t face = facePixel(*b, at.x + 4, at.y + 1);
    // The lowest byte is red, the channel PictureGray takes. Multiplying by 0x010101 repeats it in
    // all three bytes: 0xF0 becomes 0xF0F0F0.
    const uint32_t grey = (face & 0xFF) * 0x010101;
    EXPECT_EQ(facePixel(*b, at.x + 3, at.y + 1), grey) << "the column after the picture";
    EXPECT_EQ(facePixel(*b, at.x, at.y + 1), grey) << "the row below it";
    EXPECT_EQ(facePixel(*b, at.x + 4, at.y + 1), face);
}

TEST_F(ButtonPaint, TheTwoColumnFillsMeetOnTheHalfColumnRoundedToEven)
{
    // Fill 6 has the second colour along the middle column, fill 7 the first;
    // W/2 rounds half to even: 12 at 25 pixels, 14 at 27.
    struct Case {
        int32_t fill;
        int width;
        int half;
        uint32_t middle;
    };
    const uint32_t first = rgb(255, 0, 0), second = rgb(0, 0, 255);
    const Case cases[] = {
        { 6, 25, 12, second },
        { 6, 27, 14, second },
        { 7, 25, 12, first },
        { 7, 27, 14, first },
    };
    // BackColor is the first colour of the fill and BackColorPressed the second. Pure red and pure
    // blue make the unmixed column easy to tell from the mixed ones beside it.
    b->Let(&ButtonProps::BackColor, first);
    b->Let(&ButtonProps::BackColorPressed, second);
    for (const Case& c : cases) {
        SCOPED_TRACE("fill " + std::to_string(c.fill) + " at " + std::to_string(c.width));
        b->Let(&ButtonProps::ButtonStyleColors, c.fill);
        place(*b, 0, 0, c.width, c.width);
        // The fill varies by column only, so any row away from the edges would do; this is row 12
        // at 25 pixels and row 13 at 27.
        const int y = c.width / 2;
        EXPECT_EQ(facePixel(*b, c.half, y), c.middle);
        // Both neighbours have to differ, so the pure colour stands on exactly one column. At 27
        // pixels a half rounded down to 13 would fail here.
        EXPECT_NE(facePixel(*b, c.half - 1, y), c.middle);
        EXPECT_NE(facePixel(*b, c.half + 1, y), c.middle);
    }
}

// The probes are offsets from the arrow's origin. The upper chevron runs from (6, 5) down to (9,
// 8) and up to (12, 5), and (9, 11) and (11, 9) lie on the lower one. With the origin (2, 12) of
// the left edge, the upper tip is the face pixel (11, 20).
TEST_F(ButtonPaint, TheDropDownArrowIsTwoBlackChevronsAtItsEdge)
{
    struct Case {
        const char* shows;
        int32_t dropDown;
        int ox, oy;
    };
    const Case cases[] = {
        { "left edge", DropDownLeftEdge, 2, 12 },
        { "right edge", DropDownRightEdge, 79, 12 },
        { "another value: the top-left corner", 3, 0, 0 },
    };
    place(*b, 0, 0, 100, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        b->Let(&ButtonProps::DropDown, c.dropDown);
        for (const auto& [dx, dy] :
            { std::pair { 6, 5 }, { 9, 8 }, { 12, 5 }, { 7, 5 }, { 9, 11 }, { 11, 9 } })
            EXPECT_EQ(facePixel(*b, c.ox + dx, c.oy + dy), 0u) << dx << "," << dy;
        // These points bound the strokes: right of the upper chevron's end, inside its opening,
        // between the two chevrons, and below the lower one.
        for (const auto& [dx, dy] : { std::pair { 13, 4 }, { 8, 5 }, { 9, 9 }, { 9, 13 } })
            EXPECT_NE(facePixel(*b, c.ox + dx, c.oy + dy), 0u) << dx << "," << dy;
    }
}

// The icons start at column 4 and follow each other every 24 pixels: 4, 28, 52 and 76. A height of
// 25 is chosen because its half, 12.5, makes the row a case of rounding: 16.5 goes to 16, the even
// one.
TEST_F(ButtonPaint, TheTargetIconsStandInARowAndTheirHalfRowRoundsToEven)
{
    place(*b, 0, 0, 100, 25);
    // The same four colours as the pictures below, with red and blue swapped as the pixels are
    // read back: the first picture's 0xF00000 is 0x0000F0 here.
    const uint32_t colours[] = { 0x0000F0, 0x00F000, 0xF00000, 0x00F0F0 };
    b->Let(&ButtonProps::Picture1, solidPicture(4, 4, [&](int, int) { return 0xF00000u; }));
    b->Let(&ButtonProps::Picture2, solidPicture(4, 4, [&](int, int) { return 0x00F000u; }));
    b->Let(&ButtonProps::Picture3, solidPicture(4, 4, [&](int, int) { return 0x0000F0u; }));
    b->Let(&ButtonProps::Picture4, solidPicture(4, 4, [&](int, int) { return 0xF0F000u; }));
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n + 1);
        const int x = 4 + 24 * n;
        EXPECT_EQ(facePixel(*b, x, 16), colours[n]) << "12.5 + 4 gives row 16";
        EXPECT_NE(facePixel(*b, x, 15), colours[n]);
        EXPECT_NE(facePixel(*b, x - 1, 16), colours[n]);
    }
}

TEST_F(ButtonPaint, TheFocusOutlineIsDottedAndLeavesTheFocusGreyAsPen)
{
    b->Let(&ButtonProps::ButtonStyle, 1);
    place(*b, 0, 0, 40, 30);
    b->SetFocus();
    // The focus arrives with an event, so the test waits for it. Without it no outline is drawn
    // and the probes would mean nothing, hence the ASSERT.
    ASSERT_TRUE(waitFor([&] { return b->state().HasFocus; }));
    constexpr uint32_t grey = 0xD1D1D1;
    EXPECT_EQ(b->SurfaceControl::ForeColor(), grey);
    struct Dot {
        int x, y;
        uint32_t colour;
    };
    // On the 40 x 30 face the outline runs four pixels inside each edge, from (4, 4) to (35, 25).
    // A pixel is black where x + y is even and grey where it is odd: 35 + 25 = 60 is black, 34 +
    // 25 = 59 is grey.
    const Dot dots[] = { { 4, 4, 0 }, { 5, 4, grey }, { 6, 4, 0 }, { 4, 5, grey }, { 4, 6, 0 }, { 35, 25, 0 },
        { 34, 25, grey } };
    for (const Dot& d : dots)
        EXPECT_EQ(facePixel(*b, d.x, d.y), d.colour) << d.x << "," << d.y;
}

// This reads a grab of the window, not the button's own image, because only the window shows what
// the region cuts away. The button covers 10 to 49 in both directions, so (10, 10) is the corner
// of its bounds and (30, 30) lies near its centre.
TEST_F(ButtonPaint, ATransparentFaceAndTheRegionShowTheHostBeneath)
{
    place(*b, 10, 10, 40, 40);
    b->Let(&ButtonProps::ButtonShape, int32_t(ShapeEllipse));
    QWidget& shown = *form.window();
    capsilo::test::settle(50);
    EXPECT_EQ(capsilo::test::shownPixel(shown, 10, 10), kMagenta) << "the corner outside the ellipse";
    EXPECT_EQ(capsilo::test::shownPixel(shown, 30, 30), rgb(200, 200, 200)) << "the solid face";
    b->Let(&ButtonProps::ButtonStyleColors, int32_t(FillTransparent));
    capsilo::test::settle(50);
    EXPECT_EQ(capsilo::test::shownPixel(shown, 30, 30), kMagenta) << "the host through a transparent face";
}

} // namespace
} // namespace buttontest

namespace buttontest {
namespace {

// Two buttons that get the same set-up: the first paints as its setters ask, the second is held
// until all of them have run.
class PaintedAndHeld : public ButtonHost {
public:
    PaintedAndHeld()
        : ButtonHost(2)
    {
    }
};

using ButtonPaintHold = capsilo::test::LoadedFormTest<PaintedAndHeld>;

struct FaceCase {
    const char* shows;
    int32_t type;
    bool value;
    int32_t shape;
    std::string caption;
};
const FaceCase kFaceCases[] = {
    { "a plain push button", TypePushButton, false, ShapeRectangle, "Desktop" },
    { "a pressed toggle with pictures", TypeToggle, true, ShapeRoundRect, "Fenster" },
    { "a released ellipse toggle", TypeToggle, false, ShapeEllipse, "" },
};

// Gives the button a full set of values through its setters, with the colours last. A face painted
// from anything but the final values would therefore show in the comparison.
void setUpFace(Button& b, const FaceCase& c)
{
    b.Let(&ButtonProps::ButtonType, c.type);
    b.Let(&ButtonProps::ButtonShape, c.shape);
    b.Let(&ButtonProps::Picture,
        solidPicture(16, 16, [](int x, int) { return x < 8 ? 0x00FF00u : 0x0000FFu; }));
    b.Let(&ButtonProps::Picture1, solidPicture(8, 8, [](int, int y) { return y < 4 ? 0xFF0000u : 0u; }));
    b.Let(&ButtonProps::Value, c.value);
    b.Let(&ButtonProps::Caption, c.caption);
    // The skin's colours, as the main window sets them after the profile.
    b.letProperty("BackColor", int32_t(0x00C08040));
    b.letProperty("BorderColor", int32_t(0x00C08040));
    b.letProperty("ForeColor", int32_t(0x00102030));
}

// Compares what was recorded and every pixel of two faces. The sizes are asserted first, since the
// loop walks both images by the size of the painted one. Differing pixels are counted so that a
// wrong face gives one failure and not thousands; an ellipse placed at 90 x 60 grows to 90 x 90
// and has 8100.
void expectSameFace(const Button& held, const Button& painted)
{
    ASSERT_EQ(held.Width(), painted.Width());
    ASSERT_EQ(held.Height(), painted.Height());
    EXPECT_EQ(held.state().IsPressed, painted.state().IsPressed);
    EXPECT_EQ(held.state().PictureGeometry, painted.state().PictureGeometry);
    EXPECT_EQ(held.state().CaptionGeometry, painted.state().CaptionGeometry);
    const int w = static_cast<int>(painted.Width() / 15), h = static_cast<int>(painted.Height() / 15);
    long differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += facePixel(held, x, y) != facePixel(painted, x, y);
    EXPECT_EQ(differing, 0);
}

} // namespace

// Both buttons are reused from case to case, so each starts from the same leftovers of the case
// before.
TEST_F(ButtonPaintHold, AHeldSetUpPaintsOnceTheFaceThatPaintingAfterEverySetterLeaves)
{
    form.Show();
    for (const FaceCase& c : kFaceCases) {
        SCOPED_TRACE(c.shows);
        // Showing and placing are part of the set-up and run under the hold too. The buttons stand
        // at columns 0 and 100 and are at most 90 wide, so neither covers the other.
        const auto setUp = [&](Button& b, int x) {
            setUpFace(b, c);
            b.Visible(true);
            place(b, x, 0, 90, 60);
        };
        Button& painted = *form.buttons[0];
        Button& held = *form.buttons[1];
        setUp(painted, 0);
        {
            // The hold ends with this block, and its paint has to be done before the faces are
            // compared.
            const platform::forms::HeldPaints hold(held);
            setUp(held, 100);
        }
        expectSameFace(held, painted);
    }
}

} // namespace buttontest

namespace buttontest {
namespace {

// A button array whose element 0 is the template the others are loaded from.
class TemplateHost : public platform::forms::Form {
public:
    TemplateHost()
        : Form("TemplateHost")
    {
        BackColor(kMagenta);
    }
    // Only element 0 is made with the form; the test loads the others from it and unloads them
    // again.
    platform::forms::ControlArray<Button> Element { Controls(), "Element" };

protected:
    void createControls() override { add<Button>("Element", nullptr, 0); }
};

class ButtonLoadedElement : public capsilo::test::LoadedFormTest<TemplateHost> {
protected:
    static void SetUpTestSuite()
    {
        platform::forms::registerControlClass("VB.Button", [](const platform::forms::ControlPlace& place) {
            auto button = std::make_unique<Button>(place);
            button->placed(nullptr);
            return button;
        });
    }
};

} // namespace

// The element made by Load is compared with one that gets the model's properties again, one setter
// after the other.
TEST_F(ButtonLoadedElement, AnElementLoadsWithTheFaceThatPaintingAfterEveryCopiedPropertyLeaves)
{
    form.Show();
    for (const FaceCase& c : kFaceCases) {
        SCOPED_TRACE(c.shows);
        Button& model = form.Element(0);
        setUpFace(model, c);
        model.Let(&ButtonProps::BackColor, rgb(200, 180, 160));
        place(model, 0, 0, 90, 60);
        Button& loaded = form.Element.Load(1);
        // The copy as it went before it was held: a paint for each property.
        Button& painted = form.Element.Load(2);
        // Name, Visible and Index belong to the element itself and are not copied. A property that
        // refuses to be read or set raises an error, which resumeNext passes over so that the
        // copying goes on with the next one.
        for (const std::string& property : model.propertyNames())
            if (property != "Name" && property != "Visible" && property != "Index")
                platform::core::resumeNext(
                    [&] { painted.letProperty(property, model.getProperty(property)); });
        // The clone gives the element a font object of its own rather than the model's.
        painted.Font(model.Font()->Clone());
        expectSameFace(loaded, painted);
        // Indexes 1 and 2 have to be free again before the next case loads them.
        form.Element.Unload(2);
        form.Element.Unload(1);
    }
}

} // namespace buttontest
