// The dialogs on a real display with a window manager: the owner each caller
// passes, as the window manager reads it, no modal state, and one window
// however often a dialog is shown.
#include "app/dialogs/FrmApplication.h"
#include "app/dialogs/FrmFolder.h"
#include "app/dialogs/FrmFolie.h"
#include "app/dialogs/FrmGifOptions.h"
#include "app/dialogs/FrmInfo.h"
#include "app/dialogs/FrmMind.h"
#include "app/dialogs/FrmOptionsPDF.h"
#include "app/foundation/FrmDialog.h"
#include "tests/support/DialogFixture.h"

// With Xlib, whose macros the headers above would not survive.
#include "tests/platform/forms/x11/FormsX11Fixture.h"

#include <functional>
#include <memory>

using capsilo::test::runCommand;
using capsilo::test::waitFor;

namespace {

const ::testing::Environment* const kDisplay
    = ::testing::AddGlobalTestEnvironment(new formsx11::SessionEnvironment);

// A property of a window as xprop prints it after " = " or ": ", "" without it.
std::string propertyOf(platform::ui::Hwnd window, const std::string& name)
{
    const std::string out = runCommand("xprop -id " + std::to_string(window) + " " + name + " 2>/dev/null");
    size_t at = out.find('#');
    if (at == std::string::npos)
        at = out.find(" = ");
    if (at == std::string::npos)
        return "";
    const size_t start = out.find_first_not_of("# =", at);
    return out.substr(start, out.find('\n', start) - start);
}

// The window id that WM_TRANSIENT_FOR names, 0 without one.
unsigned long ownerOf(platform::ui::Hwnd window)
{
    const std::string value = propertyOf(window, "WM_TRANSIENT_FOR");
    return value.empty() ? 0 : std::stoul(value, nullptr, 16);
}

class CallerWindow : public platform::forms::Form {
public:
    CallerWindow()
        : Form("CallerWindow")
    {
        Caption("Aufrufer");
    }
};

class DialogsX11 : public capsilo::test::DialogTest {
protected:
    CallerWindow caller;
};

// The application dialog with the common dialog it chooses its file in.
struct FileDialogHolder {
    FrmDialog fileDialog;
};
class ApplicationWithFileDialog : private FileDialogHolder, public FrmApplication {
public:
    explicit ApplicationWithFileDialog(DialogContext& context)
        : FrmApplication(context, fileDialog)
    {
    }
};

// Each dialog, how its caller shows it and the window title it then has.
struct Row {
    const char* name;
    std::function<std::unique_ptr<platform::forms::Form>(DialogContext&)> make;
    bool owned;
    const char* title;
};

const Row kRows[] = {
    { "FrmOptionsPDF", [](DialogContext& c) { return std::make_unique<FrmOptionsPDF>(c); }, true,
        "PDF Optionen" },
    { "FrmGifOptions", [](DialogContext& c) { return std::make_unique<FrmGifOptions>(c); }, false,
        "GIF Optionen" },
    { "FrmFolder", [](DialogContext& c) { return std::make_unique<FrmFolder>(c); }, false,
        "Ausgabeverzeichnis" },
    { "FrmApplication", [](DialogContext& c) { return std::make_unique<ApplicationWithFileDialog>(c); }, true,
        "Anwendungseinstellungen" },
    { "FrmInfo", [](DialogContext& c) { return std::make_unique<FrmInfo>(c); }, false,
        "Info über Capsilo 3 SE" },
    { "FrmFolie", [](DialogContext& c) { return std::make_unique<FrmFolie>(c); }, false,
        "In PowerPoint einfügen" },
    { "FrmMind", [](DialogContext& c) { return std::make_unique<FrmMind>(c); }, false,
        "In Mind Manager einfügen" },
};

TEST_F(DialogsX11, EachDialogHasItsCallersOwnerIsModelessAndStaysOneWindow)
{
    caller.Show();
    const platform::ui::Hwnd callerWindow = caller.hWnd();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<platform::forms::Form> dialog = row.make(context);
        dialog->Show(platform::forms::vbModeless, row.owned ? &caller : nullptr);
        const platform::ui::Hwnd window = dialog->hWnd();
        // Without an owner Qt makes a dialog transient for the program's
        // unmapped group leader, never for the caller.
        EXPECT_TRUE(waitFor([&] { return (ownerOf(window) == callerWindow) == row.owned; }))
            << "owner " << ownerOf(window);
        EXPECT_EQ(propertyOf(window, "_NET_WM_STATE").find("MODAL"), std::string::npos);
        EXPECT_TRUE(caller.Enabled()) << "the caller goes on";
        dialog->Show(platform::forms::vbModeless, row.owned ? &caller : nullptr);
        EXPECT_EQ(dialog->hWnd(), window) << "a second show keeps its window";
        EXPECT_TRUE(waitFor([&] { return capsilo::test::X11Session::windows(row.title).size() == 1; }));
        EXPECT_EQ(capsilo::test::X11Session::windows(row.title).size(), 1u);
        dialog->Unload();
        capsilo::test::flushDeletes();
    }
    caller.Unload();
}

} // namespace
