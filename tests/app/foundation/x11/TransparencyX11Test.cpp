// A translucent window on a real X display: the compositor's opacity
// property of the window, as xprop reads it.
#include "app/foundation/ModTRansWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

// With Xlib, whose macros the headers above would not survive.
#include "tests/platform/forms/x11/FormsX11Fixture.h"

using capsilo::test::runCommand;

namespace {

// The display of every test of the executable.
const ::testing::Environment* const kDisplay
    = ::testing::AddGlobalTestEnvironment(new formsx11::SessionEnvironment);

// The property's value, "" while the window has none.
std::string opacityOf(platform::ui::Hwnd hwnd)
{
    const std::string out = runCommand("xprop -id " + std::to_string(hwnd) + " _NET_WM_WINDOW_OPACITY");
    const size_t at = out.find(" = ");
    return at == std::string::npos ? "" : out.substr(at + 3, out.find('\n', at) - at - 3);
}

} // namespace

TEST(TransparencyX11, TheWindowCarriesTheOpacityForTheCompositor)
{
    platform::ui::ensureApplication();
    const platform::ui::Hwnd hwnd
        = platform::ui::CreateWindowEx(0, "Countdown", "Countdown", 0, 50, 50, 200, 100);
    platform::ui::ShowWindow(hwnd, platform::ui::SW_SHOWNA);

    SetWindowTransparency(hwnd, 130);
    // 130 / 255 of the full 32-bit range.
    EXPECT_TRUE(capsilo::test::waitFor([&] { return opacityOf(hwnd) == "2189591170"; }))
        << "opacity " << opacityOf(hwnd);

    SetWindowTransparency(hwnd, 255);
    EXPECT_TRUE(capsilo::test::waitFor([&] {
        const std::string value = opacityOf(hwnd);
        return value.empty() || value == "4294967295";
    })) << "opacity "
        << opacityOf(hwnd);
    platform::ui::DestroyWindow(hwnd);
}
