// The rectangle and ellipse sources on the private X server, driven by
// xdotool's real pointer and keys while the source waits.
#include "tests/app/capture/rectangle/RectangleWindows.h"
#include "tests/app/capture/region/RegionWindows.h"
#include "tests/app/capture/x11/CaptureX11Fixture.h"

#include "platform/core/ProgramInfo.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/Shape.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>
#include <optional>

namespace capturex11 {

namespace {

using capsilo::test::CaptureBoxes;
using capsilo::test::RecordingRun;
using platform::desktop::HWND;

// Asks the X server, as a form's own Visible does not tell whether the window is mapped yet. For a
// window that no longer exists the error text is dropped and the answer is false, so this also
// serves to see that a window has gone.
bool viewable(HWND window)
{
    return runCommand("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("IsViewable")
        != std::string::npos;
}

// Each test calls run, which blocks in the source while timers in the source's event loop watch
// the overlay and send the input. The pictures taken in SetUp are the measure for what a selection
// should contain.
class RectangleOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override
    {
        form.Load();
        // The pointer is parked before the reference pictures are taken, and the cross-hair test
        // relies on it still standing at (600, 500).
        runCommand("xdotool mousemove 600 500");
        before = stillScreen();
        // The same screen again as a file, for the comparisons that crop or mask with image
        // commands.
        ASSERT_TRUE(rootAsPng(dir.path() / "before.png"));
    }
    void TearDown() override
    {
        // The overlay works on the form's picture boxes, so it goes first.
        overlay.Unload();
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // Runs the source; once its overlay shows on the server, `ready` runs and the xdotool commands are
    // sent. Gives the buffer's picture and checks that nothing is left on
    // the screen.
    Shot run(
        void (*source)(CaptureSources&), const std::string& xdotool, const std::function<void()>& ready = {})
    {
        std::vector<HWND> shown;
        // Stays empty until the input is sent, which tells afterwards whether the overlay ever
        // showed.
        std::optional<ChildProcess> input;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!overlay.Loaded() || !overlay.Visible())
                return;
            const HWND window = static_cast<HWND>(overlay.hWnd());
            if (!viewable(window))
                return;
            // Stopped before ready is called: ready may wait with the event loop running, and
            // another tick would then send the input a second time.
            poll.stop();
            // The window numbers are noted while the forms are loaded, for the check after the run
            // that the server shows none of them.
            shown.push_back(window);
            for (platform::forms::Form* companion :
                { (platform::forms::Form*)&lupe, (platform::forms::Form*)&koordinaten })
                if (companion->Loaded())
                    shown.push_back(static_cast<HWND>(companion->hWnd()));
            if (ready)
                ready();
            // A process of its own, not runCommand, so that this handler returns and the source's
            // loop can take in the events while xdotool sends them.
            input.emplace(std::vector<std::string> { "sh", "-c", "xdotool " + xdotool });
        });
        poll.start();
        // A selection that never ends fails the test instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [&] {
            ADD_FAILURE() << "the selection did not end; overlay viewable: "
                          << (overlay.Loaded() && viewable(static_cast<HWND>(overlay.hWnd())));
            // Takes the overlay away from under the source so that its wait can end.
            overlay.Unload();
        });
        watchdog.start(20000);
        // Blocks until the selection is over; the handlers above run in here, which is why they
        // may refer to the locals of this method.
        const platform::ole::Picture picture = windows.run(state, source);
        poll.stop();
        EXPECT_TRUE(input.has_value()) << "the overlay never showed";
        if (input) {
            EXPECT_TRUE(input->endsWithin(10s));
        }
        EXPECT_FALSE(state.FrozenSelectionActive);
        EXPECT_FALSE(overlay.Loaded());
        EXPECT_FALSE(lupe.Loaded());
        EXPECT_FALSE(koordinaten.Loaded());
        capsilo::test::flushDeletes();
        // The server carries out the closing on its own time, so each window is given a while to
        // go.
        for (const HWND window : shown)
            EXPECT_TRUE(eventually([&] { return !viewable(window); })) << "window " << window << " stayed";
        return shotOf(picture);
    }

    capsilo::test::TempDir dir;
    Shot before;
    // Declared before windows, which keeps a reference to it, and so destroyed after it.
    CaptureBoxes form;
    capsilo::test::RectangleWindows windows { state, form };
    FrmFullScreen& overlay = windows.overlay;
    FrmLupe& lupe = windows.lupe;
    FrmKoordinaten& koordinaten = windows.koordinaten;
    RecordingRun& captureRun = windows.captureRun;
    clsMakro& makro = windows.makro;
};

TEST_F(RectangleOnX11, ADragGivesTheScreenInsideTheFrame)
{
    struct Case {
        const char* name;
        // What xdotool does between the full frame and the release; empty releases at (300, 250).
        std::string back;
    };
    const Case cases[] = {
        { "down and right", "" },
        { "then up and left keeps the frame", "mousemove 50 60" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The way back starts once a pointer tick has grown the frame.
        const Shot shot = run(ModCapModes::CapRectangle, c.back + " mouseup 1", [&] {
            runCommand("xdotool mousemove 100 100 mousedown 1 mousemove 200 180 mousemove 300 250");
            // 300 - 100 = 200 pixels, in twips. Without this wait the pointer could be back at
            // (50, 60) before a tick had seen it at (300, 250), and the frame would stay smaller.
            EXPECT_TRUE(capsilo::test::waitFor([&] { return overlay.Rechteck->Width() == 200 * 15; }));
        });
        ASSERT_EQ(captureRun.State.CaptureOK, -1);
        // The frame of 200 x 150 pixels less a border pixel on each side, which is also why the
        // crop begins at 101 and ends before 299 and 249.
        ASSERT_EQ(shot.width, 198);
        ASSERT_EQ(shot.height, 148);
        ASSERT_TRUE(writePng(shot, dir.path() / "shot.png"));
        ASSERT_TRUE(cropPng(dir.path() / "before.png", { 101, 101, 299, 249 }, dir.path() / "crop.png"));
        EXPECT_EQ(differingPixels(dir.path() / "shot.png", dir.path() / "crop.png"), 0);
    }
}

TEST_F(RectangleOnX11, CancelsLeaveNothingAndOnlyAKeyStopsTheTimer)
{
    struct Case {
        const char* name;
        std::string input;
        // The expected calls of StopCaptureTimer; -1 leaves the count unchecked.
        int stopped;
    };
    // The release without a drag spans one column, which the border uses up. The held Escape stays
    // down for a tenth of a second, so that a look at the key's state has time to meet it.
    const Case cases[] = {
        { "a release without a drag", "mousemove 100 100 mousedown 1 mousemove 101 160 mouseup 1", 0 },
        { "Escape held", "keydown Escape sleep 0.1 keyup Escape", -1 },
        { "a character key", "key a", 1 },
        { "the right button", "mousemove 200 200 click 3", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one run, so the count starts again at each.
        captureRun.stopped = 0;
        const Shot shot = run(ModCapModes::CapRectangle, c.input);
        EXPECT_TRUE(shot.pixels.empty());
        EXPECT_EQ(captureRun.State.CaptureOK, 0);
        // Escape is also a character key: the poll or the key press may come
        // first.
        if (c.stopped >= 0) {
            EXPECT_EQ(captureRun.stopped, c.stopped);
        }
    }
}

// Compares the screen during the selection with the one before it, twice. With the cross-hair and
// the companions painted black in both pictures nothing may differ; without the masks something
// must, or the overlay had drawn neither.
TEST_F(RectangleOnX11, WhileItShowsTheScreenIsTheFrozenCopyButTheCrossHairAndTheCompanions)
{
    makro.ShowLupe = 1;
    // Starting values that fail the checks at the end if the steps never get as far as comparing.
    long differing = -1, shown = 0;
    run(ModCapModes::CapRectangle, "click 3", [&] {
        // The pointer stands where the copy was taken: the cross-hair runs
        // through it from the first tick, and the companions stand beside it.
        ASSERT_TRUE(capsilo::test::waitFor([&] { return overlay.LineH->Visible(); }));
        // The draw command that blacks out a form, its position and size turned from twips into
        // pixels.
        const auto box = [](const platform::forms::Form& f) {
            const auto px = [](double twips) { return std::to_string(long(twips / 15)); };
            return " -draw 'rectangle " + px(f.Left()) + "," + px(f.Top()) + " " + px(f.Left() + f.Width())
                + "," + px(f.Top() + f.Height()) + "'";
        };
        // Bands of 9 pixels about the cross-hair through (600, 500), over the full 1024 x 768
        // screen: rows 496 to 504 and columns 596 to 604.
        const std::string hide
            = " -fill black -draw 'rectangle 0,496 1023,504' -draw 'rectangle 596,0 604,767'" + box(lupe)
            + box(koordinaten) + " ";
        // Writes to a second file, as the unmasked picture is still needed for the other
        // comparison.
        const auto masked = [&](const char* name) {
            const std::string file = (dir.path() / name).string();
            runCommand("convert " + file + ".png" + hide + file + "-masked.png");
            return file + "-masked.png";
        };
        // Until the server shows what the overlay painted.
        capsilo::test::waitFor([&] {
            if (!rootAsPng(dir.path() / "during.png"))
                return false;
            differing = differingPixels(masked("before"), masked("during"));
            shown = differingPixels(dir.path() / "before.png", dir.path() / "during.png");
            return differing == 0 && shown > 0;
        });
    });
    EXPECT_EQ(differing, 0);
    EXPECT_GT(shown, 0) << "neither cross-hair nor companions on the screen";
}

TEST_F(RectangleOnX11, TheEllipseKeepsItsCornersInTheBackground)
{
    struct Case {
        const char* name;
        int16_t dropShadow;
        uint32_t corner;
        int margin;
    };
    makro.CapBackColor = 0x00FFFF; // yellow as 0x00BBGGRR
    for (const Case c :
        { Case { "with the drop shadow", 1, 0xFF00FF, 180 }, Case { "without", 0, 0xFFFF00, 15 } }) {
        SCOPED_TRACE(c.name);
        makro.DropShadow = c.dropShadow;
        const Shot shot
            = run(ModCapModes::CapEllipse, "mousemove 100 100 mousedown 1 mousemove 300 250 mouseup 1");
        ASSERT_EQ(captureRun.State.CaptureOK, -1);
        // For the width, (3000 + 14 + 180 + 7) / 15 = 213 with the shadow and 202 without; for the
        // height, 2250 twips in place of 3000 give 163 and 152.
        ASSERT_EQ(shot.width, (200 * 15 + 14 + c.margin + 7) / 15);
        ASSERT_EQ(shot.height, (150 * 15 + 14 + c.margin + 7) / 15);
        const auto at = [&](int x, int y) { return shot.pixels[size_t(y) * shot.width + x]; };
        EXPECT_EQ(at(0, 0), c.corner);
        EXPECT_EQ(at(shot.width - 1, shot.height - 1), c.corner);
        // The middle of the frame: the picture starts at the frame's corner (100, 100), so its
        // pixel (100, 75) is screen pixel (200, 175), read from the picture taken before the
        // overlay.
        EXPECT_EQ(at(100, 75), before.pixels[size_t(175) * before.width + 200]);
    }
}

TEST_F(RectangleOnX11, TheCursorIsPartOfTheFrozenPictureAndTheSelection)
{
    makro.CapMouse = 1;
    makro.Quelle = 0;
    // The pointer rests in the area; the frozen copy takes it in.
    runCommand("xdotool mousemove 200 180");
    // The pointer leaves (200, 180) only after the screen was copied, so the cursor has to appear
    // there and not where the drag ends.
    const Shot shot
        = run(ModCapModes::CapRectangle, "mousemove 100 100 mousedown 1 mousemove 300 250 mouseup 1");
    ASSERT_EQ(captureRun.State.CaptureOK, -1);
    // The same selection from the same resting place without the cursor; whatever differs between
    // the two pictures is the cursor.
    const Shot plain = [&] {
        makro.CapMouse = 0;
        runCommand("xdotool mousemove 200 180");
        return run(ModCapModes::CapRectangle, "mousemove 100 100 mousedown 1 mousemove 300 250 mouseup 1");
    }();
    ASSERT_EQ(shot.width, plain.width);
    // The selection begins at screen pixel (101, 101), so 101 is added to get back to the screen:
    // the hot spot (200, 180) is pixel (99, 79) of the picture. A change 40 pixels or more away on
    // either axis counts in changed alone and fails the last check.
    long changed = 0, nearPointer = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.pixels[size_t(y) * shot.width + x] != plain.pixels[size_t(y) * shot.width + x]) {
                ++changed;
                // The cursor's picture lies about the hot spot at (200, 180).
                nearPointer += std::abs(x + 101 - 200) < 40 && std::abs(y + 101 - 180) < 40;
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(nearPointer, changed);
}

TEST_F(RectangleOnX11, TheCompanionsShowAndGoWithTheOverlay)
{
    makro.ShowLupe = 1;
    // Set during the selection, since run itself checks that both companions are gone at the end.
    bool companionsShown = false;
    // Away from the top-left corner, where the companions may stand.
    const Shot shot
        = run(ModCapModes::CapRectangle, "mousemove 600 450 mousedown 1 mousemove 800 600 mouseup 1",
            [&] { companionsShown = lupe.Loaded() && koordinaten.Loaded(); });
    EXPECT_TRUE(companionsShown);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    EXPECT_EQ(shot.width, 198);
}

// The readout as the screen shows it once it stands where `area` (pixels)
// says, or anywhere without one (then set to where it stood), with its
// opening, where the lens shows what each overlay magnifies, painted over;
// then Escape ends the selection.
Shot readoutOnScreen(const std::filesystem::path& dir, CaptureSources& sources,
    void (*source)(CaptureSources&), platform::forms::Form& overlay, FrmKoordinaten& koordinaten,
    std::optional<RECT>& area)
{
    // Each caller passes its own folder, so the second readout does not overwrite the files of the
    // first.
    std::filesystem::create_directories(dir);
    const std::filesystem::path root = dir / "root.png", readout = dir / "readout.png";
    std::optional<ChildProcess> escape;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!overlay.Loaded() || !overlay.Visible() || !koordinaten.Loaded())
            return;
        const auto px = [](double twips) { return static_cast<int>(twips / 15); };
        const RECT at { px(koordinaten.Left()), px(koordinaten.Top()),
            px(koordinaten.Left() + koordinaten.Width()), px(koordinaten.Top() + koordinaten.Height()) };
        const bool placed = !area || (at.left == area->left && at.top == area->top);
        // Goes on waiting for the pointer's position in the caption and for the wanted place, but
        // for 5 seconds at most. After that the readout is taken as it stands, so a wrong one
        // shows up in the comparison and the selection still ends.
        if ((koordinaten.LXY->Caption() != "500 X 400" || !placed) && waited.elapsed() < 5000)
            return;
        poll.stop();
        // Hands the place back to the caller, which passes it on as the target for the next
        // overlay.
        area = at;
        // Until the server shows the pair where it was placed.
        std::string last;
        capsilo::test::waitFor([&] {
            if (!rootAsPng(root) || !cropPng(root, at, readout))
                return false;
            const std::string now = runCommand("md5sum < '" + readout.string() + "'");
            // Done when two pictures in a row have the same checksum; exchange stores the new one
            // and gives the former for the comparison.
            return std::exchange(last, now) == now;
        });
        // A filled circle about (80, 97) through (80, 170), so with a radius of 73 pixels.
        runCommand("convert '" + readout.string() + "' -fill black -draw 'circle 80,97 80,170' '"
            + readout.string() + "'");
        escape.emplace(
            std::vector<std::string> { "xdotool", "keydown", "Escape", "sleep", "0.1", "keyup", "Escape" });
    });
    poll.start();
    source(sources);
    poll.stop();
    // The process was never started if the overlay and the readout did not load.
    EXPECT_TRUE(escape && escape->endsWithin(5s));
    return shotOf(platform::forms::LoadPicture(readout.string()));
}

TEST_F(RectangleOnX11, TheCompanionsLookAsTheFreehandOverlaysDo)
{
    platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    makro.ShowLupe = 1;
    // The place whose caption, 500 X 400, readoutOnScreen waits for.
    runCommand("xdotool mousemove 500 400");
    // A set of its own on the same boxes, so that naming the freehand overlay in it leaves the set
    // of the rectangle windows alone.
    CapturePictures pictures { form.CapturedPic, form.tmpPicBox, form.DCPic };
    capsilo::test::RegionWindows freehand { state, pictures, makro };
    pictures.RegionOverlay = &freehand.region;
    CaptureSources freehandSources { state, pictures, captureRun, makro, &freehand.windows };
    // Empty for the freehand overlay, whose readout may stand anywhere; its place then binds the
    // rectangle overlay's, as the lens and its surroundings compare only at the same spot.
    std::optional<RECT> area;
    const Shot expected = readoutOnScreen(dir.path() / "freehand", freehandSources, ModCapModes::CapFreehand,
        freehand.region, freehand.koordinaten, area);
    // Two empty pictures would also be equal, so the first has to hold something before the
    // comparison means anything.
    ASSERT_GT(expected.width, 0);

    CaptureSources rectangleSources { state, windows.shared, captureRun, makro, &windows.windows };
    const Shot shown = readoutOnScreen(
        dir.path() / "rectangle", rectangleSources, ModCapModes::CapRectangle, overlay, koordinaten, area);
    EXPECT_EQ(shown.width, expected.width);
    EXPECT_TRUE(shown == expected) << "the readout differs from the freehand overlay's";
}

} // namespace

} // namespace capturex11
