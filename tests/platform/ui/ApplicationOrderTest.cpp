// The process has one Qt application, made by the window layer: text drawn
// before any window exists gets it too, and windows can still open afterwards.
#include "platform/ui/Application.h"
#include "tests/platform/gdi/GdiCanvas.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Runs in a fresh process of its own, where no application exists yet.
[[noreturn]] void drawTextThenShowAWindow()
{
    using namespace platform::gdi;
    bool inked = false;
    {
        capsilo::test::GdiCanvas canvas(80, 24);
        canvas.fill(0x00FFFFFF);
        SetTextColor(canvas.dc, RGB(0, 0, 0));
        SetBkMode(canvas.dc, TRANSPARENT);
        TextOut(canvas.dc, 2, 2, "Abc");
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                inked |= (canvas.word(x, y) & 0xFFFFFF) == 0;
    }
    if (!inked)
        std::exit(3);
    platform::ui::ensureApplication();
    QWidget window;
    window.show();
    std::exit(platform::ui::applicationRunning() && window.isVisible() ? 0 : 4);
}

} // namespace

TEST(ApplicationOrderTest, TextBeforeTheFirstWindowKeepsWindowsPossible)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawTextThenShowAWindow(), ::testing::ExitedWithCode(0), "");
}
