/*
 * Runs Capture in its different modes on the patterned screen and checks the size, the origin and
 * the pixels of what comes back. Because each screen pixel encodes its own position, a copy taken
 * from the wrong place fails even when its size is right. The window handle is passed by
 * reference, so the tests also check whether a mode replaces it or leaves it alone. CopyDCPicture,
 * which turns the buffer box into a picture, is tested directly for its rounding.
 */
#include "app/capture/FrozenOverlay.h"
#include "app/capture/ModCapDC.h"
#include "app/capture/ModCapture.h"
#include "platform/core/VbError.h"
#include "tests/app/capture/screencopy/ScreenCopyFixture.h"

#include <gtest/gtest.h>

using namespace platform::desktop;
using capsilo::test::pixelsOfPicture;
using capsilo::test::screenPixel;
using ModCapture::Capture;

namespace {

using ScreenCopy = capsilo::test::ScreenCopyTest;

// The frozen desktop as the rectangle overlay shows it.
class FrozenCanvas : public FrozenOverlay {
public:
    platform::gdi::HDC Picture1hDC() const override { return canvas.dc; }
    // The rectangle that the test copies, 40 by 30 from (10, 20), ends at (50, 50) and so lies
    // well inside this canvas.
    capsilo::test::Canvas canvas { 100, 80, [](int x, int y) { return screenPixel(x, y); } };
};

// Whether the picture shows the screen from (left, top) on.
::testing::AssertionResult showsScreenAt(const platform::ole::Picture& picture, int left, int top)
{
    if (!platform::ole::hasPicture(picture))
        return ::testing::AssertionFailure() << "no picture";
    const std::vector<uint32_t> pixels = capsilo::test::pixelsOfPicture(picture);
    const int w = picture->pixelWidth();
    // Only the pixels the picture has are compared, so a picture that is too small would pass;
    // callers check the size separately.
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < w; ++x)
            if (pixels[static_cast<size_t>(y) * w + x] != screenPixel(left + x, top + y))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
    return ::testing::AssertionSuccess();
}

TEST_F(ScreenCopy, DesktopModeCopiesTheScreenAtTheExtentOnce)
{
    // The extent spans both monitors: 1280 + 640 = 1920 wide and the taller 1024 high. The area
    // below the shorter right monitor belongs to the copy too, so the pattern covers it.
    desktop->setMonitors({ Monitor { "primary", { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 }, true },
        Monitor { "right", { 1280, 0, 1920, 480 }, { 1280, 0, 1920, 480 }, false } });
    patternScreen(1920, 1024);
    HWND hwnd = 0;
    const auto picture = Capture(state, pictures(), ModCapture::Desktop, hwnd);
    EXPECT_EQ(hwnd, GetDesktopWindow());
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(picture->pixelWidth(), 1920);
    EXPECT_EQ(picture->pixelHeight(), 1024);
    EXPECT_TRUE(showsScreenAt(picture, 0, 0));
    // The pattern has many colours, so the first copy is accepted; the next test shows the repeats
    // on a flat screen.
    EXPECT_EQ(desktop->screenCopies(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenCopy, AFlatScreenIsCopiedElevenTimesAndTheLastCopyReturned)
{
    desktop->setMonitors({ Monitor { "primary", { 0, 0, 64, 48 }, { 0, 0, 64, 48 }, true } });
    // A single colour replaces the pattern, which makes each copy look blank. The first copy and
    // ten repeats give the 11 expected below, and a picture is still returned after them.
    desktop->setScreen(64, 48, 0x336699);
    HWND hwnd = 0;
    const auto picture = Capture(state, pictures(), ModCapture::Desktop, hwnd);
    EXPECT_EQ(desktop->screenCopies(), 11);
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(pixelsOfPicture(picture), std::vector<uint32_t>(64 * 48, 0x336699));
}

TEST_F(ScreenCopy, AModeOutsideTheTableCopiesNothing)
{
    useScreen(64, 48);
    for (int32_t mode : { 0, 10, -1 }) {
        // A recognisable value, to show that a refused mode leaves the caller's handle as it was.
        HWND hwnd = 0x1234;
        EXPECT_EQ(Capture(state, pictures(), mode, hwnd), nullptr) << mode;
        EXPECT_EQ(hwnd, 0x1234u) << mode;
    }
    EXPECT_EQ(desktop->screenCopies(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenCopy, GivenWindowCopiesItsRectangleAndAMenuItsClientSize)
{
    useScreen(400, 400);
    struct Row {
        const char* shows;
        const char* className;
        int width, height;
    } rows[] = {
        { "a window: its frame", "Normal", 160, 130 },
        { "a popup menu: its client size", "#32768", 150, 120 },
    };
    for (const Row& row : rows) {
        FakeDesktop::Window w;
        w.facts.className = row.className;
        w.facts.title = "window";
        w.facts.rect = { 100, 200, 260, 330 };
        // The client is inset by 5 on each side, so the two sizes differ: 260 - 100 = 160 by 130
        // for the frame, 255 - 105 = 150 by 120 for the client. Both copies still start at the
        // frame's corner (100, 200); the menu's class changes the size only.
        w.facts.client = { 105, 205, 255, 325 };
        w.facts.visible = true;
        HWND hwnd = desktop->addWindow(w);
        const HWND given = hwnd;
        const auto picture = Capture(state, pictures(), ModCapture::GivenWindow, hwnd);
        EXPECT_EQ(hwnd, given) << row.shows;
        ASSERT_TRUE(platform::ole::hasPicture(picture)) << row.shows;
        EXPECT_EQ(picture->pixelWidth(), row.width) << row.shows;
        EXPECT_EQ(picture->pixelHeight(), row.height) << row.shows;
        EXPECT_TRUE(showsScreenAt(picture, 100, 200)) << row.shows;
        // Each row then runs with its own window alone on the desktop.
        desktop->removeWindow(given);
    }
}

TEST_F(ScreenCopy, FrozenRegionCopiesInsideTheFrameAndNothingWithoutPixels)
{
    FrozenCanvas overlay;
    CapturePictures boxes = pictures();
    boxes.Overlay = &overlay;
    HWND hwnd = 0x99;
    // The height comes before the width in the arguments: left 10, top 20, height 30, width 40.
    // One pixel is left out on each side for the frame, which gives 38 by 28 from (11, 21).
    const auto picture = Capture(state, boxes, ModCapture::FrozenRegion, hwnd, 10, 20, 30, 40);
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(picture->pixelWidth(), 38);
    EXPECT_EQ(picture->pixelHeight(), 28);
    EXPECT_TRUE(showsScreenAt(picture, 11, 21));
    EXPECT_EQ(hwnd, 0x99u);

    // Taking 2 off a side of 2 leaves 0, and smaller or negative sides fall below that, so none of
    // these has a pixel to copy. The larger side is valid in the first rows to show that one bad
    // side is enough.
    struct Row {
        int32_t height, width;
    } empty[] = { { 30, 2 }, { 2, 40 }, { 30, 1 }, { 0, 0 }, { -5, 40 } };
    for (const Row& row : empty)
        EXPECT_EQ(
            Capture(state, boxes, ModCapture::FrozenRegion, hwnd, 10, 20, row.height, row.width), nullptr)
            << row.width << " x " << row.height;
    EXPECT_EQ(Capture(state, pictures(), ModCapture::FrozenRegion, hwnd, 10, 20, 30, 40), nullptr)
        << "no overlay";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenCopy, WindowsOnlyPaintsTheListedWindowsOverTheBackground)
{
    // Red and blue are equal, so the value reads the same as a BackColor, which keeps red in the
    // low byte, and as 0x00RRGGBB.
    constexpr uint32_t kKey = 0xFF00FF;
    useScreen(120, 90);
    form.CapturedPic->AutoRedraw(true);
    form.CapturedPic->BackColor(kKey);
    // Each run must size the buffer to the whole screen, at 15 twips a pixel: 1800 by 1350 for 120
    // by 90.
    const auto composite = [&] {
        HWND hwnd = 0;
        const auto picture = Capture(state, pictures(), ModCapture::WindowsOnly, hwnd);
        EXPECT_EQ(form.CapturedPic->ScaleMode(), platform::forms::vbPixels);
        EXPECT_EQ(form.CapturedPic->Width(), 120 * 15.0);
        EXPECT_EQ(form.CapturedPic->Height(), 90 * 15.0);
        return picture;
    };

    // Neither window may be painted. Progman covers the whole screen, so listing it would hide the
    // background; it has a title, and its missing border is not what excludes it, since the
    // borderless Viewer below is painted. Untitled is left out for its empty title.
    addWindow("Progman", "Program Manager", { 0, 0, 120, 90 }, false);
    addWindow("Untitled", "", { 5, 5, 60, 60 });
    auto picture = composite();
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(pixelsOfPicture(picture), std::vector<uint32_t>(120 * 90, kKey)) << "nothing titled";

    addWindow("Editor", "one", { 10, 10, 50, 40 });
    addWindow("Viewer", "two", { 30, 30, 80, 60 }, false);
    // It has a title too but must not be painted. Its rectangle starts at x = 90, clear of the
    // Viewer's right edge at 80, so painting it would show up as wrong pixels.
    FakeDesktop::Window minimised;
    minimised.facts = { "Iconic", "three", { 90, 70, 110, 85 }, { 90, 70, 110, 85 }, true, true, true };
    desktop->addWindow(minimised);
    picture = composite();
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    const std::vector<uint32_t> pixels = pixelsOfPicture(picture);
    const auto inside = [](const RECT& r, int x, int y) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    };
    // Mismatches are counted so that a bad composite gives one failure instead of up to 10800.
    // Where the two windows overlap, both show the same screen pixels, so the painting order does
    // not matter here.
    int wrong = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool listed = inside({ 10, 10, 50, 40 }, x, y) || inside({ 30, 30, 80, 60 }, x, y);
            wrong += pixels[static_cast<size_t>(y) * 120 + x] != (listed ? screenPixel(x, y) : kKey);
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(showsScreenAt(form.tmpPicBox->Picture(), 0, 0)) << "the desktop copy stays in tmpPicBox";
}

TEST_F(ScreenCopy, MenusAreDrawnAtTheirPlacesOverTheForegroundWindow)
{
    useScreen(400, 300);
    const HWND main = addWindow("Main", "main", { 100, 100, 400, 300 });
    desktop->setForeground(main);
    // The menu is on thread 2 and the foreground window on thread 1, so the menu must be found
    // across threads.
    addWindow("#32768", "", { 150, 120, 200, 160 }, false, 2);

    HWND hwnd = 0;
    // This mode returns no picture; its result stays in CapturedPic, where the buffer lambda reads
    // it.
    EXPECT_EQ(Capture(state, pictures(), ModCapture::WindowWithMenus, hwnd), nullptr);
    EXPECT_EQ(hwnd, main);
    // The buffer's pixel at (x, y).
    const auto buffer = [&](int x, int y) {
        const auto image = form.CapturedPic->Image();
        return pixelsOfPicture(image)[static_cast<size_t>(y) * image->pixelWidth() + x];
    };
    // One menu: at (5, 5), from 3 pixels before its corner (the layer's
    // window context reads only the window's own pixels).
    EXPECT_EQ(buffer(8, 8), screenPixel(150, 120));

    // With two menus each lies at its offset from the main window's corner (100, 100): (50, 20)
    // and (110, 30). The drawing again starts 3 pixels before the corner, so the menus' first
    // pixels are expected at (53, 23) and (113, 33).
    addWindow("#32768", "", { 210, 130, 250, 160 }, false, 2);
    Capture(state, pictures(), ModCapture::WindowWithMenus, hwnd);
    // The second menu's offset and size plus a margin of 10 across and 20 down set the least size.
    // The buffer may be larger.
    EXPECT_GE(form.CapturedPic->Width(), (110 + 40 + 10) * 15.0);
    EXPECT_GE(form.CapturedPic->Height(), (30 + 30 + 20) * 15.0);
    EXPECT_EQ(buffer(53, 23), screenPixel(150, 120));
    EXPECT_EQ(buffer(113, 33), screenPixel(210, 130));

    // The same windows drawn from their corners.
    const auto listed = Capture(state, pictures(), ModCapture::MenusOnly, hwnd);
    // Here there is no 3-pixel lead, so the first menu's corner is at (50, 20) itself.
    ASSERT_TRUE(platform::ole::hasPicture(listed));
    EXPECT_EQ(
        pixelsOfPicture(listed)[20 * static_cast<size_t>(listed->pixelWidth()) + 50], screenPixel(150, 120));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenCopy, CopyDCPictureRoundsEachSideHalvesToEven)
{
    // A pixel is 15 twips. The rows hold halves that go up (67.5 to 68, 69.5 to 70) and halves
    // that go down (66.5 to 66, 68.5 to 68), so neither rounding all halves up nor cutting them
    // off would pass.
    struct Row {
        double width, height;
        int pixelsWide, pixelsHigh;
    } rows[] = {
        { 1012.5, 997.5, 68, 66 }, // 67.5 and 66.5 pixels
        { 1027.5, 1042.5, 68, 70 }, // 68.5 and 69.5
        { 600, 450, 40, 30 },
    };
    for (const Row& row : rows) {
        platform::forms::PictureBoxSurface buffer(row.width, row.height);
        buffer.BorderStyle(0);
        // BackColor keeps blue in the high byte and red in the low one: red 0x40, green 0x80, blue
        // 0xFF, read back as 0x4080FF.
        buffer.BackColor(0x00FF8040);
        const auto picture = ModCapDC::CopyDCPicture(buffer, *form.DCPic);
        ASSERT_TRUE(platform::ole::hasPicture(picture));
        EXPECT_EQ(picture->pixelWidth(), row.pixelsWide) << row.width;
        EXPECT_EQ(picture->pixelHeight(), row.pixelsHigh) << row.height;
        EXPECT_EQ(pixelsOfPicture(picture)[0], 0x4080FFu) << "the buffer's image";
    }

    // This overload takes CapturedPic as the buffer and DCPic as the target, and sizes the target
    // to match: 600 twips, or 40 pixels.
    form.CapturedPic->Width(600);
    form.CapturedPic->Height(450);
    const auto picture = ModCapDC::CopyDCPicture(pictures());
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(picture->pixelWidth(), 40);
    EXPECT_EQ(form.DCPic->Width(), 600);
}

TEST_F(ScreenCopy, AFailureShowsItsMessageAndGivesNoPicture)
{
    useScreen(64, 48);
    platform::forms::PictureBox* none = nullptr;
    // With no boxes at all, the first use of one raises the object-not-set error. Capture must
    // turn it into one message and a null picture and let no exception out.
    CapturePictures unloaded { none, none, none };
    HWND hwnd = 0;
    EXPECT_EQ(Capture(state, unloaded, ModCapture::WindowsOnly, hwnd), nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
        platform::core::standardDescription(platform::core::vbErrObjectNotSet) + " Line: 110 Capture");
}

} // namespace
