// The program's pixels on a desktop that names twice the usual dpi in its X
// resources: one pixel of a window is one pixel of the screen.
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "tests/support/GuiTest.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace {

using capsilo::test::runCommand;

class HighDpiDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<capsilo::test::X11Session>("1920x1080x24");
        int status = -1;
        runCommand("echo 'Xft.dpi: 192' | xrdb -merge", &status);
        ASSERT_EQ(status, 0);
        ASSERT_NE(runCommand("xrdb -query").find("Xft.dpi:\t192"), std::string::npos);
        // Made after the resources, as a desktop session has them at login.
        platform::ui::ensureApplication();
    }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new HighDpiDesktop);

TEST(PixelRatioX11, TheScreenAndAWindowKeepTheServersPixels)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(screen->geometry(), QRect(0, 0, 1920, 1080));

    const platform::ui::Hwnd hwnd = platform::ui::CreateWindowEx(0, "Pixels", "Pixels", 0, 100, 50, 300, 200);
    platform::ui::ShowWindow(hwnd, platform::ui::SW_SHOWNA);
    EXPECT_TRUE(capsilo::test::waitFor([&] {
        const std::string info = runCommand("xwininfo -id " + std::to_string(hwnd));
        return info.find("Width: 300\n") != std::string::npos
            && info.find("Height: 200\n") != std::string::npos;
    })) << runCommand("xwininfo -id " + std::to_string(hwnd));
    platform::ui::DestroyWindow(hwnd);
}

} // namespace
