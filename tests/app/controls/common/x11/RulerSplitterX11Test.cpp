// The ruler's unit menu and the splitter's drag under a real pointer.
#include "app/controls/common/MVSplitter.h"
#include "app/controls/common/MultiRuler.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace forms = platform::forms;
using capsilo::test::runCommand;
using capsilo::test::waitFor;

namespace {

// Holds a ruler above two splitters with two panes each. Positions and sizes are in twips, 15 to
// the pixel.
class DragHost : public forms::Form {
public:
    DragHost()
        : Form("DragHost")
    {
        Caption("ruler and splitter");
        StartUpPosition(forms::vbStartUpManual);
        Move(100 * 15, 100 * 15, 600 * 15, 400 * 15);
    }
    MultiRuler* ruler = nullptr;
    MVSplitter* narrow = nullptr;
    MVSplitter* wide = nullptr;
    std::vector<std::string> changed;

protected:
    void createControls() override
    {
        ruler = &add<MultiRuler>("RulerTop");
        ruler->Move(0, 0, 6000, 315);
        narrow = &add<MVSplitter>("Narrow");
        // Passing the splitter as the parent makes the box one of its panes; the order of adding
        // is the order in ContainedControls.
        add<forms::PictureBox>("NarrowA", narrow);
        add<forms::PictureBox>("NarrowB", narrow);
        // A whole pixel short of 1000 twips is not to be had: 67 pixels.
        narrow->Move(0, 40 * 15, 1000, 100 * 15);
        wide = &add<MVSplitter>("Wide");
        add<forms::PictureBox>("A", wide);
        add<forms::PictureBox>("B", wide);
        wide->Move(0, 160 * 15, 6000, 100 * 15);
        // Just the wide splitter reports its property changes, and the repeated-step test counts
        // them.
        wide->PropertyChangedHandler = [this](const std::string& name) { changed.push_back(name); };
    }
};

class RulerSplitterX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
        // Waits for the window manager's frame and the final position, because pointer targets are
        // worked out in screen coordinates.
        ASSERT_TRUE(waitFor([&] {
            const QWidget* w = form.window();
            return w->frameGeometry().size() != w->size() && w->frameGeometry().topLeft() == QPoint(100, 100);
        }));
    }
    void TearDown() override
    {
        // A test that fails in the middle of a drag leaves the button down, and the X server would
        // carry that into the next test. Releasing it again after a normal end does no harm.
        runCommand("xdotool mouseup 1");
        form.Unload();
        capsilo::test::flushDeletes();
    }
    // The pointer to the control's point (x, y), in its pixels.
    static void pointAt(const forms::Control& c, int x, int y)
    {
        const QPoint p = c.widget()->mapToGlobal(QPoint(x, y));
        runCommand("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
    }
    DragHost form;
};

} // namespace

TEST_F(RulerSplitterX11, ARightClickOpensTheUnitMenuWithTheCurrentUnitChecked)
{
    struct Case {
        int32_t current;
        const char* chosen;
        int32_t expected;
    };
    // The mode number is also the index of the unit's menu item, which the last check of the loop
    // relies on.
    const Case cases[] = { { 2, "Twip", 3 }, { 0, "Inch", 1 } };
    for (const Case& c : cases) {
        form.ruler->RulerMode(c.current);
        std::vector<std::string> checked;
        bool chosen = false;
        // The popup runs its own loop: choose inside it once it shows.
        QTimer watch;
        // Runs every 10 ms inside the popup's own event loop. It waits until the popup is exposed,
        // since a click sent earlier could miss it, and chosen makes it act once. The check marks
        // are read before the click, because choosing closes the menu.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (chosen || !popup || !popup->windowHandle() || !popup->windowHandle()->isExposed())
                return;
            chosen = true;
            for (QAction* a : popup->actions())
                if (a->isChecked())
                    checked.push_back(a->text().toStdString());
            const auto items = popup->actions();
            const auto item = std::find_if(
                items.begin(), items.end(), [&](QAction* a) { return a->text() == QString(c.chosen); });
            ASSERT_NE(item, items.end());
            const QPoint p = popup->mapToGlobal(popup->actionGeometry(*item).center());
            runCommand(
                "xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " click 1");
        });
        // The timer must be running before the right click: once the popup has opened, its loop
        // holds up the code below until an item is chosen.
        watch.start(10);
        pointAt(*form.ruler->Picture2, 100, 10);
        runCommand("xdotool click 3");
        EXPECT_TRUE(waitFor([&] { return form.ruler->RulerMode() == c.expected; })) << c.chosen;
        watch.stop();
        // Comparing the whole list shows that the current unit is checked and no other item is.
        EXPECT_EQ(checked, std::vector<std::string> { form.ruler->mnuMenu.items()[c.current]->Caption() });
    }
}

TEST_F(RulerSplitterX11, TheDragSnapsTo15TwipsAndStops120TwipsFromEitherSide)
{
    MVSplitter& s = *form.narrow;
    ASSERT_EQ(s.ScaleWidth(), 1005) << "1000 twips on whole pixels";
    s.Orientation(1);
    // 502 is no multiple of 15, so the centred position is not snapped; the drag positions below
    // are.
    ASSERT_EQ(s.SplitterPos(), 502) << "the middle, 502.5, to even";
    forms::PictureBox& bar = *s.picSplitter;
    // The bar is 75 twips or 5 pixels wide, so pixel 2 is its middle.
    pointAt(bar, 2, 50);
    runCommand("xdotool mousedown 1");
    struct Step {
        const char* name;
        int pointer; // pixels of the splitter
        int32_t expected;
    };
    // The bar centres on the pointer and then snaps down to a multiple of 15. Pointer 30 is 450
    // twips; less half the bar that is 412.5, rounded to 412, and 27 whole pixels make 405.
    // Pointers 120 and -50 lie outside the 67-pixel splitter, so the bar must keep following the
    // mouse while the button is down.
    const Step steps[] = {
        { "450 - 37.5 to even 412, snapped", 30, 405 },
        { "600 - 37.5 to 562, snapped", 40, 555 },
        { "far right: 1005 - 75 - 120", 120, 810 },
        { "far left", -50, 120 },
        { "back: 240 - 37.5 to even 202, snapped", 16, 195 },
    };
    for (const Step& step : steps) {
        const QPoint p = s.widget()->mapToGlobal(QPoint(step.pointer, 50));
        runCommand("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
        EXPECT_TRUE(waitFor([&] { return s.SplitterPos() == step.expected; }))
            << step.name << ": " << s.SplitterPos();
        // With no pane named, the second one added takes the left side.
        const forms::Control& left = *s.ContainedControls()[1];
        EXPECT_EQ(left.Width(), step.expected + 15) << "the left pane reaches under the bar";
    }
    runCommand("xdotool mouseup 1");
}

TEST_F(RulerSplitterX11, APaneNamedBySName1TakesTheLeftAndARepeatedDragStepDoesNothing)
{
    MVSplitter& s = *form.wide;
    // A was added first and would not be on the left without this name.
    s.sName1 = "A";
    s.SplitterWidth(150);
    // 150 twips are 10 pixels, so pixel 5 is the middle of the bar.
    pointAt(*s.picSplitter, 5, 50);
    runCommand("xdotool mousedown 1");
    // 140 pixels are 2100 twips, and 2025 is already a multiple of 15, so snapping changes nothing
    // here.
    const QPoint to = s.widget()->mapToGlobal(QPoint(140, 50));
    runCommand("xdotool mousemove " + std::to_string(to.x()) + " " + std::to_string(to.y()));
    ASSERT_TRUE(waitFor([&] { return s.SplitterPos() == 2025; })) << "2100 - 75";
    const forms::Control& a = *s.ContainedControls()[0];
    const forms::Control& b = *s.ContainedControls()[1];
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(a.Width(), 2040);
    // Both panes reach 15 twips under the bar, A from the left and B from the right.
    EXPECT_EQ(b.Left(), 2160) << "2025 + 150 - 15";
    EXPECT_EQ(b.Width(), 6000 - 2160);
    runCommand("xdotool mouseup 1");

    s.SplitterPos(3000);
    // Cleared after the position is set from code, so that the list holds just what the drag
    // reports.
    form.changed.clear();
    pointAt(*s.picSplitter, 5, 50);
    runCommand("xdotool mousedown 1");
    // The splitter remembers the last drag position, 2025, through the button's release and the
    // move to 3000 from code. Pixel 140 gives 2025 again and is ignored, though the bar stands
    // elsewhere. Pixel 141 gives 2115 - 75 = 2040 and moves it, the one change reported.
    for (int x : { 140, 141 }) {
        const QPoint p = s.widget()->mapToGlobal(QPoint(x, 50));
        runCommand("xdotool mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()));
    }
    ASSERT_TRUE(waitFor([&] { return s.SplitterPos() == 2040; }));
    EXPECT_EQ(form.changed, std::vector<std::string> { "SplitterPos" })
        << "the step back to the last drag position left the bar at 3000";
    runCommand("xdotool mouseup 1");
}
