#pragma once

// The freehand and polygon sources on the in-memory desktop, with a script
// of pointer events that runs inside the source's wait and talks to the
// overlay's picture box as the window would.
#include "app/capture/ModCapModes.h"
#include "tests/app/capture/region/RegionWindows.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace capsilo::test {

// Pointer events on the overlay's Picture1, in screen pixels.
class RegionPointer {
public:
    explicit RegionPointer(FrmRegion& region)
        : region_(region)
    {
    }
    void press(int16_t button, int x, int y) { region_.Picture1->MouseDown(button, 0, tw(x), tw(y)); }
    void move(int16_t buttons, int x, int y) { region_.Picture1->MouseMove(buttons, 0, tw(x), tw(y)); }
    void release(int16_t button, int x, int y) { region_.Picture1->MouseUp(button, 0, tw(x), tw(y)); }
    // A polygon corner: the pointer moves there, then clicks.
    void corner(int x, int y)
    {
        move(0, x, y);
        press(platform::forms::vbLeftButton, x, y);
        release(platform::forms::vbLeftButton, x, y);
    }
    // A freehand stroke along the points, the button held from the first.
    void stroke(const std::vector<platform::desktop::POINT>& path)
    {
        press(platform::forms::vbLeftButton, path.front().x, path.front().y);
        for (const auto& p : path)
            move(platform::forms::vbLeftButton, p.x, p.y);
        release(platform::forms::vbLeftButton, path.back().x, path.back().y);
    }
    void finish(int x, int y) { press(platform::forms::vbRightButton, x, y); }

private:
    static float tw(int pixels) { return static_cast<float>(pixels * 15); }
    FrmRegion& region_;
};

class RegionTest : public ScreenCopyTest {
protected:
    void SetUp() override
    {
        ScreenCopyTest::SetUp();
        useScreen(kWidth, kHeight);
        makro.CapMouse = 0;
        makro.ShowLupe = 0;
    }

    // Runs the source on the buffer as the capture run prepares it; the
    // script runs once the overlay is up. A script that leaves the overlay
    // open fails the test and closes it.
    void run(void (*source)(CaptureSources&), const std::function<void(RegionPointer&)>& script)
    {
        prepareBuffer(*form.CapturedPic, captureRun);
        QTimer::singleShot(0, [&] {
            RegionPointer pointer(region);
            script(pointer);
            if (region.Loaded()) {
                ADD_FAILURE() << "the selection did not end";
                region.Unload();
            }
        });
        CaptureSources sources { state, boxes, captureRun, makro, &overlay.windows };
        source(sources);
    }

    const platform::ole::Picture& result() const { return form.CapturedPic->Picture(); }
    bool hasResult() const { return platform::ole::hasPicture(result()); }

    static constexpr int kWidth = 400, kHeight = 300;
    CapturePictures boxes { form.CapturedPic, form.tmpPicBox, form.DCPic };
    IdleRun captureRun;
    clsMakro makro;
    RegionWindows overlay { state, boxes, makro };
    FrmRegion& region = overlay.region;
    FrmLupe& lupe = overlay.lupe;
    FrmKoordinaten& koordinaten = overlay.koordinaten;
};

} // namespace capsilo::test
