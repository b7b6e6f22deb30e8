// The slider's value, its thumb and rail geometry, its events in order, and
// its settings in the host's property bag, driven through its own mouse
// notifications.
#include "app/controls/common/slider/ucSlider.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::forms::Control;

namespace {

class Host : public platform::forms::Form {
public:
    Host()
        : Form("SliderHost")
    {
    }
    ucSlider* slider = nullptr;

    ucSlider& copy(const std::string& name, const platform::forms::PropertyBag& bag)
    {
        return add<ucSlider>(name, bag);
    }

protected:
    void createControls() override { slider = &add<ucSlider>("Slider1"); }
};

platform::ole::Picture picture(int w, int h)
{
    platform::ole::PICTDESC desc;
    desc.hbitmap = capsilo::test::makeBitmap(w, h, [](int, int) { return 0xFF808080u; });
    return platform::ole::OleCreatePictureIndirect(desc, true);
}

class Slider : public capsilo::test::LoadedFormTest<Host> {
protected:
    void SetUp() override
    {
        // The base goes first: form.slider is null until the form has created its controls.
        LoadedFormTest::SetUp();
        ucSlider& s = *form.slider;
        s.Click = [this] { log.push_back("Click"); };
        // Reads the value back inside the handler, so the log shows that the slider already holds
        // the new value when Change is raised.
        s.Change = [this] { log.push_back("Change " + std::to_string(form.slider->Value())); };
        s.ArrivedFirst = [this] { log.push_back("ArrivedFirst"); };
        s.ArrivedLast = [this] { log.push_back("ArrivedLast"); };
        s.MouseDown = [this](int16_t&) { log.push_back("MouseDown"); };
        s.MouseUp = [this](int16_t&) { log.push_back("MouseUp"); };
    }
    // A horizontal slider 100 pixels wide with a thumb 20 x 10.
    ucSlider& horizontal()
    {
        // Move takes twips, 15 to a pixel here. With the default range 0 to 10 the thumb can
        // travel 100 - 20 = 80 pixels, so one step of the value is 8 pixels.
        ucSlider& s = *form.slider;
        s.Orientation(0);
        s.SliderImage(picture(20, 10));
        s.Move(0, 0, 100 * 15.0, 10 * 15.0);
        log.clear();
        return s;
    }
    void mouse(Control::MouseAction action, int x, int y, int16_t button = 1)
    {
        form.slider->widgetMouse(action, button, 0, x, y);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// Gives the number of the VbError the step raises, or 0 if it raises none. An exception of another
// type passes through and fails the test.
int raisedBy(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::core::VbError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(Slider, ValueRaisesChangeAndTheEndsOnlyWhenItMoves)
{
    ucSlider& s = horizontal();
    s.Value(10);
    s.Value(10);
    s.Value(11);
    s.Value(-1);
    EXPECT_EQ(log, (Log { "Change 10", "ArrivedLast" })) << "the same value or one outside raises nothing";
    EXPECT_EQ(s.thumb().left, 80);

    log.clear();
    // A new minimum takes the value with it: 10 lies inside 3 to 10, yet the value becomes 3. Min
    // and Max must also differ, so setting either to the other's number raises 380 and leaves both
    // as they were.
    s.Min(3);
    EXPECT_EQ(log, (Log { "Change 3", "ArrivedFirst" }));
    EXPECT_EQ(raisedBy([&] { s.Min(10); }), 380);
    EXPECT_EQ(raisedBy([&] { s.Max(3); }), 380);
    EXPECT_EQ(s.Min(), 3);
    EXPECT_EQ(s.Max(), 10);
}

TEST_F(Slider, LoweringMaxBelowValueMovesTheValueDown)
{
    ucSlider& s = horizontal();
    s.Value(8);
    log.clear();
    // 8 lies above the new maximum and becomes 5. The range is then 0 to 5, which puts 5 at the
    // far end of the 80 pixels of travel.
    s.Max(5);
    EXPECT_EQ(s.Value(), 5);
    EXPECT_EQ(log, (Log { "Change 5", "ArrivedLast" }));
    EXPECT_EQ(s.thumb().left, 80) << "the thumb stands at the end";
    log.clear();
    s.Max(20);
    EXPECT_EQ(s.Value(), 5) << "raising it leaves the value";
    EXPECT_TRUE(log.empty());
}

TEST_F(Slider, AVerticalSliderHasMinAtTheBottom)
{
    ucSlider& s = *form.slider;
    // Orientation keeps its default, which is vertical. The travel is again 100 - 20 = 80, counted
    // from the bottom: 0 gives top 80, 5 gives 40 and 10 gives 0.
    s.SliderImage(picture(10, 20));
    s.Move(0, 0, 10 * 15.0, 100 * 15.0);
    EXPECT_EQ(s.pixelWidth(), 10) << "the width follows the thumb";
    EXPECT_EQ(s.thumb().top, 80);
    s.Value(10);
    EXPECT_EQ(s.thumb().top, 0);
    s.Value(5);
    EXPECT_EQ(s.thumb().top, 40);
}

TEST_F(Slider, DraggingSnapsTheThumbToTheRoundedValue)
{
    ucSlider& s = horizontal();
    // The press lands 5 pixels inside the thumb, and that distance is kept while dragging: x = 43
    // means a left edge of 38, and 38 / 80 * 10 = 4.75.
    mouse(Control::MouseAction::Down, 5, 5);
    struct Step {
        const char* what;
        int x;
        int value;
        double left;
    };
    const Step steps[] = {
        { "38 of 80 is 4.75, so 5 and left 40", 43, 5, 40 },
        { "halfway 2.5 goes to the even 2", 25, 2, 16 },
        { "halfway 3.5 goes to the even 4", 33, 4, 32 },
        { "past the end stops at the end", 300, 10, 80 },
        { "before the start stops at 0", -50, 0, 0 },
    };
    for (const Step& step : steps) {
        mouse(Control::MouseAction::Move, step.x, 5);
        EXPECT_EQ(s.Value(), step.value) << step.what;
        EXPECT_EQ(s.thumb().left, step.left) << step.what;
    }
    log.clear();
    mouse(Control::MouseAction::Up, -50, 5);
    EXPECT_EQ(log, (Log { "MouseUp" })) << "no Click outside the control";
    EXPECT_FALSE(s.dragging());
}

TEST_F(Slider, APressOnTheRailCentresTheThumbUnderThePointer)
{
    ucSlider& s = horizontal();
    // The thumb covers 0 to 20, so 70 hits the rail. Half the thumb is taken off, 70 - 10 = 60,
    // and the rounded value 8 then puts the edge at 8 * 8 = 64.
    mouse(Control::MouseAction::Down, 70, 5);
    EXPECT_EQ(log, (Log { "Change 8", "MouseDown" })) << "60 of 80 is 7.5, to the even 8";
    EXPECT_EQ(s.thumb().left, 64);
    mouse(Control::MouseAction::Up, 70, 5);
    EXPECT_EQ(log, (Log { "Change 8", "MouseDown", "Click", "MouseUp" }));

    log.clear();
    s.Enabled(false);
    mouse(Control::MouseAction::Down, 10, 5);
    mouse(Control::MouseAction::Up, 10, 5);
    EXPECT_EQ(log, (Log { "Click" })) << "a disabled slider only clicks";
}

TEST_F(Slider, APictureRailSizesTheControl)
{
    ucSlider& s = *form.slider;
    s.Orientation(0);
    s.SliderImage(picture(12, 20));
    s.RailImage(picture(200, 10));
    s.RailStyle(99);
    // The height is the thumb's 20, as the rail has only 10. The last thumb position is the width
    // less the thumb, 204 - 12 = 192.
    EXPECT_EQ(s.pixelWidth(), 204);
    EXPECT_EQ(s.pixelHeight(), 20);
    EXPECT_EQ(s.thumb().top, 0);
    s.Value(10);
    EXPECT_EQ(s.thumb().left, 192);
}

TEST_F(Slider, AThumbAsLongAsTheControlKeepsItsValue)
{
    ucSlider& s = horizontal();
    s.Value(6);
    // Control and thumb are now both 20 pixels long, so the travel is 0 and no pointer position
    // can be scaled to a value. The drag has to leave the 6 alone.
    s.Move(0, 0, 20 * 15.0, 10 * 15.0);
    mouse(Control::MouseAction::Down, 5, 5);
    mouse(Control::MouseAction::Move, 15, 5);
    EXPECT_EQ(s.Value(), 6);
    mouse(Control::MouseAction::Up, 5, 5);
}

TEST_F(Slider, TheBagKeepsTheSettingsAndTakesThemWithoutChecks)
{
    ucSlider& s = horizontal();
    // The order matters: Min has to stay below Max, which starts at 10, and setting Min moves the
    // value to 20, so Value comes last.
    s.Max(50);
    s.Min(20);
    s.Value(30);
    s.RailStyle(2);
    const platform::forms::PropertyBag bag = s.WriteTo();
    EXPECT_FALSE(bag.Contains("ShowValueTip")) << "defaults are left out";
    EXPECT_FALSE(bag.Contains("Enabled"));

    ucSlider& copy = form.copy("Slider2", bag);
    EXPECT_EQ(copy.Min(), 20);
    EXPECT_EQ(copy.Max(), 50);
    EXPECT_EQ(copy.Value(), 30);
    EXPECT_EQ(copy.Orientation(), 0);
    EXPECT_EQ(copy.RailStyle(), 2);
    log.clear();
    copy.Change = [this] { log.push_back("copy Change"); };
    copy.Value(30);
    EXPECT_TRUE(log.empty()) << "the stored value is the last one reported";
}
