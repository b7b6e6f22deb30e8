#pragma once

// The rectangle and ellipse sources on the in-memory desktop, with the
// overlay driven from inside the source's wait: each step of the user runs
// as an event of the loop that the source waits in.
#include "tests/app/capture/rectangle/RectangleWindows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace capsilo::test {

class RectangleTest : public ScreenCopyTest {
protected:
    void SetUp() override
    {
        ScreenCopyTest::SetUp();
        useScreen(400, 300);
    }

    // What the user does, run once the source waits.
    void drive(std::function<void()> steps)
    {
        QTimer::singleShot(0, [this, steps = std::move(steps)] {
            EXPECT_TRUE(overlay.Loaded() && overlay.Visible()) << "not waiting for the overlay";
            steps();
            // A step that does not close the overlay leaves it to the test.
            if (overlay.Loaded())
                overlay.Unload();
        });
    }

    platform::ole::Picture run(void (*source)(CaptureSources&)) { return windows.run(state, source); }

    void pointTo(int x, int y) { desktop->setPointer({ x, y }); }
    // At screen pixels, which are Picture1's.
    void mouse(platform::forms::Control::MouseAction action, int16_t button, int x, int y)
    {
        pointTo(x, y);
        overlay.Picture1->widgetMouse(action, button, 0, x, y);
    }
    // Presses at press, moves through moves with a pointer tick at each and
    // releases where the last move ended.
    void drag(
        platform::desktop::POINT press, const std::vector<platform::desktop::POINT>& moves, int16_t button)
    {
        using Action = platform::forms::Control::MouseAction;
        mouse(Action::Down, button, press.x, press.y);
        platform::desktop::POINT at = press;
        for (const platform::desktop::POINT& to : moves) {
            at = to;
            pointTo(at.x, at.y);
            overlay.TrackCursor();
            mouse(Action::Move, button, at.x, at.y);
        }
        mouse(Action::Up, button, at.x, at.y);
    }
    void typeKey(int key, const char* text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(overlay.Picture1->widget(), &press);
    }

    // The screen's pattern in the area.
    static std::vector<uint32_t> screenArea(const platform::desktop::RECT& r)
    {
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(screenPixel(x, y));
        return pixels;
    }

    RectangleWindows windows { state, form };
    FrmFullScreen& overlay = windows.overlay;
    FrmLupe& lupe = windows.lupe;
    FrmKoordinaten& koordinaten = windows.koordinaten;
    RecordingRun& captureRun = windows.captureRun;
    clsMakro& makro = windows.makro;
};

} // namespace capsilo::test
