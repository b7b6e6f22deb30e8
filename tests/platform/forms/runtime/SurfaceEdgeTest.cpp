// The client area and the mouse of a surface control inside its non-client
// edge, and the controls a host places inside a user control.
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/UserControl.h"
#include "platform/ui/NonClient.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ShownPixels.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::forms;
namespace ui = platform::ui;

namespace {

// A user control with a constituent picture box of its own.
class EdgedHolder : public UserControl {
public:
    // The part is made while the holder is being constructed, so it exists before the host form
    // adds controls of its own. It is a const pointer and has to be set in this list.
    explicit EdgedHolder(const ControlPlace& place)
        : UserControl(place)
        , part(&constituent<PictureBox>("part"))
    {
    }
    std::string TypeName() const override { return "EdgedHolder"; }
    PictureBox* const part;
};

class EdgedForm : public Form {
public:
    EdgedForm()
        : Form("EdgedForm")
    {
        // Sizes are in twips, written as pixels times 15: the form is 300 by 200 pixels.
        Move(0, 0, 300 * 15, 200 * 15);
    }
    PictureBox* box = nullptr;
    EdgedHolder* holder = nullptr;
    TextBox* inside1 = nullptr;
    TextBox* outside = nullptr;
    PictureBox* inside2 = nullptr;

protected:
    void createControls() override
    {
        box = &add<PictureBox>("Box");
        box->Move(10 * 15, 10 * 15, 40 * 15, 20 * 15);
        box->BorderStyle(0);
        // With AutoRedraw the drawing is kept by the box, so the points set in a test are still
        // there when the widget is painted.
        box->AutoRedraw(true);
        box->BackColor(0xFFFFFF);
        holder = &add<EdgedHolder>("Holder");
        holder->Move(100 * 15, 10 * 15, 100 * 15, 100 * 15);
        // Passing holder as the parent places a control inside it. Outside is added between the
        // two inner ones, so the list must skip it and still keep their order.
        inside1 = &add<TextBox>("Inside1", holder);
        outside = &add<TextBox>("Outside");
        inside2 = &add<PictureBox>("Inside2", holder);
    }
};

class SurfaceEdge : public ::testing::Test {
protected:
    // Runs before the fixture object, and with it the form member, is constructed, so the GUI is
    // up by then.
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        form.Show();
        // Pixels are read from the shown window, so the test waits until the window system has
        // exposed it.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return form.window()->windowHandle()->isExposed(); }));
    }
    void TearDown() override
    {
        // Unload comes before the flush, so that deletions it leaves pending are carried out
        // before the next test starts.
        form.Unload();
        capsilo::test::flushDeletes();
    }
    void setEdge(Control& c, int32_t exStyle)
    {
        // The new style alone does not move the client area; SWP_FRAMECHANGED has the edge worked
        // out again. The other flags make the zeros for position, size and order count for
        // nothing.
        ui::SetWindowLong(c.hWnd(), ui::GWL_EXSTYLE, exStyle);
        ui::SetWindowPos(c.hWnd(), 0, 0, 0, 0, 0,
            ui::SWP_NOMOVE | ui::SWP_NOSIZE | ui::SWP_NOZORDER | ui::SWP_FRAMECHANGED);
    }
    EdgedForm form;
};

} // namespace

TEST_F(SurfaceEdge, TheClientAreaDrawingAndTheMouseStartInsideTheEdge)
{
    struct Case {
        const char* name;
        int32_t exStyle;
        int16_t border;
        // edge is the width of the non-client edge, origin that of edge and border together. They
        // differ only in the last case, where a border of 2 pixels lies inside an edge of 2.
        int edge, origin;
    };
    const Case cases[] = {
        { "no edge", 0, 0, 0, 0 },
        { "static edge", ui::WS_EX_STATICEDGE, 0, 1, 1 },
        { "client edge", ui::WS_EX_CLIENTEDGE, 0, 2, 2 },
        { "both edges", ui::WS_EX_CLIENTEDGE | ui::WS_EX_STATICEDGE, 0, 3, 3 },
        { "a client edge outside the 3-D border", ui::WS_EX_CLIENTEDGE, 1, 2, 4 },
    };
    PictureBox& box = *form.box;
    for (const Case& c : cases) {
        box.BorderStyle(c.border);
        setEdge(box, c.exStyle);
        // An inset of 4 on both sides leaves 40 - 8 = 32 pixels, or 480 twips, of the width and 20
        // - 8 = 12 pixels, or 180 twips, of the height.
        EXPECT_EQ(box.ScaleWidth(), (40 - 2 * c.origin) * 15) << c.name;
        EXPECT_EQ(box.ScaleHeight(), (20 - 2 * c.origin) * 15) << c.name;
        // Clears the two points of the case before, which would otherwise still be in the kept
        // drawing.
        box.Cls();
        box.PSet(0, 0, 0x0000FF);
        // One pixel is 15 twips, so this is the last pixel of the client area. With an inset of 4
        // it is client column 31, widget column 35, which is 39 - 4.
        box.PSet(box.ScaleWidth() - 15, box.ScaleHeight() - 15, 0xFF0000);
        box.Refresh();
        QWidget& shown = *box.widget();
        EXPECT_EQ(capsilo::test::shownPixel(shown, c.origin, c.origin), 0x0000FFu) << c.name;
        EXPECT_EQ(capsilo::test::shownPixel(shown, 39 - c.origin, 19 - c.origin), 0xFF0000u) << c.name;
        std::vector<float> down;
        box.MouseDown = [&](int16_t, int16_t, float x, float y) { down = { x, y }; };
        // The click lies 3 and 1 pixels inside the edge, hence 45 and 15 twips. In the last case
        // the drawing starts at 4 but the mouse still counts from 2: the border is not taken off.
        QTest::mouseClick(&shown, Qt::LeftButton, {}, QPoint(c.edge + 3, c.edge + 1));
        EXPECT_EQ(down, (std::vector<float> { 45, 15 })) << c.name << ": from inside the edge";
    }
    // The box still has the last case's style here: the client edge covers columns 0 and 1, so
    // column 2 is the first of the border.
    EXPECT_EQ(capsilo::test::shownPixel(*box.widget(), 2, 10), 0x808080u)
        << "the 3-D border starts inside the edge";
}

TEST_F(SurfaceEdge, AUserControlListsTheControlsPlacedInsideItInTheirOrder)
{
    const std::vector<Control*> contained = form.holder->ContainedControls();
    ASSERT_EQ(contained.size(), 2u);
    EXPECT_EQ(contained[0]->Name(), "Inside1");
    EXPECT_EQ(contained[1]->Name(), "Inside2");
    EXPECT_EQ(form.inside1->widget()->parentWidget(), form.holder->widget());
    // The position is relative to the holder: 5 * 15 and 6 * 15 twips become 5 and 6 pixels inside
    // it, not inside the form.
    contained[1]->Move(5 * 15, 6 * 15, 30 * 15, 20 * 15);
    EXPECT_EQ(form.inside2->widget()->geometry(), QRect(5, 6, 30, 20)) << "moved inside the holder";
    // The part shares the holder's widget as its parent with the host's controls, yet neither
    // ContainedControls nor the form's Controls lists it.
    EXPECT_EQ(form.holder->part->widget()->parentWidget(), form.holder->widget());
    EXPECT_EQ(form.Controls().find("part"), nullptr) << "a constituent is not the host's";
    EXPECT_NE(form.holder->part->hWnd(), 0u);
}
