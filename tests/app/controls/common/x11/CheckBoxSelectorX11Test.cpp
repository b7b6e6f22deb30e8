// The check box and the numeric selector under a real pointer and keyboard.
#include "app/controls/common/CkBx.h"
#include "app/controls/common/ucSelector.h"
#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/MouseCapture.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;

// Two boxes and a selector; the form notes the presses it gets itself.
class OptionsHost : public platform::forms::Form {
public:
    // The form itself is placed in twips, 15 to the pixel, so it stands at pixel (100, 100) and
    // measures 300 by 160. Its ScaleMode is pixels, so the controls are placed in pixels.
    OptionsHost()
        : Form("OptionsHost")
    {
        Caption("options");
        ScaleMode(platform::forms::vbPixels);
        StartUpPosition(platform::forms::vbStartUpManual);
        Move(100 * 15, 100 * 15, 300 * 15, 160 * 15);
    }
    CkBx* on = nullptr;
    CkBx* off = nullptr;
    ucSelector* margin = nullptr;
    int formPresses = 0;

protected:
    void createControls() override
    {
        on = &add<CkBx>("ckOn");
        on->Move(10, 10, 150, 20);
        off = &add<CkBx>("ckOff");
        off->Move(10, 40, 150, 20);
        margin = &add<ucSelector>("ucMargin");
        margin->Move(10, 80);
    }
    // Counts presses that land on the form itself. This shows whether a control let a press
    // through, and it gives clickBeside something to wait for.
    void Form_MouseDown(int16_t, int16_t, float, float) override { ++formPresses; }
};

// Input goes through the X server and arrives some time after xdotool has returned, so results are
// awaited and not read at once. To show that an input had no effect, a test sends a later one with
// a visible effect, waits for that, and then checks that the earlier one changed nothing.
class ControlsX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::core::setUserLocale(platform::core::Locale::german());
        form.Load();
        // The controls exist once Load has run, so their state and handlers are set between Load
        // and Show.
        form.off->Enabled(false);
        form.on->Click = [this] { ++clicks["ckOn"]; };
        form.off->Click = [this] { ++clicks["ckOff"]; };
        form.margin->Changed = [this](double& value) { changes.push_back(value); };
        form.Show();
        ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
        // The frame differs in size from the window once the window manager has decorated it.
        // Waiting for that and for the final place keeps screen coordinates from being worked out
        // for a window that is about to move.
        ASSERT_TRUE(waitFor([&] {
            const QWidget* w = form.window();
            return w->frameGeometry().size() != w->size() && w->frameGeometry().topLeft() == QPoint(100, 100);
        }));
        // Each test's pointer comes into the new window from outside it.
        runCommand("xdotool mousemove 900 700");
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
        // The typing test ends on an English case, so the process-wide locale is put back here.
        platform::core::setUserLocale(platform::core::Locale::german());
    }

    static void pointAt(platform::ui::Hwnd hwnd, int x, int y)
    {
        platform::gdi::POINT p { x, y };
        platform::ui::ClientToScreen(hwnd, &p);
        runCommand("xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    static void clickAt(platform::ui::Hwnd hwnd, int x, int y)
    {
        pointAt(hwnd, x, y);
        runCommand("xdotool click 1");
    }
    // A press on the form beside its controls; the input before it has
    // arrived once the form has it.
    void clickBeside()
    {
        // Taken before the click, so that the wait is for this press and not an earlier one.
        const int before = form.formPresses;
        // Pixel (250, 100) lies clear of the controls: the boxes end at x = 160, and the selector
        // starts at x = 10 and is 930 twips, or 62 pixels, wide.
        const QPoint p = form.childArea()->mapToGlobal(QPoint(250, 100));
        runCommand("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
        runCommand("xdotool click 1");
        ASSERT_TRUE(waitFor([&] { return form.formPresses > before; }));
    }
    // The middle of an arrow of the selector's bar.
    void clickArrow(QStyle::SubControl arrow)
    {
        auto* bar = static_cast<QScrollBar*>(form.margin->VScroll1->widget());
        // The style works out an arrow's rectangle from this option, which is filled from the live
        // bar, as QScrollBar's own initStyleOption is protected. Range, value and steps must match
        // the bar, or the rectangle may not be the one on screen.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        const QPoint middle
            = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).center();
        clickAt(form.margin->VScroll1->hWnd(), middle.x(), middle.y());
    }
    // Types into the selector's text in place of what it holds.
    void typeIntoSelector(const std::string& keys)
    {
        // The click is needed just to bring the focus. Ctrl+A then selects the old text, so the
        // first accepted key replaces it. The keys are put between single quotes for the command
        // and must not contain one.
        platform::forms::TextBox& text = *form.margin->tValue;
        if (!text.widget()->hasFocus()) {
            clickAt(text.hWnd(), 10, 8);
            ASSERT_TRUE(waitFor([&] { return text.widget()->hasFocus(); }));
        }
        runCommand("xdotool key ctrl+a");
        runCommand("xdotool type --delay 30 '" + keys + "'");
    }
    bool textShows(const std::string& shown)
    {
        return waitFor([&] { return form.margin->tValue->Text() == shown; });
    }
    void focus(CkBx& box)
    {
        // The first click makes the window the active one.
        if (!form.window()->isActiveWindow()) {
            // The window manager may keep the click that activates.
            const QPoint p = form.childArea()->mapToGlobal(QPoint(250, 100));
            runCommand("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
            runCommand("xdotool click 1");
            ASSERT_TRUE(waitFor([&] { return form.window()->isActiveWindow(); }));
        }
        // An ASSERT in a helper leaves that helper alone; the test goes on with the failure
        // recorded.
        box.SetFocus();
        ASSERT_TRUE(waitFor([&] { return box.widget()->hasFocus(); }));
    }

    OptionsHost form;
    // Looking up a box that was never clicked yields 0.
    std::map<std::string, int> clicks;
    std::vector<double> changes;
};

TEST_F(ControlsX11, AClickTogglesAnEnabledBoxOnceAndNeverReachesTheForm)
{
    CkBx& on = *form.on;
    clickAt(on.hWnd(), 8, 8);
    ASSERT_TRUE(waitFor([&] { return clicks["ckOn"] == 1; }));
    EXPECT_EQ(on.Value(), 1);

    // A toggle gives 0 when the value is 1 and otherwise 1, so 2 becomes 1. The total of 3 clicks
    // checked below also shows that setting Value raises no Click.
    on.Value(2);
    clickAt(on.hWnd(), 60, 8);
    ASSERT_TRUE(waitFor([&] { return clicks["ckOn"] == 2; }));
    EXPECT_EQ(on.Value(), 1) << "any value but 1 becomes 1";

    // The pointer moves 30 pixels away from the last click, which keeps that click out of the
    // double click. The pair takes the box from 1 to 0; two toggles would have brought it back to
    // 1.
    pointAt(on.hWnd(), 30, 8);
    runCommand("xdotool click --repeat 2 --delay 80 1");
    clickAt(form.off->hWnd(), 8, 8);
    // Once the form has this press, the input sent before it has been delivered, so the unchanged
    // values below mean something. It is also the one press the form is expected to count.
    clickBeside();
    EXPECT_EQ(on.Value(), 0) << "a double click toggles once";
    EXPECT_EQ(clicks["ckOn"], 3);
    EXPECT_EQ(form.off->Value(), 0) << "a disabled box ignores the click";
    EXPECT_EQ(clicks["ckOff"], 0);
    EXPECT_EQ(form.formPresses, 1) << "the form saw none of the boxes' presses";
}

TEST_F(ControlsX11, SpaceTogglesAnEnabledBoxWithoutAClickAndLeavesADisabledOne)
{
    CkBx& on = *form.on;
    CkBx& off = *form.off;
    focus(on);
    runCommand("xdotool key space");
    ASSERT_TRUE(waitFor([&] { return on.Value() == 1; }));
    runCommand("xdotool key space");
    ASSERT_TRUE(waitFor([&] { return on.Value() == 0; }));
    // If A toggled too, the Space after it would take the box back to 0 instead of to 1.
    runCommand("xdotool key a");
    runCommand("xdotool key space");
    ASSERT_TRUE(waitFor([&] { return on.Value() == 1; }));
    EXPECT_EQ(clicks["ckOn"], 0) << "hosts read Value; Space raises no Click";

    // A disabled box still takes the focus, and focus() checks that it did, so the Space really
    // goes to this box.
    focus(off);
    runCommand("xdotool key space");
    // The Space has arrived once a later click on the other box has.
    clickAt(on.hWnd(), 8, 8);
    ASSERT_TRUE(waitFor([&] { return clicks["ckOn"] == 1; }));
    EXPECT_EQ(off.Value(), 0) << "a disabled option does not change";
}

TEST_F(ControlsX11, TypingKeepsToTheLocalesSeparatorAndTheRange)
{
    struct Case {
        const char* name;
        bool english;
        const char* typed;
        const char* shown;
        double wert;
    };
    // The field is checked after each key, not just at the end. "250" passes through 2 and 25
    // before it is cut to 100, and a rejected key leaves the others standing, so "7.5" under
    // German settings becomes 75.
    const Case cases[] = {
        { "a decimal", false, "7,5", "7,5", 7.5 },
        { "the point is no key under German settings", false, "7.5", "75", 75 },
        { "above 100", false, "250", "100", 100 },
        { "a separator after two digits goes", false, "12,", "12", 12 },
        { "a letter or a minus is no key", false, "3a-", "3", 3 },
        { "a decimal under English settings", true, "7.5", "7.5", 7.5 },
        { "the comma is no key under English settings", true, "7,5", "75", 75 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The locale changes while the selector is alive, and the next key must already follow it.
        platform::core::setUserLocale(
            c.english ? platform::core::Locale::english() : platform::core::Locale::german());
        typeIntoSelector(c.typed);
        EXPECT_TRUE(textShows(c.shown)) << form.margin->tValue->Text();
        EXPECT_DOUBLE_EQ(form.margin->Wert(), c.wert);
        // Guards back() on an empty list. Typing announces values along the way, so just the last
        // one is compared.
        ASSERT_FALSE(changes.empty());
        EXPECT_DOUBLE_EQ(changes.back(), c.wert);
    }
}

TEST_F(ControlsX11, TheArrowsStepByATenthAndStopAtTheEnds)
{
    ucSelector& margin = *form.margin;
    margin.Wert(5);
    // Setting Wert announces a change itself, so the list is emptied before the arrow is clicked.
    // An arrow click then announces its step once.
    changes.clear();
    clickArrow(QStyle::SC_ScrollBarSubLine);
    ASSERT_TRUE(textShows("4,9"));
    EXPECT_DOUBLE_EQ(margin.Wert(), 4.9);
    EXPECT_EQ(changes, std::vector<double> { 4.9 });

    margin.Wert(0);
    changes.clear();
    // The click at the end of the range should leave no trace, so a click the other way follows
    // it. When 0,1 shows, both have been handled, and a single entry in changes proves that the
    // first did nothing.
    clickArrow(QStyle::SC_ScrollBarSubLine);
    clickArrow(QStyle::SC_ScrollBarAddLine);
    ASSERT_TRUE(textShows("0,1")) << "the upper arrow at 0 did nothing, the lower one stepped";
    // Vectors compare their doubles with ==, so the announced value must be exactly the double
    // nearest 0.1, with no remainder from the bar's 32767 steps.
    EXPECT_EQ(changes, std::vector<double> { 0.1 });

    margin.Wert(100);
    changes.clear();
    clickArrow(QStyle::SC_ScrollBarAddLine);
    clickArrow(QStyle::SC_ScrollBarSubLine);
    ASSERT_TRUE(textShows("99,9")) << "the lower arrow at 100 did nothing";
    EXPECT_EQ(changes, std::vector<double> { 99.9 });
}

} // namespace
