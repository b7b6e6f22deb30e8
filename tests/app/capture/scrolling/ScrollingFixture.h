#pragma once

// The scrolling capture on an in-memory desktop: the capture boxes on one
// form that stands for FrmPics too, and a desktop whose wheel scrolls a
// window of unique rows.
#include "app/capture/CaptureSources.h"
#include "app/capture/ModCapModes.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/ScreenObject.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scrolling {

constexpr int kVkEscape = 0x1B;

// Holds Escape down from the given wait on.
class EscapeDesktop : public platform::desktop::FakeDesktop {
public:
    void sleep(int milliseconds) override
    {
        FakeDesktop::sleep(milliseconds);
        if (++waits == escapeFromWait)
            setKeyDown(kVkEscape, true);
    }
    int escapeFromWait = 0;
    int waits = 0;
};

// Row y of the content: no two rows alike, never the key colour.
constexpr uint32_t contentPixel(int x, int y)
{
    return static_cast<uint32_t>((y & 0xFFF) << 8) | static_cast<uint32_t>(x & 0x7F);
}

inline std::vector<uint32_t> contentRows(int width, int from, int count)
{
    std::vector<uint32_t> rows;
    for (int y = from; y < from + count; ++y)
        for (int x = 0; x < width; ++x)
            rows.push_back(contentPixel(x, y));
    return rows;
}

class ScrollingTest : public capsilo::test::LoadedFormTest<capsilo::test::CaptureBoxes> {
protected:
    void SetUp() override
    {
        LoadedFormTest::SetUp();
        reset();
    }

    // A new desktop, state and run, as for a capture of its own.
    void reset()
    {
        auto fake = std::make_unique<EscapeDesktop>();
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
        desktop->setScreen(1280, 1024, 0x336699);
        state = CaptureState {};
        run.State.CaptureOK = 0;
    }

    // A window whose client shows `rows` rows of content from the scroll
    // offset on; the pointer is over it and it is under the cursor.
    platform::desktop::Hwnd addScroller(
        const std::string& className, platform::desktop::RECT client, int rows, int rowsPerNotch)
    {
        platform::desktop::FakeDesktop::Window w;
        w.facts.className = className;
        w.facts.title = "Scroller";
        w.facts.rect = w.facts.client = client;
        w.facts.visible = true;
        w.scrollRowsPerNotch = rowsPerNotch;
        w.content = contentRows(client.right - client.left, 0, rows);
        w.contentRows = rows;
        const platform::desktop::Hwnd hwnd = desktop->addWindow(std::move(w));
        desktop->setPointer({ client.left + 5, client.top + 5 });
        state.WindowUnderCursor = hwnd;
        return hwnd;
    }

    void capture()
    {
        CapturePictures pictures { form.CapturedPic, form.tmpPicBox, form.DCPic };
        pictures.FrmPics = &form;
        CaptureSources sources { state, pictures, run, makro };
        ModCapModes::CapScrolling(sources);
    }

    int wheelTurns() const
    {
        int turns = 0;
        for (const auto& e : desktop->injected())
            turns += e.kind == platform::desktop::FakeDesktop::InputEvent::Kind::Wheel ? 1 : 0;
        return turns;
    }

    EscapeDesktop* desktop = nullptr;
    CaptureState state;
    capsilo::test::IdleRun run;
    clsMakro makro;
};

} // namespace scrolling
