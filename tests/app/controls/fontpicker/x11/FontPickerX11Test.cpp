// The font list and the slider under a real pointer: the list opens under
// the face as a window of its own, follows the pointer, scrolls by the
// wheel, picks by a click and closes on a press elsewhere, and rests while
// the pointer rests; the slider's thumb follows a drag.
#include "app/controls/common/fontpicker/FontCombo.h"
#include "app/controls/common/slider/ucSlider.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Shape.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::waitFor;

// Holds the X server session for the whole run. The session is made before the GUI starts, since
// the GUI needs a display to connect to.
class SessionEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1024x768x24");
        capsilo::test::startGui();
    }
    void TearDown() override { session.reset(); }
    std::unique_ptr<capsilo::test::X11Session> session;
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// environment and deletes it, hence the bare new. The variable exists to make the call happen.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment);

// The form has a picker on the left and a slider on the right, far enough apart for the open list
// not to cover the slider. Positions are pixels times 15 twips.
class Host : public platform::forms::Form {
public:
    Host()
        : Form("FontPickerHost")
    {
        Caption("font picker");
        // Manual placement lets the Move below decide the position; SetUp waits for the frame to
        // arrive at exactly (100, 100).
        StartUpPosition(platform::forms::vbStartUpManual);
        Move(100 * 15, 100 * 15, 500 * 15, 300 * 15);
    }
    FontCombo* combo = nullptr;
    ucSlider* slider = nullptr;

protected:
    void createControls() override
    {
        platform::forms::PropertyBag bag;
        combo = &add<FontCombo>("FontCombo1", bag);
        combo->Move(10 * 15, 10 * 15, 200 * 15, 300);
        // The wheel test depends on this property.
        combo->Let(&FontComboProps::UseMouseWheel, true);
        combo->Let(&FontComboProps::ComboFontCount, int16_t(10));
        slider = &add<ucSlider>("Slider1");
        slider->Orientation(0);
        // 200 pixels long. The drag test finds 188 pixels of travel, which leaves 12 for the
        // thumb.
        slider->Move(250 * 15, 10 * 15, 200 * 15, 20 * 15);
    }
};

platform::gdi::RECT windowRect(platform::ui::Hwnd hwnd)
{
    platform::gdi::RECT r {};
    platform::desktop::GetWindowRect(hwnd, &r);
    return r;
}

// With --sync, xdotool returns once the pointer has moved. The application still has to handle the
// event, so callers follow up with waitFor rather than checking at once.
void pointAt(int x, int y)
{
    runCommand("xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y));
}

// Processor time of the whole process, not time on the clock: a process blocked in its event loop
// adds next to nothing.
double cpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class FontPickerX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        ASSERT_TRUE(waitFor([&] { return platform::desktop::IsWindowVisible(form.hWnd()); }));
        // The window manager adds the frame and places the window some time after it is shown.
        // Before the frame is there and sits at (100, 100), a screen point worked out from a
        // control could be stale by the time the pointer gets there.
        ASSERT_TRUE(waitFor([&] {
            const QWidget* w = form.window();
            return w->frameGeometry().size() != w->size() && w->frameGeometry().topLeft() == QPoint(100, 100);
        }));
        form.combo->SelectedFontChanged = [this](std::string& name) { picked.push_back(name); };
        // Parks the pointer clear of the form, which spans about x 100 to 600 and y 100 to 400, so
        // that no test starts with a hover left from the one before.
        pointAt(900, 700);
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // A point of a control in screen pixels.
    static platform::gdi::POINT onScreen(platform::ui::Hwnd hwnd, int x, int y)
    {
        platform::gdi::POINT p { x, y };
        platform::ui::ClientToScreen(hwnd, &p);
        return p;
    }
    // Button numbers are those of X11: 1 is the left button, while 4 and 5 are the wheel turning
    // up and down.
    void clickAt(platform::gdi::POINT p, int button = 1)
    {
        pointAt(p.x, p.y);
        runCommand("xdotool click " + std::to_string(button));
    }
    // Opening and closing press the face at points apart, so that no two
    // presses make a double click.
    bool openList()
    {
        clickAt(onScreen(form.combo->hWnd(), 20, 5));
        // Both are needed: listOpen() is the control's own state, and a row can be clicked once
        // the window is on the screen.
        return waitFor([&] { return form.combo->listOpen() && form.combo->PicList().widget()->isVisible(); });
    }
    // The middle of a row of the open list, in screen pixels.
    platform::gdi::POINT rowPoint(int row) const
    {
        // With rows 16 pixels high, row 3 gives 3 * 16 + 8 = 56 pixels down from the top of the
        // list.
        return onScreen(
            form.combo->PicList().hWnd(), 40, row * form.combo->rowHeight() + form.combo->rowHeight() / 2);
    }

    Host form;
    std::vector<std::string> picked;
};

} // namespace

TEST_F(FontPickerX11, TheListOpensUnderTheFaceAndTheFaceClosesIt)
{
    ASSERT_TRUE(openList());
    const platform::gdi::RECT face = windowRect(form.combo->hWnd());
    // The list's rectangle is read anew at each try, because the window may reach its place only
    // after it has become visible.
    ASSERT_TRUE(waitFor([&] {
        const platform::gdi::RECT list = windowRect(form.combo->PicList().hWnd());
        return list.left == face.left && list.top == face.bottom;
    })) << "a window of its own, at the face's bottom left";
    // The list is 250 pixels wide and so reaches 50 pixels beyond the 200-pixel face.
    EXPECT_EQ(windowRect(form.combo->PicList().hWnd()).right - face.left, 250);
    clickAt(onScreen(form.combo->hWnd(), 80, 5));
    EXPECT_TRUE(waitFor([&] { return !form.combo->PicList().widget()->isVisible(); }));
    EXPECT_TRUE(picked.empty());
}

TEST_F(FontPickerX11, HoverPreviewsTheWheelScrollsAndAClickPicks)
{
    ASSERT_TRUE(openList());
    const platform::gdi::POINT row3 = rowPoint(3);
    pointAt(row3.x, row3.y);
    // With no recent fonts and no scrolling, row 3 holds font 3.
    ASSERT_TRUE(waitFor([&] { return form.combo->state().LastPreviewFont == form.combo->ListFont(3); }));
    EXPECT_TRUE(waitFor([&] { return form.combo->PicPreview().widget()->isVisible(); }));
    EXPECT_EQ(form.combo->SelBox().Top(), 3 * form.combo->rowHeight());

    // One notch of the wheel moves the list by three rows.
    runCommand("xdotool click 5");
    ASSERT_TRUE(waitFor([&] { return form.combo->VScroll1().Value() == 3; })) << "a turn toward the user";
    // Two notches up from 3 would lead to -3; the value stops at 0.
    runCommand("xdotool click 4 click 4");
    ASSERT_TRUE(waitFor([&] { return form.combo->VScroll1().Value() == 0; })) << "never above the top";

    runCommand("xdotool click 5");
    ASSERT_TRUE(waitFor([&] { return form.combo->VScroll1().Value() == 3; }));
    // Scrolled by 3, row 1 holds font 3 + 1 = 4.
    clickAt(rowPoint(1));
    ASSERT_TRUE(waitFor([&] { return !picked.empty(); }));
    EXPECT_EQ(picked, (std::vector<std::string> { form.combo->ListFont(4) }));
    EXPECT_EQ(form.combo->SelectedFont(), form.combo->ListFont(4));
    EXPECT_TRUE(waitFor([&] { return !form.combo->PicList().widget()->isVisible(); }));
    EXPECT_FALSE(form.combo->PicPreview().widget()->isVisible());
}

TEST_F(FontPickerX11, APressElsewhereClosesTheList)
{
    ASSERT_TRUE(openList());
    // The point lies on the bare form: the list runs from x 10 to 260, and the slider ends at y
    // 30.
    clickAt(onScreen(form.hWnd(), 300, 250));
    EXPECT_TRUE(waitFor([&] { return !form.combo->PicList().widget()->isVisible(); }));
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(form.combo->ListIndex(), 0);
}

TEST_F(FontPickerX11, TheListRestsWhileThePointerRests)
{
    ASSERT_TRUE(openList());
    // Crossing five rows sets the hover work going, previews included. Waiting for the last
    // preview keeps that work out of the measurement.
    for (int row = 0; row < 5; ++row) {
        const platform::gdi::POINT p = rowPoint(row);
        pointAt(p.x, p.y);
    }
    ASSERT_TRUE(waitFor([&] { return form.combo->state().LastPreviewFont == form.combo->ListFont(4); }));
    // Blocked in the event loop, so that only the control's own work counts.
    const double before = cpuSeconds();
    QEventLoop rest;
    QTimer::singleShot(500, &rest, &QEventLoop::quit);
    rest.exec();
    const double used = cpuSeconds() - before;
    // A busy loop would use close to the full half second; 0.15 leaves room for timers and
    // repainting.
    EXPECT_LT(used, 0.15) << "no loop spins while the pointer hovers the list";
    EXPECT_TRUE(form.combo->listOpen());
}

TEST_F(FontPickerX11, TheSliderThumbFollowsADrag)
{
    ucSlider& s = *form.slider;
    std::vector<std::string> log;
    s.Change = [&] { log.push_back("Change " + std::to_string(s.Value())); };
    s.ArrivedLast = [&] { log.push_back("ArrivedLast"); };
    // The thumb starts at the left end, so a point 4 pixels in lies on it.
    const platform::gdi::POINT thumb = onScreen(s.hWnd(), 4, 10);
    pointAt(thumb.x, thumb.y);
    runCommand("xdotool mousedown 1");
    pointAt(thumb.x + 94, thumb.y);
    // Half of the travel gives half of the range: 94 / 188 * 10 = 5.
    ASSERT_TRUE(waitFor([&] { return s.Value() == 5; })) << "94 of 188 pixels";
    // Far past the slider's end and outside the form, so the drag has to keep receiving the
    // pointer there, and the value has to stop at 10.
    pointAt(thumb.x + 400, thumb.y);
    runCommand("xdotool mouseup 1");
    ASSERT_TRUE(waitFor([&] { return !s.dragging(); }));
    EXPECT_EQ(s.Value(), 10);
    EXPECT_EQ(s.thumb().left, 188);
    // A fatal check, because back() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    // ArrivedLast comes after the last Change, when the value has reached its end.
    EXPECT_EQ(log.back(), "ArrivedLast");
}
