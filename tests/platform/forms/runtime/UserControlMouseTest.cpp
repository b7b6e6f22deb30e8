// A user control keeps the mouse input it gets: its form sees none of it,
// whether or not the control handles the event.
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/UserControl.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform::forms;

namespace {

// Handles no mouse event of its own.
class QuietControl : public UserControl {
public:
    // Overrides no input handler, so an event that slipped through as unhandled would go on to the
    // form and show up in its log.
    explicit QuietControl(const ControlPlace& place)
        : UserControl(place)
    {
    }
    std::string TypeName() const override { return "QuietControl"; }
};

class MouseForm : public Form {
public:
    MouseForm()
        : Form("MouseForm")
    {
        ScaleMode(vbPixels);
        // In twips, about 200 by 133 pixels, which leaves room beside the control for the click at
        // 80,80.
        Move(0, 0, 3000, 2000);
    }
    QuietControl* quiet = nullptr;
    std::vector<std::string> log;

protected:
    void createControls() override
    {
        quiet = &add<QuietControl>("Quiet");
        // In pixels because of the form's scale mode: the control covers 10 to 49 both ways.
        quiet->Move(10, 10, 40, 40);
    }
    // These handlers note only the kind of event. For the tests it matters whether the form was
    // reached at all, not where.
    void Form_MouseDown(int16_t, int16_t, float, float) override { log.push_back("MouseDown"); }
    void Form_MouseUp(int16_t, int16_t, float, float) override { log.push_back("MouseUp"); }
    void Form_MouseMove(int16_t, int16_t, float, float) override { log.push_back("MouseMove"); }
    void Form_Click() override { log.push_back("Click"); }
    void Form_DblClick() override { log.push_back("DblClick"); }
};

class UserControlMouse : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        QApplication::setActiveWindow(form.window());
        // Input goes through the native window, so it has to be exposed before the first event is
        // sent.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return window()->isExposed(); }));
        // Showing the form can bring mouse events of its own, for instance when the pointer rests
        // over it, and those must not count against the control.
        form.log.clear();
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }
    QWindow* window() { return form.window()->windowHandle(); }
    // Clicks are aimed at the top-level window, so client coordinates are mapped to it first. Qt
    // then has to find the control under the point by itself, as it does with real input.
    QPoint at(int x, int y) { return form.childArea()->mapTo(form.window(), QPoint(x, y)); }

    MouseForm form;
};

} // namespace

TEST_F(UserControlMouse, NoneOfTheControlsMouseInputReachesTheForm)
{
    // All four points lie within the control. Together they cover moving, single and double clicks
    // and the right button, and the form's log must stay empty through all of them.
    QTest::mouseMove(window(), at(20, 20));
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(20, 20));
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at(22, 20));
    QTest::mouseClick(window(), Qt::RightButton, {}, at(25, 25));
    EXPECT_EQ(form.log, std::vector<std::string> {});

    QTest::mouseClick(window(), Qt::LeftButton, {}, at(80, 80));
    // The counterpart of the empty log above: it proves that the form does record clicks, so the
    // silence came from the control.
    EXPECT_NE(std::find(form.log.begin(), form.log.end(), "Click"), form.log.end())
        << "beside the control the form has it";

    // The click beside the control has already logged a MouseDown. Left there, it would satisfy
    // the search below by itself.
    form.log.clear();
    // In the control's coordinates, so only form pixels 30 to 49 both ways still belong to it. The
    // click at 15,15 is 5,5 in the control: within its rectangle but outside its region.
    platform::gdi::HRGN corner = platform::gdi::CreateRectRgn(20, 20, 40, 40);
    ASSERT_EQ(platform::ui::SetWindowRgn(form.quiet->hWnd(), corner, true), 1);
    QTest::mouseClick(window(), Qt::LeftButton, {}, at(15, 15));
    EXPECT_NE(std::find(form.log.begin(), form.log.end(), "MouseDown"), form.log.end())
        << "outside the control's region the form has it";
}
