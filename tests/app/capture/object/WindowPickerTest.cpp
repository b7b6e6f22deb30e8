/*
 * Drives the window picker with pointer and key events and checks its frame, its size label and
 * the window it reports. Unlike the object source, Open() returns at once, so the tests send
 * events directly and need no queued steps. The result arrives in the capture run's state:
 * WindowSelection drops from -1 to 0 when the selection ends, picked or not, and
 * WindowSelectionCancelled tells the two apart.
 */
#include "tests/app/capture/object/PickFixture.h"

#include "platform/forms/Label.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using capsilo::test::edges;
using capsilo::test::PickTest;
using MouseKind = platform::forms::Form::MouseKind;
using Action = platform::forms::Control::MouseAction;

namespace {

class PickerTest : public PickTest {
protected:
    // Resets the state a selection reports through, so that each opening starts as a running
    // selection. With previous given, a test can see whether the last pick survives.
    void open(HWND previous = 0)
    {
        captureRun.State.WindowCapHWND = previous;
        captureRun.State.WindowSelection = -1;
        captureRun.State.WindowSelectionCancelled = false;
        picker.Open();
        ASSERT_TRUE(picker.Visible());
    }
};

TEST_F(PickerTest, TheFrameFollowsTheControlAndItsSizeStandsAboveItOrInsideItAtTheTop)
{
    const Hwnd dialog = window({ 50, 50, 250, 200 });
    const Hwnd button = window({ 60, 150, 120, 180 }, dialog);
    const Hwnd view = window({ 150, 60, 240, 140 }, dialog);
    const Hwnd document = window({ 100, 20, 400, 260 }, view);
    const Hwnd top = window({ 300, 0, 380, 40 });
    const Hwnd lower = window({ 40, 420, 360, 590 });
    const struct {
        const char* name;
        POINT pointer;
        Hwnd picked;
        RECT frame;
        const char* size;
    } cases[] = {
        { "a button, not its dialog", { 90, 165 }, button, { 60, 150, 120, 180 }, "60 X 30" },
        { "a child larger than its parent", { 200, 100 }, document, { 150, 60, 240, 140 }, "90 X 80" },
        { "at the top edge", { 340, 20 }, top, { 300, 0, 380, 40 }, "80 X 40" },
        { "on the monitor below", { 200, 500 }, lower, { 40, 420, 360, 590 }, "320 X 170" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        mouse(picker, MouseKind::Move, c.pointer);
        EXPECT_TRUE(picker.Sh->Visible());
        EXPECT_EQ(edges(placeOf(*picker.Sh)), edges(c.frame));
        const platform::forms::Label& label = *picker.LXY;
        EXPECT_EQ(label.Caption(), c.size);
        // In twips, 15 to the pixel: the button's edges 60 and 120 give 90 * 15 = 1350. The
        // label's centre may be off by one pixel.
        const double centre = (c.frame.left + c.frame.right) / 2.0 * 15;
        EXPECT_NEAR(label.Left() + label.Width() / 2, centre, 15);
        // 300 twips are 20 pixels, so the button's label starts at 150 * 15 - 300 = 1950, pixel
        // row 130. A frame at row 0 has no room above it, and its label starts at 0.
        EXPECT_EQ(label.Top(), c.frame.top == 0 ? 0 : c.frame.top * 15 - 300);
        mouse(picker, MouseKind::Down, c.pointer);
        // The press already hides the frame, but only the release picks and closes.
        EXPECT_FALSE(picker.Sh->Visible());
        mouse(picker, MouseKind::Up, c.pointer);
        EXPECT_FALSE(picker.Loaded());
        // The oversized child shows the difference: its frame is cut to the view, yet the handle
        // is the child's, not the view's.
        EXPECT_EQ(captureRun.State.WindowCapHWND, c.picked) << "the window itself, not its frame";
        EXPECT_EQ(captureRun.State.WindowSelection, 0);
        EXPECT_FALSE(captureRun.State.WindowSelectionCancelled);
    }
}

TEST_F(PickerTest, AReleaseOverTheSizePicksTheWindowUnderThePointer)
{
    const Hwnd dialog = window({ 50, 50, 250, 200 });
    const Hwnd button = window({ 60, 150, 120, 180 }, dialog);
    open();
    mouse(picker, MouseKind::Move, { 90, 165 });
    platform::forms::Label& label = *picker.LXY;
    // The size stands 20 pixels above the button, over the dialog.
    const POINT over { int((label.Left() + label.Width() / 2) / 15),
        int((label.Top() + label.Height() / 2) / 15) };
    // widgetMouse() gets coordinates within the label, so the desktop's pointer has to be placed
    // separately. The pick must follow that pointer: 2,2 taken as a desktop point would lie
    // outside the dialog.
    desktop->setPointer(over);
    label.widgetMouse(Action::Down, platform::forms::vbLeftButton, 0, 2, 2);
    label.widgetMouse(Action::Up, platform::forms::vbLeftButton, 0, 2, 2);
    EXPECT_FALSE(picker.Loaded());
    EXPECT_EQ(captureRun.State.WindowCapHWND, dialog);
    EXPECT_NE(captureRun.State.WindowCapHWND, button);
    EXPECT_FALSE(captureRun.State.WindowSelectionCancelled);
}

TEST_F(PickerTest, EscapeAndAReleaseWhereTheMapHasNoWindowPickNothing)
{
    window({ 50, 50, 250, 200 });
    const struct {
        const char* name;
        std::function<void()> user;
    } cases[] = {
        { "Escape", [&] { key(picker, kEscape); } },
        { "a release left of the desktop",
            [&] {
                // Just outside the edge on purpose: in C++ -3 / 16 is 0, so dividing by the cell
                // size alone would put this point in the map's first column.
                mouse(picker, MouseKind::Up, { -3, 100 });
            } },
        { "a release above the desktop",
            [&] {
                mouse(picker, MouseKind::Up, { 100, -2 });
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(0x4711);
        // Frames the window first, so the test also shows that a window framed earlier is not
        // picked when the selection ends elsewhere.
        mouse(picker, MouseKind::Move, { 100, 100 });
        c.user();
        EXPECT_FALSE(picker.Loaded());
        EXPECT_EQ(captureRun.State.WindowSelection, 0);
        EXPECT_TRUE(captureRun.State.WindowSelectionCancelled);
        EXPECT_EQ(captureRun.State.WindowCapHWND, 0x4711u) << "the last pick stays";
    }
}

} // namespace
