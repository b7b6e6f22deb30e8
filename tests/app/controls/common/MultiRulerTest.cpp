// The ruler on a host form, read back from what the form shows.
#include "app/controls/common/MultiRuler.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/ui/NonClient.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace forms = platform::forms;

namespace {

// These two colours hold for a ruler without changed colours; the digits count as ink because they
// differ from the paper.
constexpr QRgb kRulerTick = qRgb(0, 0, 0);
constexpr QRgb kRulerPaper = qRgb(255, 255, 255);

// The ruler is 400 pixels long in either direction, and the sample starts at pixel row 400, so the
// two do not cover each other even when the ruler stands upright.
class RulerHost : public forms::Form {
public:
    RulerHost()
        : Form("RulerHost")
    {
        Move(0, 0, 500 * 15, 500 * 15);
    }
    MultiRuler* ruler = nullptr;
    // The same font and colours as the scale, for its numbers.
    forms::PictureBox* sample = nullptr;
    std::vector<std::string> changed;

protected:
    void createControls() override
    {
        ruler = &add<MultiRuler>("RulerTop");
        ruler->PropertyChangedHandler = [this](const std::string& name) { changed.push_back(name); };
        sample = &add<forms::PictureBox>("Sample");
        sample->Move(0, 400 * 15, 60 * 15, 21 * 15);
        sample->BorderStyle(0);
        sample->AutoRedraw(true);
        sample->BackColor(0xFFFFFF);
        // This is the same value a ruler takes as its ForeColor from an empty bag, as the last
        // test checks.
        sample->ForeColor(0x80000012);
    }
};

class Ruler : public capsilo::test::LoadedFormTest<RulerHost> {
protected:
    // The base class has to set up the form before it can be shown. The ruler then becomes 400 by
    // 21 pixels, the size that the pixel positions in the tests rely on, and the list is cleared
    // last so that a test sees just its own changes.
    void SetUp() override
    {
        LoadedFormTest::SetUp();
        form.Show();
        ruler().Move(0, 0, 6000, 315);
        form.changed.clear();
    }
    MultiRuler& ruler() { return *form.ruler; }
    QImage shown() { return ruler().Picture2->widget()->grab().toImage(); }
    // The text as the scale prints it, at the top left of a blank strip.
    QImage printed(const std::string& text)
    {
        // The box is reused for each text, so it is cleared and the print position set back first.
        // Refresh brings the drawing to the screen before the widget is grabbed.
        forms::PictureBox& s = *form.sample;
        s.Cls();
        s.CurrentX(0);
        s.CurrentY(0);
        s.Print(text);
        s.Refresh();
        return s.widget()->grab().toImage();
    }
    // Whether the picture shows the sample's pixels from (sx, sy) on at (x, y).
    static bool shows(const QImage& picture, int x, int y, const QImage& sample, int sx, int sy, int w, int h)
    {
        // Two blank areas would match as well, so at least one pixel of the compared area must
        // differ from the paper.
        int ink = 0;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                if (picture.pixel(x + col, y + row) != sample.pixel(sx + col, sy + row))
                    return false;
                ink += sample.pixel(sx + col, sy + row) != kRulerPaper;
            }
        return ink > 0;
    }
};

} // namespace

// One centimetre is 570 twips, 38 pixels, and its tenths are 57 twips, or 3.8 pixels, apart. The
// first short tick thus falls on pixel 4, which is full - 34, and the half tick at 285 twips on
// pixel 19.
TEST_F(Ruler, ACentimetreScaleTicksEvery57TwipsAndNumbersEachCentimetreAfterABlank)
{
    ASSERT_EQ(ruler().unitLength(), 570);
    const QImage scale = shown();
    ASSERT_EQ(scale.width(), 400);
    ASSERT_EQ(scale.height(), 21);
    for (int k = 1; k <= 10; ++k) {
        const int full = 38 * k;
        EXPECT_EQ(scale.pixel(full, 0), kRulerTick) << "full-height line at " << full;
        EXPECT_EQ(scale.pixel(full, 20), kRulerTick) << full;
        const int half = full - 19;
        EXPECT_EQ(scale.pixel(half, 20), kRulerTick) << "half-height tick at " << half;
        // Rows 9 and 12 lie on either side of the middle of the 21 rows, so together they pin the
        // half tick's upper end.
        EXPECT_EQ(scale.pixel(half, 9), kRulerPaper) << half;
        EXPECT_EQ(scale.pixel(half, 12), kRulerTick) << half;
        EXPECT_EQ(scale.pixel(full - 34, 20), kRulerTick) << "short tick at 57 twips";
        EXPECT_EQ(scale.pixel(full - 34, 17), kRulerPaper) << "an eighth of the height";
        const std::string number = " " + std::to_string(k);
        // The text starts in the column of the full line, which hides its first column, so the
        // comparison skips that column in both pictures. Nine rows are few enough to stay above
        // the half ticks.
        EXPECT_TRUE(shows(scale, full + 1, 0, printed(number), 1, 0, 16, 9)) << "\"" << number << "\"";
        // This shows that the comparison can tell a shifted number from one in its place.
        EXPECT_FALSE(shows(scale, full + 1, 0, printed(std::to_string(k)), 1, 0, 16, 9))
            << "without the blank the number would stand elsewhere";
    }
    // Ten groups end at pixel 380, and 380 + 19 = 399 is the last column of the picture.
    EXPECT_EQ(scale.pixel(399, 20), kRulerTick)
        << "the eleventh group runs on to the edge: its half tick at 5985 twips";
}

// The full line is the unit divided by 15 and the short tick a tenth of that, both rounded: 1440
// twips give 96 and 9.6, so 10, while 1000 twips give 66.67, so 67, and 6.67, so 7.
TEST_F(Ruler, UnitsSetTheDivisionAndTheVerticalScaleNumbersAtTheLeftWithoutABlank)
{
    struct Case {
        const char* name;
        int32_t mode;
        int32_t unit;
        int firstFull; // pixels
        int firstShort;
    };
    // The order of the rows matters. Mode 7 has no division of its own and keeps the 570 of the
    // centimetres before it, so moving it would change what it must expect.
    const Case cases[] = {
        { "inches", 1, 1440, 96, 10 },
        { "hundreds of pixels", 2, 1500, 100, 10 },
        { "thousands of twips", 3, 1000, 67, 7 },
        { "centimetres", 0, 570, 38, 4 },
        { "another mode keeps the division", 7, 570, 38, 4 },
    };
    for (const Case& c : cases) {
        ruler().RulerMode(c.mode);
        EXPECT_EQ(ruler().RulerMode(), c.mode) << c.name;
        EXPECT_EQ(ruler().unitLength(), c.unit) << c.name;
        const QImage scale = shown();
        EXPECT_EQ(scale.pixel(c.firstFull, 0), kRulerTick) << c.name;
        // Paper directly before the line fixes its column exactly.
        EXPECT_EQ(scale.pixel(c.firstFull - 1, 0), kRulerPaper) << c.name;
        EXPECT_EQ(scale.pixel(c.firstShort, 20), kRulerTick) << c.name;
    }
    EXPECT_EQ(form.changed, std::vector<std::string>(5, "RulerMode"));

    form.changed.clear();
    // The mode is still 7 here, so the vertical scale uses 570 twips and the same 38 pixels.
    ruler().Orientation(1);
    EXPECT_EQ(ruler().Width(), 315);
    EXPECT_EQ(ruler().Height(), 6000);
    const QImage scale = shown();
    ASSERT_EQ(scale.width(), 21);
    for (int k = 1; k <= 3; ++k) {
        const int full = 38 * k;
        EXPECT_EQ(scale.pixel(0, full), kRulerTick) << "full-width line at " << full;
        EXPECT_EQ(scale.pixel(20, full - 19), kRulerTick) << "half-width tick";
        EXPECT_EQ(scale.pixel(9, full - 19), kRulerPaper);
        EXPECT_EQ(scale.pixel(20, full - 34), kRulerTick) << "short tick";
        // The line across now hides the text's first row instead of its first column, so the
        // comparison starts one row down.
        EXPECT_TRUE(shows(scale, 0, full + 1, printed(std::to_string(k)), 0, 1, 9, 9)) << k;
    }
    // The setter does not compare with the present value: each call exchanges width and height and
    // reports a change.
    ruler().Orientation(1);
    EXPECT_EQ(ruler().Width(), 6000) << "the same orientation exchanges the sides again";
    EXPECT_EQ(ruler().Height(), 315);
    EXPECT_EQ(form.changed, (std::vector<std::string> { "Orientation", "Orientation" }));
}

// Inverting a line a second time restores it, so the ruler must know whether its old marker is
// still there. Once a redraw has wiped it, inverting the old place again would leave a stray line
// at 150 twips, pixel 10, where the last case expects paper.
TEST_F(Ruler, TheMarkerInvertsOneLineAndTakesThePreviousOneAwayWhereverItWas)
{
    struct Case {
        const char* name;
        float first;
        bool clearedBetween;
    };
    const Case cases[] = {
        { "an earlier marker goes", 150, false },
        { "a marker at 0 goes too", 0, false },
        { "a marker before the scale goes too", -15, false },
        { "a cleared scale took the marker with it", 150, true },
    };
    for (const Case& c : cases) {
        // Setting the mode, even to the same value, redraws the scale and so removes the marker of
        // the case before.
        ruler().RulerMode(0);
        ruler().MouseMoved(c.first);
        // At -15 twips the marker would be in column -1, outside the picture, so there is no pixel
        // to read.
        if (c.first >= 0) {
            EXPECT_EQ(shown().pixel(static_cast<int>(c.first / 15), 16), kRulerTick) << c.name;
        }
        if (c.clearedBetween)
            ruler().RulerMode(0);
        ruler().MouseMoved(450);
        const QImage scale = shown();
        // The scale has a short tick in column 30 too, 456 twips being 30.4 pixels. Row 16 is
        // above it, so black there can come from the marker alone.
        EXPECT_EQ(scale.pixel(30, 16), kRulerTick) << c.name;
        if (c.first >= 0) {
            EXPECT_EQ(scale.pixel(static_cast<int>(c.first / 15), 16), kRulerPaper) << c.name;
        }
        EXPECT_EQ(scale.pixel(30, 5), kRulerTick) << "across the whole height";
    }
}

// An edge takes its width from both ends and moves the scale's origin inwards. With an edge of 2,
// 396 pixels or 5940 twips remain, and the first full line is seen at 2 + 38 = 40.
TEST_F(Ruler, EdgesShrinkTheScaleInsideThemAndColoursRedraw)
{
    struct Case {
        const char* name;
        int32_t style;
        int edge;
    };
    const Case cases[] = {
        { "sunken client edge", 1, 2 },
        { "thin sunken static edge", 2, 1 },
        { "raised", 3, 2 },
        { "etched", 6, 2 },
        { "none", 0, 0 },
    };
    for (const Case& c : cases) {
        ruler().BorderStyle(c.style);
        EXPECT_EQ(platform::ui::nonClientEdge(ruler().Picture2->hWnd()), c.edge) << c.name;
        EXPECT_EQ(ruler().Picture2->ScaleWidth(), (400 - 2 * c.edge) * 15) << c.name;
        const QImage scale = shown();
        EXPECT_EQ(scale.pixel(c.edge + 38, c.edge + 5), kRulerTick) << c.name;
        EXPECT_EQ(scale.pixel(c.edge + 37, c.edge + 5), kRulerPaper) << c.name;
        if (c.edge) {
            EXPECT_NE(scale.pixel(0, 10), kRulerPaper) << c.name;
        }
    }
    // The loop ended with style 0, so the pixels below need no offset for an edge.
    ruler().BackColor(0x404040);
    ruler().ForeColor(0x9ED6EE);
    EXPECT_EQ(ruler().BackColor(), 0x404040u);
    EXPECT_EQ(ruler().ForeColor(), 0x9ED6EEu);
    const QImage scale = shown();
    // The colour number holds blue in its high byte and red in its low one, so 0x9ED6EE is red
    // 0xEE, green 0xD6 and blue 0x9E.
    EXPECT_EQ(scale.pixel(38, 5), qRgb(0xEE, 0xD6, 0x9E));
    EXPECT_EQ(scale.pixel(37, 5), qRgb(0x40, 0x40, 0x40));
    EXPECT_EQ(form.changed,
        (std::vector<std::string> { "BorderStyle", "BorderStyle", "BorderStyle", "BorderStyle", "BorderStyle",
            "BackColor", "ForeColor" }));
}

TEST_F(Ruler, PressesRaiseMouseDownAndTheSettingsSurviveTheBag)
{
    std::vector<float> down;
    ruler().MouseDown = [&](int16_t& button, int16_t& shift, float& x, float& y) {
        // The arguments are references, so their values are copied while the handler runs.
        down = { static_cast<float>(button), static_cast<float>(shift), x, y };
    };
    QWidget* scale = ruler().Picture2->widget();
    // The event reports twips: 20 and 7 pixels become 300 and 105.
    QTest::mouseClick(scale, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 7));
    EXPECT_EQ(down, (std::vector<float> { 1, 1, 300, 105 }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a left release opens no menu";

    // A new ruler and an empty bag do not agree: the new one has edge 0 and white paper, the bag's
    // defaults are edge 2 and another colour. Both must therefore be stored, or a reload would
    // change them.
    const forms::PropertyBag fresh = ruler().WriteTo();
    EXPECT_TRUE(fresh.Contains("BackColor")) << "white is not the bag's default";
    EXPECT_TRUE(fresh.Contains("BorderStyle")) << "a new ruler has no edge, and 0 is not the bag's default";
    EXPECT_FALSE(fresh.Contains("Orientation"));

    ruler().RulerMode(1);
    ruler().BorderStyle(4);
    ruler().ForeColor(0x00FF00);
    const forms::PropertyBag bag = ruler().WriteTo();
    std::vector<std::string> keys;
    for (const auto& [key, value] : bag.entries())
        keys.push_back(key);
    // The keys come in a fixed order, not in the order of the calls above, where RulerMode was set
    // first.
    EXPECT_EQ(keys, (std::vector<std::string> { "BorderStyle", "RulerMode", "BackColor", "ForeColor" }));

    // The bag is kept in a member because createControls needs it after the constructor has
    // finished.
    class Reloaded : public forms::Form {
    public:
        explicit Reloaded(forms::PropertyBag settings)
            : Form("Reloaded")
            , settings_(std::move(settings))
        {
        }
        MultiRuler* ruler = nullptr;

    protected:
        void createControls() override { ruler = &add<MultiRuler>("RulerLeft", settings_); }

    private:
        forms::PropertyBag settings_;
    };
    forms::PropertyBag vertical = bag;
    vertical.WriteProperty("Orientation", int32_t(1), int32_t(0));
    Reloaded again(vertical);
    again.Load();
    MultiRuler& r = *again.ruler;
    EXPECT_EQ(r.RulerMode(), 1);
    // The division follows the mode read from the bag, so reading does more than store the number.
    EXPECT_EQ(r.unitLength(), 1440);
    EXPECT_EQ(r.BorderStyle(), 4);
    EXPECT_EQ(platform::ui::nonClientEdge(r.Picture2->hWnd()), 1);
    EXPECT_EQ(r.ForeColor(), 0x00FF00u);
    EXPECT_EQ(r.Orientation(), 1);
    EXPECT_EQ(r.Width(), 315) << "loading a vertical ruler exchanged its sides";
    again.Unload();

    // A ruler given an empty bag takes the bag's defaults, unlike one added without a bag.
    Reloaded empty { forms::PropertyBag {} };
    empty.Load();
    EXPECT_EQ(empty.ruler->BorderStyle(), 2) << "the bag's default edge";
    EXPECT_EQ(empty.ruler->BackColor(), 0x80000018u);
    EXPECT_EQ(empty.ruler->ForeColor(), 0x80000012u);
    empty.Unload();
    capsilo::test::flushDeletes();
}
