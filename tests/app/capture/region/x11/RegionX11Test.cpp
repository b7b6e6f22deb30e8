/*
 * Runs the polygon and freehand sources on a live X server, with xdotool moving the pointer and
 * pressing keys, and xwininfo and a root window dump showing the result from outside. run() starts
 * a polling timer and calls the source; once the overlay is viewable, the timer hooks the picture
 * box's handlers and starts the script within the source's wait. The hooks log pointer events in
 * `seen`, and a step waits for its entry there before the next is sent. A test of a cut-out has to
 * call rootBefore() before run(), because the buffer is compared with that shot.
 */
#include "tests/app/capture/x11/CaptureX11Fixture.h"

#include "app/capture/ModCapModes.h"
#include "tests/app/capture/region/RegionWindows.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"
#include "tests/support/GuiTest.h"

#include <QTimer>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace capturex11 {

namespace {

using platform::desktop::POINT;

constexpr std::uint32_t kKey = 0xFF00FF;

// The pixels of a PNG, through ImageMagick.
Shot readPng(const std::filesystem::path& png, int width, int height)
{
    // Written beside the PNG: before.png gives before.png.bgra.
    const std::filesystem::path raw = png.string() + ".bgra";
    // Starts as a failure, so the command counts as successful only if a status of 0 is reported.
    int status = -1;
    runCommand("convert '" + png.string() + "' -depth 8 bgra:'" + raw.string() + "'", &status);
    Shot shot;
    if (status != 0)
        return shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(std::size_t(width) * height);
    std::ifstream in(raw, std::ios::binary);
    in.read(reinterpret_cast<char*>(shot.pixels.data()),
        static_cast<std::streamsize>(shot.pixels.size() * sizeof(std::uint32_t)));
    // The size comes from the caller, not from the PNG. A file with fewer than width * height * 4
    // bytes ends the read early and gives an empty shot, which expectCutOut rejects.
    if (!in)
        return {};
    // On a little-endian machine the bytes B, G, R, A read as 0xAARRGGBB: 10 20 30 FF becomes
    // 0xFF302010, and the mask leaves 0x302010.
    for (std::uint32_t& p : shot.pixels)
        p &= 0xFFFFFF;
    return shot;
}

// The pointer events the overlay's picture box has handled.
struct Seen {
    enum Kind { Down, Move, Up } kind;
    int16_t button;
    int x, y; // pixels
};

class RegionOnX11 : public CaptureOnX11 {
protected:
    void SetUp() override
    {
        form.Load();
        makro.CapMouse = 0;
        makro.ShowLupe = 0;
        // Set only here because the overlay is itself built from boxes and does not exist yet when
        // boxes is initialised.
        boxes.RegionOverlay = &region;
    }
    void TearDown() override
    {
        form.Unload();
        capsilo::test::flushDeletes();
    }

    // Does not wait for an event, so it also works while no overlay is up to receive one.
    void pointerTo(int x, int y)
    {
        runCommand("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
    }

    // Away from every outline and from where the companions stand beside
    // it, so that every step of a script is a move.
    static constexpr POINT kRest { 1000, 740 };

    // The screen as `xwd -root` shows it, once it is still, with the
    // pointer at rest.
    Shot rootBefore()
    {
        pointerTo(kRest.x, kRest.y);
        // Used for its size only; the pixels to compare with come from the PNG.
        const Shot still = stillScreen();
        const std::filesystem::path png = dir.path() / "before.png";
        EXPECT_TRUE(rootAsPng(png));
        return readPng(png, still.width, still.height);
    }

    // Runs the source; once the overlay is viewable the script runs inside
    // its wait, with the overlay's handled pointer events in `seen`.
    void run(void (*source)(CaptureSources&), const std::function<void()>& script)
    {
        capsilo::test::prepareBuffer(*form.CapturedPic, captureRun);
        // A test may call run() more than once, and entries of an earlier run must not satisfy a
        // later step.
        seen.clear();
        overlayWindows.clear();
        QTimer starter;
        starter.setInterval(5);
        QObject::connect(&starter, &QTimer::timeout, [&] {
            // The viewable test comes last as it starts a process each time; the two cheap ones
            // hold it back until there is a window to ask about.
            if (!region.Loaded() || !region.Visible() || !viewable(region.hWnd()))
                return;
            // Stopped before the script, which handles events while it waits: the timer would
            // otherwise fire again and start the script inside itself.
            starter.stop();
            // The handles are kept because expectClosed asks the X server about these windows
            // after the forms have been unloaded.
            overlayWindows.push_back(region.hWnd());
            for (platform::forms::Form* companion : { static_cast<platform::forms::Form*>(&lupe),
                     static_cast<platform::forms::Form*>(&koordinaten) })
                if (companion->Loaded())
                    overlayWindows.push_back(companion->hWnd());
            watchPointer();
            script();
        });
        starter.start();
        CaptureSources sources { state, boxes, captureRun, makro, &overlay.windows };
        // Returns only when the selection has ended, so the timer and the script's captures live
        // long enough.
        source(sources);
    }

    // Asks the X server and not the form. A window that no longer exists prints only an error,
    // which is dropped, and so counts as not viewable.
    static bool viewable(HWND window)
    {
        return runCommand("xwininfo -id " + std::to_string(window) + " 2>/dev/null").find("IsViewable")
            != std::string::npos;
    }

    // xdotool's command, then events until the overlay has handled what it
    // caused.
    void xdotool(const std::string& command, Seen::Kind kind, int x, int y)
    {
        // Only entries from here on count, so an earlier event at the same place cannot pass for
        // this one.
        const std::size_t before = seen.size();
        runCommand("xdotool " + command);
        const bool handled = capsilo::test::waitFor([&] {
            for (std::size_t i = before; i < seen.size(); ++i)
                if (seen[i].kind == kind && seen[i].x == x && seen[i].y == y)
                    return true;
            // Once the overlay has gone no further event can arrive, so the wait ends here too.
            return !region.Loaded();
        });
        EXPECT_TRUE(handled) << command;
    }
    // The pointer must not be at p already: the server reports no motion then, and the wait would
    // run out.
    void moveTo(POINT p)
    {
        xdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y), Seen::Move, p.x, p.y);
    }
    // The command carries no coordinates, so `at` has to be where the pointer stands; it is used
    // only to recognise the event.
    void button(const char* action, int number, POINT at)
    {
        xdotool(std::string(action) + " " + std::to_string(number),
            std::string(action) == "mouseup" ? Seen::Up : Seen::Down, at.x, at.y);
    }
    void clickAt(POINT p)
    {
        moveTo(p);
        button("mousedown", 1, p);
        button("mouseup", 1, p);
    }
    void finishAt(POINT p)
    {
        moveTo(p);
        // Sent without waiting for its events, since the right button ends the selection and the
        // overlay may be gone before the release.
        runCommand("xdotool click 3");
    }

    // What the overlay left: the outline's bounding box plus 10 pixels, the
    // screen before the overlay inside the outline, KeyColor outside it.
    void expectCutOut(const Shot& before, const std::vector<POINT>& corners)
    {
        EXPECT_EQ(captureRun.State.CaptureOK, -1);
        const Shot shot = shotOf(form.CapturedPic->Picture());
        // Comes before the loop because the loop indexes the earlier shot, which is empty if it
        // could not be taken or converted.
        ASSERT_FALSE(before.pixels.empty());
        const capsilo::test::Box box = capsilo::test::boundingBox(corners);
        ASSERT_EQ(shot.width, box.right - box.left + 10);
        ASSERT_EQ(shot.height, box.bottom - box.top + 10);
        // One test below feeds both error counts: in.odd == (got == kKey) holds for a keyed pixel
        // inside the outline and for a shown one outside it.
        long keyedInside = 0, shownOutside = 0, notTheScreen = 0, margin = 0, inside = 0, outside = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                const std::uint32_t got = shot.pixels[std::size_t(y) * shot.width + x];
                const int sx = box.left + x, sy = box.top + y;
                if (x >= shot.width - 10 || y >= shot.height - 10)
                    margin += got != kKey;
                // Applies right up to the edges, without tolerance: whichever side a pixel falls
                // on, it is either keyed or exactly the earlier screen.
                if (got != kKey)
                    notTheScreen += got != before.pixels[std::size_t(sy) * before.width + sx];
                // Two pixels either side of an edge may go either way.
                const capsilo::test::Inside in = capsilo::test::insideOutline(corners, sx + 0.5, sy + 0.5);
                if (in.distance <= 2)
                    continue;
                (in.odd ? inside : outside)++;
                (in.odd ? keyedInside : shownOutside) += in.odd == (got == kKey);
            }
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
        EXPECT_EQ(keyedInside, 0);
        EXPECT_EQ(shownOutside, 0);
        EXPECT_EQ(notTheScreen, 0) << "lines, cross-hair or companions in the cut-out";
        EXPECT_EQ(margin, 0);
        expectClosed();
    }

    void expectClosed()
    {
        EXPECT_FALSE(state.PolygonSelectionActive);
        EXPECT_FALSE(state.FreehandSelectionActive);
        // Without a recorded window the loop below would check nothing and pass.
        EXPECT_FALSE(overlayWindows.empty());
        // Polled, as the server may take a moment to unmap a window after the source has returned.
        for (HWND window : overlayWindows)
            EXPECT_TRUE(eventually([&] { return !viewable(window); })) << "window " << window << " stays";
    }

    // The order of these members matters: boxes reads pointers out of form, overlay is built from
    // boxes and makro, and the three references are taken from overlay.
    capsilo::test::CaptureBoxes form;
    capsilo::test::IdleRun captureRun;
    clsMakro makro;
    CapturePictures boxes { form.CapturedPic, form.tmpPicBox, form.DCPic };
    capsilo::test::RegionWindows overlay { state, boxes, makro };
    FrmRegion& region = overlay.region;
    FrmLupe& lupe = overlay.lupe;
    FrmKoordinaten& koordinaten = overlay.koordinaten;
    std::vector<Seen> seen;
    std::vector<HWND> overlayWindows;
    capsilo::test::TempDir dir;

private:
    void watchPointer()
    {
        platform::forms::PictureBox& box = *region.Picture1;
        // Wraps a handler in one that logs the event first and then passes it on. The original is
        // copied into the lambda before the assignment replaces it, so the wrapper does not call
        // itself.
        const auto watch = [this](platform::forms::MouseEventHandler& handler, Seen::Kind kind) {
            handler = [this, kind, original = handler](int16_t b, int16_t s, float x, float y) {
                // Twips to pixels: 900 / 15 = 60.
                seen.push_back({ kind, b, static_cast<int>(x / 15), static_cast<int>(y / 15) });
                original(b, s, x, y);
            };
        };
        watch(box.MouseDown, Seen::Down);
        watch(box.MouseMove, Seen::Move);
        watch(box.MouseUp, Seen::Up);
    }
};

TEST_F(RegionOnX11, ThreeClicksAndARightClickGiveTheTriangleOnTheFrozenScreen)
{
    const std::vector<POINT> triangle { { 60, 60 }, { 500, 120 }, { 200, 330 } };
    // The companions follow the pointer and stay out of the cut-out.
    makro.ShowLupe = 1;
    const Shot before = rootBefore();
    std::string overlayKind;
    run(ModCapModes::CapPolygon, [&] {
        // Read inside the script, while the window still exists.
        overlayKind = runCommand("xwininfo -all -id " + std::to_string(region.hWnd()));
        for (const POINT& c : triangle)
            clickAt(c);
        finishAt({ 600, 500 });
    });
    expectCutOut(before, triangle);
    // With override redirect the window manager neither moves nor frames the overlay, so it can
    // cover the whole 1024 by 768 screen.
    EXPECT_NE(overlayKind.find("Override Redirect State: yes"), std::string::npos) << overlayKind;
    EXPECT_NE(overlayKind.find("Width: 1024"), std::string::npos);
    EXPECT_NE(overlayKind.find("Height: 768"), std::string::npos);
}

TEST_F(RegionOnX11, ASelfCrossingFreehandOutlineLeavesItsTwiceEnclosedAreaKeyed)
{
    // A pentagram, drawn in one stroke along its edges; its inner pentagon
    // is enclosed twice.
    const std::vector<POINT> star { { 300, 40 }, { 420, 400 }, { 110, 170 }, { 490, 170 }, { 180, 400 } };
    const Shot before = rootBefore();
    run(ModCapModes::CapFreehand, [&] {
        moveTo(star[0]);
        button("mousedown", 1, star[0]);
        // Keeps the last position reached, which the button release needs after the loop.
        POINT at = star[0];
        // Along every edge, the closing one short of the start.
        for (std::size_t i = 1; i <= star.size(); ++i) {
            const POINT from = star[i - 1], to = star[i % star.size()];
            // Four moves take an edge to its end; the closing edge gets three and stops at
            // (270,130), a quarter short of (300,40), leaving the rest for the source to close.
            for (int step = 1; step <= (i < star.size() ? 4 : 3); ++step) {
                // The division drops less than a pixel at the points in between, and the fourth
                // step lands exactly on the corner.
                at = { from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4 };
                moveTo(at);
            }
        }
        button("mouseup", 1, at);
        finishAt({ 700, 600 });
    });
    expectCutOut(before, star);
    // The middle of the star, enclosed twice.
    const Shot shot = shotOf(form.CapturedPic->Picture());
    // Screen pixel (300,230) less the star's left edge 110 and top edge 40, so column 190 of row
    // 190.
    EXPECT_EQ(shot.pixels[std::size_t(230 - 40) * shot.width + (300 - 110)], kKey);
}

TEST_F(RegionOnX11, EscapeHeldLeavesAnEmptyBufferAndNoWindowBehind)
{
    makro.ShowLupe = 1;
    for (void (*source)(CaptureSources&) : { ModCapModes::CapPolygon, ModCapModes::CapFreehand }) {
        pointerTo(kRest.x, kRest.y);
        // Declared outside the script because the process may outlive the overlay.
        ChildProcess escape;
        run(source, [&] {
            clickAt({ 100, 100 });
            clickAt({ 300, 120 });
            // Runs beside the test, so the script can return and the source's wait can see the key
            // during the 0.1 seconds it is held.
            escape = ChildProcess({ "xdotool", "keydown", "Escape", "sleep", "0.1", "keyup", "Escape" });
        });
        // Waits until the key is up again, so that the next source does not start with Escape
        // held.
        EXPECT_TRUE(escape.endsWithin(5s));
        EXPECT_FALSE(platform::ole::hasPicture(form.CapturedPic->Picture()));
        EXPECT_EQ(captureRun.State.CaptureOK, 0);
        EXPECT_EQ(overlayWindows.size(), 3u) << "the overlay and its two companions";
        expectClosed();
    }
}

TEST_F(RegionOnX11, FewerThanThreeCornersAreACancel)
{
    pointerTo(kRest.x, kRest.y);
    run(ModCapModes::CapPolygon, [&] {
        clickAt({ 100, 100 });
        clickAt({ 400, 300 });
        // The place of the right click must not count as the third corner.
        finishAt({ 500, 500 });
    });
    EXPECT_FALSE(platform::ole::hasPicture(form.CapturedPic->Picture()));
    EXPECT_EQ(captureRun.State.CaptureOK, 0);
    expectClosed();
}

} // namespace

} // namespace capturex11
