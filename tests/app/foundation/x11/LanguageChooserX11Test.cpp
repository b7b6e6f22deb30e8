// The language chooser under a window manager that draws a title bar: its
// client area holds every control whole.
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"

// With Xlib, whose macros the headers above would not survive.
#include "tests/platform/forms/x11/FormsX11Fixture.h"

#include <string>

namespace {

using capsilo::test::waitFor;

int clientHeightOnTheServer(platform::ui::Hwnd hwnd)
{
    const std::string out = capsilo::test::runCommand("xwininfo -id " + std::to_string(hwnd));
    const size_t at = out.find("Height: ");
    return at == std::string::npos ? -1 : std::stoi(out.substr(at + 8));
}

class ChooserX11 : public ::testing::Test {
protected:
    void SetUp() override { platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR); }
};

TEST_F(ChooserX11, TheOkButtonLiesWhollyInsideTheClientAreaBelowTheTitleBar)
{
    FoundationState state;
    FrmSelectLanguage chooser(state);
    chooser.Show();
    // Once the form knows its frame it sets its size again; the window
    // manager's answer to that is awaited too.
    ASSERT_TRUE(waitFor([&] { return chooser.windowFramed(); }, 10000));
    ASSERT_TRUE(waitFor([&] { return clientHeightOnTheServer(chooser.hWnd()) == chooser.ScaleHeight(); }));
    ASSERT_LT(chooser.ScaleHeight(), chooser.Height() / 15) << "a title bar is drawn";
    const rxbutton& ok = *chooser.btnOK;
    EXPECT_GE(ok.Top(), 0);
    EXPECT_LE(ok.Top() + ok.Height(), chooser.ScaleHeight())
        << "the button ends at " << ok.Top() + ok.Height() << " of " << chooser.ScaleHeight() << " pixels";
    EXPECT_LE(ok.Left() + ok.Width(), chooser.ScaleWidth());
    EXPECT_LE(chooser.CoSprache->Top() + chooser.CoSprache->Height(), ok.Top());
    chooser.Unload();
    capsilo::test::flushDeletes();
}

} // namespace
