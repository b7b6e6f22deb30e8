/*
 * Runs the capture sources of ModCapModes on a fake desktop and compares the picture they leave
 * with pixels worked out from the screen's pattern. A test sets up windows, screen and pointer,
 * then run() resets the buffer and hands the source its boxes, state and profile. The outcome is
 * read from two places, the picture in form.CapturedPic and captureRun.State.CaptureOK, which is
 * -1 after a capture and stays 0 when there was nothing to copy or the source failed.
 */
#include "app/capture/ModCapModes.h"
#include "app/foundation/ModWindowsVersion.h"
#include "app/imaging/KeyColor.h"
#include "platform/core/VbError.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"
#include "tests/app/capture/sources/IdleRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace platform::desktop;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;

namespace {

// Reads the same with red and blue swapped, so one constant serves as the box's BackColor and as a
// pixel of the result.
constexpr uint32_t kKey = 0xFF00FF;

class CaptureSourcesTest : public capsilo::test::ScreenCopyTest {
protected:
    void SetUp() override
    {
        ScreenCopyTest::SetUp();
        // No rounded corners: the pixels below are the copy and the shape.
        ModWindowsVersion::SetVersionSource([](platform::core::OSVERSIONINFOA* info) {
            // Version 5.1 on platform 2 is Windows XP. The sources see it whatever system the
            // tests run on.
            info->dwMajorVersion = 5;
            info->dwMinorVersion = 1;
            info->dwPlatformId = 2;
            return true;
        });
        useScreen(400, 300);
    }
    void TearDown() override
    {
        // The version source is not part of the fixture object and would stay in force for later
        // tests if it were not cleared here.
        ModWindowsVersion::SetVersionSource({});
        ScreenCopyTest::TearDown();
    }

    // Runs the source on the buffer as the capture run prepares it.
    void run(const std::function<void(CaptureSources&)>& source)
    {
        platform::forms::PictureBox& buffer = *form.CapturedPic;
        buffer.AutoRedraw(true);
        // Tests call run several times on the same box. Without this and the reset of CaptureOK,
        // the result of an earlier source could pass for that of the next.
        buffer.Picture(nullptr);
        captureRun.State.CaptureOK = 0;
        buffer.BackColor(kKey);
        // A size no test expects, so the sizes checked afterwards are the source's own doing.
        buffer.Width(1);
        buffer.Height(1);
        CaptureSources sources { state, pictures(), captureRun, makro };
        // Nothing is caught here: a VbError from the source reaches the test, with CaptureOK left
        // as the source had it.
        source(sources);
    }

    // Adds a visible window whose client area is its whole rectangle. The rectangle is in screen
    // coordinates, while the shape's parts count from the window's top left corner.
    HWND shapedWindow(RECT rect, std::vector<RECT> shape)
    {
        FakeDesktop::Window w;
        w.facts.className = "Shaped";
        w.facts.title = "shaped";
        w.facts.rect = w.facts.client = rect;
        w.facts.visible = true;
        w.shape = std::move(shape);
        return desktop->addWindow(w);
    }

    // The screen's pixels under the window's rectangle where its shape and
    // the 400 x 300 screen hold them, the key colour elsewhere.
    static std::vector<uint32_t> expectedWindow(const RECT& r, const std::vector<RECT>& shape)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < r.bottom - r.top; ++y)
            for (int x = 0; x < r.right - r.left; ++x) {
                // No shape means the whole rectangle, which lets the desktop test use this
                // function with an empty list.
                bool inShape = shape.empty();
                // The shape is the union of its parts; left and top belong to a part, right and
                // bottom do not.
                for (const RECT& s : shape)
                    inShape = inShape || (x >= s.left && x < s.right && y >= s.top && y < s.bottom);
                const int sx = r.left + x, sy = r.top + y;
                // For a window from x = 360 to 440, column 39 is screen column 399 and still
                // copied, while columns 40 to 79 take the key colour.
                const bool onScreen = sx >= 0 && sy >= 0 && sx < 400 && sy < 300;
                pixels.push_back(inShape && onScreen ? screenPixel(sx, sy) : kKey);
            }
        return pixels;
    }

    const platform::ole::Picture& result() const { return form.CapturedPic->Picture(); }
    bool hasResult() const { return platform::ole::hasPicture(result()); }

    capsilo::test::IdleRun captureRun;
    clsMakro makro;
};

// A body with a hole and a narrower foot.
const std::vector<RECT> kShape
    = { { 0, 0, 80, 10 }, { 0, 10, 20, 20 }, { 30, 10, 80, 20 }, { 0, 20, 80, 30 }, { 10, 30, 50, 40 } };

// Each position is captured twice, as the foreground window and as a chosen one. The result keeps
// the window's full 80 x 40 pixels even where part of it lies off the screen; that part is filled
// with the key colour instead of being cut away.
TEST_F(CaptureSourcesTest, AWindowIsItsRectangleCutToItsShapeAndClippedToTheDesktop)
{
    const struct {
        const char* name;
        RECT rect;
    } cases[] = {
        { "inside the screen", { 100, 100, 180, 140 } },
        { "left edge at 0, top at 50", { 0, 50, 80, 90 } },
        { "half beyond the right edge", { 360, 100, 440, 140 } },
        { "above and left of the screen", { -8, -8, 72, 32 } },
        { "beyond the bottom right corner", { 380, 280, 460, 320 } },
    };
    for (const auto& c : cases) {
        for (bool chosen : { false, true }) {
            const HWND window = shapedWindow(c.rect, kShape);
            const HWND other = addWindow("Other", "other", { 1, 1, 20, 20 });
            // For the chosen window the foreground goes to another one of 19 x 19 pixels, so a
            // source that took the foreground window instead would fail on the size.
            desktop->setForeground(chosen ? other : window);
            HWND picked = window;
            run([&](CaptureSources& s) {
                if (chosen)
                    ModCapModes::CapChosenWindow(s, picked);
                else
                    ModCapModes::CapWindow(s);
            });
            const std::string name = std::string(c.name) + (chosen ? ", chosen" : ", foreground");
            // -1 is True as Visual Basic counts it.
            EXPECT_EQ(captureRun.State.CaptureOK, -1) << name;
            ASSERT_TRUE(hasResult()) << name;
            EXPECT_EQ(result()->pixelWidth(), 80) << name;
            EXPECT_EQ(result()->pixelHeight(), 40) << name;
            EXPECT_EQ(pixelsOfPicture(result()), expectedWindow(c.rect, kShape)) << name;
            // The second box must not keep a picture once the capture is done.
            EXPECT_FALSE(platform::ole::hasPicture(form.tmpPicBox->Picture())) << name;
            EXPECT_EQ(picked, window) << name;
            // Both windows go before the next round, so that no case sees those of an earlier one.
            desktop->removeWindow(window);
            desktop->removeWindow(other);
        }
    }
    EXPECT_TRUE(messages.empty());
}

// One desktop with two overlapping windows serves three sources in turn. This works because run()
// empties the buffer before each of them.
TEST_F(CaptureSourcesTest, ClientAreaDesktopAndAllWindowsCopyTheirAreas)
{
    FakeDesktop::Window w;
    w.facts.className = "Editor";
    w.facts.title = "editor";
    w.facts.rect = { 100, 100, 300, 260 };
    w.facts.client = { 110, 130, 290, 250 };
    w.facts.visible = true;
    w.facts.bordered = true;
    desktop->setForeground(desktop->addWindow(w));
    addWindow("Viewer", "viewer", { 250, 20, 330, 120 }, false);

    run(ModCapModes::CapClientArea);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    ASSERT_TRUE(hasResult());
    // The client area in screen coordinates, 180 x 120 pixels, without the frame around it.
    std::vector<uint32_t> client;
    for (int y = 130; y < 250; ++y)
        for (int x = 110; x < 290; ++x)
            client.push_back(screenPixel(x, y));
    EXPECT_EQ(result()->pixelWidth(), 180);
    EXPECT_EQ(pixelsOfPicture(result()), client);

    run(ModCapModes::CapDesktop);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    ASSERT_TRUE(hasResult());
    EXPECT_EQ(result()->pixelWidth(), 400);
    EXPECT_EQ(result()->pixelHeight(), 300);
    EXPECT_EQ(pixelsOfPicture(result()), expectedWindow({ 0, 0, 400, 300 }, {}));

    run(ModCapModes::CapAllWindows);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    ASSERT_TRUE(hasResult());
    const std::vector<uint32_t> all = pixelsOfPicture(result());
    ASSERT_EQ(all.size(), 400u * 300u);
    // Counts the differing pixels, so a failure reports one number rather than two lists of 120000
    // values.
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            // The two windows share x 250 to 299 and y 100 to 119. What neither covers must show
            // the key colour, not the screen.
            const bool covered
                = (x >= 100 && x < 300 && y >= 100 && y < 260) || (x >= 250 && x < 330 && y >= 20 && y < 120);
            wrong += all[static_cast<size_t>(y) * 400 + x] != (covered ? screenPixel(x, y) : kKey);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(messages.empty());
}

// The whole screen is white, so every pixel of the 100 x 60 client has to come out as 0.
TEST_F(CaptureSourcesTest, TheConsoleSourceTurnsAWhiteClientBlack)
{
    desktop->setScreen(400, 300, 0xFFFFFF);
    desktop->setForeground(addWindow("Console", "console", { 40, 30, 140, 90 }));
    run(ModCapModes::CapDosWindow);
    EXPECT_EQ(captureRun.State.CaptureOK, -1);
    ASSERT_TRUE(hasResult());
    EXPECT_EQ(result()->pixelWidth(), 100);
    EXPECT_EQ(result()->pixelHeight(), 60);
    EXPECT_EQ(pixelsOfPicture(result()), std::vector<uint32_t>(100 * 60, 0));
    // The box has to end up in twips, whatever unit the source reads its pixels in.
    EXPECT_EQ(form.CapturedPic->ScaleMode(), platform::forms::vbTwips);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureSourcesTest, TheCursorIsDrawnOnlyWhenTheProfileAsks)
{
    // Never a pixel of the screen pattern.
    constexpr uint32_t kCursorColour = 0xFF8000;
    CursorImage cursor;
    cursor.width = cursor.height = 3;
    // Nine opaque pixels of one colour: the alpha byte is full, so the colour arrives unmixed and
    // can be searched for exactly.
    cursor.argb.assign(9, 0xFF000000 | kCursorColour);
    cursor.serial = 3;
    desktop->setCursor(cursor);
    desktop->setPointer({ 150, 170 });
    desktop->setForeground(addWindow("Editor", "editor", { 100, 100, 300, 260 }));
    // The pointer at 150, 170 lies 50, 70 inside the window at 100, 100. Each source sets the
    // cursor off by its own amount, so its corner is expected at 39, 59 in the window, 140, 161 on
    // the desktop and 141, 161 among all windows.
    const struct {
        const char* name;
        int16_t quelle;
        void (*source)(CaptureSources&);
        POINT at; // the cursor's top-left pixel in the capture
    } cases[] = {
        { "window", 4, ModCapModes::CapWindow, { 50 - 11, 70 - 11 } },
        { "desktop", 7, ModCapModes::CapDesktop, { 150 - 10, 170 - 9 } },
        { "all windows", 5, ModCapModes::CapAllWindows, { 150 - 9, 170 - 9 } },
    };
    for (const auto& c : cases)
        for (int16_t capMouse : { 0, 1 }) {
            makro.Quelle = c.quelle;
            makro.CapMouse = capMouse;
            run(c.source);
            ASSERT_TRUE(hasResult()) << c.name;
            const std::vector<uint32_t> pixels = pixelsOfPicture(result());
            const int w = result()->pixelWidth();
            std::optional<POINT> found;
            // Rows are scanned from the top, so the first hit is the cursor's top left pixel. In
            // the window capture, 200 pixels wide, index 11839 gives x = 39 and y = 59.
            for (size_t i = 0; i < pixels.size() && !found; ++i)
                if (pixels[i] == kCursorColour)
                    found = POINT { static_cast<int32_t>(i % w), static_cast<int32_t>(i / w) };
            if (capMouse == 1) {
                ASSERT_TRUE(found) << c.name;
                EXPECT_EQ(found->x, c.at.x) << c.name;
                EXPECT_EQ(found->y, c.at.y) << c.name;
            } else {
                EXPECT_FALSE(found) << c.name;
            }
            EXPECT_EQ(captureRun.State.CaptureOK, -1) << c.name;
        }
}

TEST_F(CaptureSourcesTest, NoPictureOrAnEmptyWindowLeavesCaptureOKFalse)
{
    // Added and removed again to get a handle that did belong to a window but no longer does.
    const HWND vanished = addWindow("Gone", "gone", { 10, 10, 50, 50 });
    desktop->removeWindow(vanished);
    FakeDesktop::Window clientless;
    clientless.facts.rect = { 10, 10, 50, 50 };
    // Left equals right and top equals bottom: the window itself has a size, its client area has
    // none.
    clientless.facts.client = { 30, 30, 30, 30 };
    clientless.facts.visible = true;
    const HWND noClient = desktop->addWindow(clientless);
    HWND picked = vanished;
    platform::forms::PictureBox* none = nullptr;
    // The console's pixel reading and the all-windows copy show their
    // messages; the others find nothing to copy.
    const struct {
        const char* name;
        HWND foreground;
        std::function<void(CaptureSources&)> source;
        size_t messages = 0;
        bool desktopWithoutPixels = false;
        bool withoutDesktopBox = false;
    } cases[] = {
        { "a vanished chosen window", 0,
            [&](CaptureSources& s) { ModCapModes::CapChosenWindow(s, picked); } },
        { "no foreground window", 0, ModCapModes::CapWindow },
        { "a client without pixels", noClient, ModCapModes::CapClientArea },
        { "a console without pixels", noClient, ModCapModes::CapDosWindow, 1 },
        { "a desktop without pixels", 0, ModCapModes::CapDesktop, 0, true },
        { "all windows without the desktop box", 0, ModCapModes::CapAllWindows, 1, false, true },
    };
    for (const auto& c : cases) {
        // A single monitor with an empty rectangle leaves a desktop of no pixels. The screen is
        // set back to 400 x 300 at the end of each round.
        if (c.desktopWithoutPixels)
            desktop->setMonitors({ Monitor { "primary", { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, true } });
        desktop->setForeground(c.foreground);
        // The expected number of messages is per case.
        messages.clear();
        run([&](CaptureSources& s) {
            // The box can be taken away only in here, since run() builds the sources itself just
            // before it calls this.
            if (c.withoutDesktopBox)
                s.pictures.tmpPicBox = none;
            c.source(s);
        });
        EXPECT_EQ(captureRun.State.CaptureOK, 0) << c.name;
        EXPECT_FALSE(hasResult()) << c.name;
        EXPECT_EQ(messages.size(), c.messages) << c.name;
        useScreen(400, 300);
    }
    EXPECT_EQ(picked, vanished);
}

// The capture box is missing, so each source raises error 91. All but the client area put a block
// with their name and the error number at the front of the error's source text.
TEST_F(CaptureSourcesTest, FailuresCarryTheSourceBlockExceptTheClientArea)
{
    desktop->setForeground(addWindow("Editor", "editor", { 100, 100, 300, 260 }));
    platform::forms::PictureBox* none = nullptr;
    const struct {
        const char* name;
        void (*source)(CaptureSources&);
        std::string block;
    } cases[] = {
        { "window", ModCapModes::CapWindow, "\nModul:CapWindow\nError:91\n" },
        { "desktop", ModCapModes::CapDesktop, "\nModul:CapDesktop\nError:91\n" },
        { "console", ModCapModes::CapDosWindow, "\nModul:CapDosWindow\nError:91\n" },
        { "all windows", ModCapModes::CapAllWindows, "\nModul:CapAllWindows\nError:91\n" },
        // No handler of its own: the failure arrives as raised.
        { "client area", ModCapModes::CapClientArea, "" },
    };
    for (const auto& c : cases) {
        captureRun.State.CaptureOK = 0;
        // Built by hand because run() would hand over the real capture box.
        CaptureSources sources { state, { none, form.tmpPicBox, form.DCPic }, captureRun, makro };
        try {
            c.source(sources);
            // Reached only if the source returned normally, which would otherwise go unnoticed.
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const platform::core::VbError& e) {
            EXPECT_EQ(e.number(), platform::core::vbErrObjectNotSet) << c.name;
            if (c.block.empty())
                EXPECT_EQ(e.source(), "") << c.name;
            else
                EXPECT_TRUE(e.source().starts_with(c.block)) << c.name << ": " << e.source();
        }
        EXPECT_EQ(captureRun.State.CaptureOK, 0) << c.name;
    }
}

// The window has a size but the desktop has no pixels to copy from. Unlike the desktop source,
// which ends quietly in that state, the window source raises error 481.
TEST_F(CaptureSourcesTest, AWindowSourceWithoutADesktopCopyFailsThroughTheChain)
{
    desktop->setMonitors({ Monitor { "primary", { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, true } });
    desktop->setForeground(shapedWindow({ 100, 100, 180, 140 }, kShape));
    try {
        run(ModCapModes::CapWindow);
        ADD_FAILURE() << "no failure";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrInvalidPicture);
        EXPECT_TRUE(e.source().starts_with("\nModul:CapWindow\nError:481\n")) << e.source();
    }
    // run() set this to 0 before the call, and the failing source must not have changed it.
    EXPECT_EQ(captureRun.State.CaptureOK, 0);
}

} // namespace
