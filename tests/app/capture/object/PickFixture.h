#pragma once

// The object overlay and the window picker on the in-memory desktop: two
// monitors one above the other, windows placed on them, and the user's
// pointer and keys sent to the overlays.
#include "tests/app/capture/object/PickWindows.h"

#include "platform/forms/Shape.h"

#include <QTimer>

#include <array>
#include <functional>

namespace capsilo::test {

class PickTest : public ScreenCopyTest {
protected:
    using Hwnd = platform::desktop::Hwnd;
    using POINT = platform::desktop::POINT;
    using RECT = platform::desktop::RECT;
    using Form = platform::forms::Form;
    static constexpr int16_t kEscape = 27;

    // 400 x 300 above 400 x 300: the desktop is 400 x 600.
    void SetUp() override
    {
        ScreenCopyTest::SetUp();
        desktop->setMonitors(
            { platform::desktop::Monitor { "upper", { 0, 0, 400, 300 }, { 0, 0, 400, 300 }, true },
                platform::desktop::Monitor { "lower", { 0, 300, 400, 600 }, { 0, 300, 400, 600 }, false } });
        patternScreen(400, 600);
    }

    Hwnd window(RECT r, Hwnd parent = 0, std::vector<RECT> shape = {})
    {
        platform::desktop::FakeDesktop::Window w;
        w.facts.rect = w.facts.client = r;
        w.facts.visible = true;
        w.facts.parent = parent;
        w.shape = std::move(shape);
        return desktop->addWindow(w);
    }

    // Runs once the object source waits for its overlay, which its load
    // does not yet: it lets pending events run while it freezes the screen.
    // Steps that do not close it leave it to the test, unless they leave it
    // to the source.
    void drive(std::function<void()> steps, bool sourceCloses = false)
    {
        QTimer::singleShot(0, [this, steps = std::move(steps), sourceCloses]() mutable {
            if (!objectOverlay.Loaded() || !objectOverlay.Visible())
                return drive(std::move(steps), sourceCloses);
            steps();
            if (objectOverlay.Loaded() && !sourceCloses)
                objectOverlay.Unload();
        });
    }

    void mouse(Form& overlay, Form::MouseKind kind, POINT at)
    {
        desktop->setPointer(at);
        overlay.windowMouse(
            kind, kind == Form::MouseKind::Move ? 0 : platform::forms::vbLeftButton, 0, at.x, at.y);
    }
    void key(Form& overlay, int16_t code) { overlay.windowKey(true, code, 0, 0); }

    // The shape's place in pixels.
    static RECT placeOf(const platform::forms::Control& c)
    {
        const auto px = [](double twips) { return static_cast<int>(twips / 15); };
        return { px(c.Left()), px(c.Top()), px(c.Left() + c.Width()), px(c.Top() + c.Height()) };
    }

    PickWindows pick { state, form };
    FrmCBM& objectOverlay = pick.objectOverlay;
    FrmSelectWindow& picker = pick.picker;
    IdleRun& captureRun = pick.captureRun;
};

// A rectangle as its four edges, for comparing and printing.
inline std::array<long, 4> edges(const platform::desktop::RECT& r)
{
    return { r.left, r.top, r.right, r.bottom };
}

} // namespace capsilo::test
