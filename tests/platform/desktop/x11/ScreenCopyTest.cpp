/*
 * Checks that screen copies hold exactly the pixels the server shows. Peer programs put known
 * colours on the screen, and the copy is compared with what xwd captures or with an earlier copy.
 * Most tests run once through shared memory and once through the connection, as both ways must
 * give the same picture. The last test is about time: it hides a window of this program over a
 * peer that repaints late, and expects the copy itself to wait for that repaint.
 */
#include "X11DesktopFixture.h"

#include <atomic>
#include <thread>

namespace desktoptest {

namespace {

using platform::desktop::RECT;

// Written as 0x00RRGGBB with the top byte zero, as copied pixels are, so they can be compared
// directly. Magenta must match the QColor that MagentaWindow paints.
constexpr std::uint32_t kMagenta = 0x00FF00FF;
constexpr std::uint32_t kGreen = 0x0000C000;

// What the server shows: its root pattern and windows of several colours.
struct ColourfulScreen {
    ColourfulScreen()
    {
        logo = startPeer({ "xlogo", "-geometry", "300x300+40+60", "-bg", "#3a7bd5", "-fg", "#e6550d",
                             "-title", "copy logo" },
            "^copy logo$");
        message = startPeer({ "xmessage", "-geometry", "+500+200", "-bg", "#8fd14f", "-fg", "#5b2c6f",
                                "-title", "copy message", "colours" },
            "^copy message$");
    }
    Peer logo, message;
};

class MagentaWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(0, 0, width(), height(), QColor(255, 0, 255));
    }
};

// A peer window that takes its time to repaint what is uncovered: it has
// no background for the server to fill, and paints a while after the
// server asked it to.
class SlowPainter {
public:
    SlowPainter(const RECT& area, std::uint32_t colour)
        : client_(std::make_unique<XClient>())
    {
        Display* d = client_->display();
        XSetWindowAttributes a {};
        // Without a background the server leaves the old pixels in an uncovered area. With one it
        // would fill the area at once, and there would be no late repaint to wait for.
        a.background_pixmap = None;
        a.event_mask = ExposureMask;
        window_ = XCreateWindow(d, DefaultRootWindow(d), area.left, area.top, area.right - area.left,
            area.bottom - area.top, 0, CopyFromParent, InputOutput, CopyFromParent,
            CWBackPixmap | CWEventMask, &a);
        XSizeHints hints {};
        // Marks the position as the user's choice, which window managers normally honour. The test
        // relies on the window lying where area says.
        hints.flags = USPosition;
        hints.x = area.left;
        hints.y = area.top;
        XSetWMNormalHints(d, window_, &hints);
        gc_ = XCreateGC(d, window_, 0, nullptr);
        XSetForeground(d, gc_, colour);
        client_->map(window_);
        // Started last, when window, graphics context and mapping are done. From here on the
        // connection is used by this thread alone, until the destructor has joined it.
        thread_ = std::thread([this] { paintOnExpose(); });
    }
    ~SlowPainter()
    {
        stop_ = true;
        // The thread paints with the graphics context, so it must have ended before that is freed.
        thread_.join();
        XFreeGC(client_->display(), gc_);
    }

private:
    void paintOnExpose()
    {
        Display* d = client_->display();
        while (!stop_) {
            XEvent e;
            // The short limit lets the loop look at stop_ about every 20 ms, so the destructor
            // does not hang when no Expose comes.
            if (!client_->nextEvent(Expose, &e, 20ms))
                continue;
            std::this_thread::sleep_for(40ms); // the peer is busy
            // Larger than the window on purpose of covering it whole; the server clips the
            // rectangle to the window.
            XFillRectangle(d, window_, gc_, 0, 0, 4000, 4000);
            XSync(d, False);
        }
    }
    std::unique_ptr<XClient> client_;
    Window window_ = 0;
    GC gc_ {};
    std::atomic<bool> stop_ { false };
    std::thread thread_;
};

bool anyPixel(const Picture& p, std::uint32_t colour)
{
    return std::ranges::find(p.pixels, colour) != p.pixels.end();
}

} // namespace

TEST(ScreenCopy, TheRootCopyEqualsXwdThroughSharedMemoryAndThroughTheConnection)
{
    ColourfulScreen screen;
    ASSERT_TRUE(screen.logo.window && screen.message.window);
    for (const bool shared : { true, false }) {
        auto desktop = openDesktop(shared);
        ASSERT_TRUE(desktop);
        // Makes sure the way asked for is the one in use; otherwise both rounds could test the
        // same path.
        EXPECT_EQ(desktop->sharesMemory(), shared);
        const auto size = desktop->screenSize();
        EXPECT_EQ(size.cx, 1280);
        EXPECT_EQ(size.cy, 1024);
        const Picture root = copyScreen(*desktop, { 0, 0, size.cx, size.cy });
        ASSERT_FALSE(root.pixels.empty()) << "shared " << shared;
        EXPECT_TRUE(std::ranges::all_of(root.pixels, [](std::uint32_t p) { return p >> 24 == 0; }));
        EXPECT_EQ(differenceFromXwd(root), 0) << "shared " << shared;
    }
}

TEST(ScreenCopy, AreasBeyondTheRootAreBlackAndTheRestIsTheRootsPixels)
{
    ColourfulScreen screen;
    // In the first area the copy's pixel (0, 0) is root point (-20, -10) and must be black, while
    // its pixel (20, 10) is the root's (0, 0). The last area has no root pixel at all and still
    // has to give a full picture.
    const RECT areas[] = {
        { -20, -10, 60, 70 }, // over the top-left corner
        { 1240, 1000, 1300, 1040 }, // over the bottom-right corner
        { 1300, 0, 1340, 10 }, // wholly outside
    };
    for (const bool shared : { true, false }) {
        auto desktop = openDesktop(shared);
        const Picture root = copyScreen(*desktop, { 0, 0, 1280, 1024 });
        for (const RECT& a : areas) {
            const Picture part = copyScreen(*desktop, a);
            ASSERT_FALSE(part.pixels.empty());
            for (int y = 0; y < part.height; ++y)
                for (int x = 0; x < part.width; ++x) {
                    const int rx = a.left + x, ry = a.top + y;
                    const bool inside = rx >= 0 && ry >= 0 && rx < 1280 && ry < 1024;
                    const std::uint32_t expected = inside ? root.pixels[std::size_t(ry) * 1280 + rx] : 0;
                    ASSERT_EQ(part.pixels[std::size_t(y) * part.width + x], expected)
                        << "at " << rx << "," << ry << " shared " << shared;
                }
        }
    }
}

TEST(ScreenCopy, ALargerCopyThanTheFirstGrowsTheSharedSegment)
{
    // The first copy is small; the second needs more than it held.
    auto desktop = openDesktop(true);
    ColourfulScreen screen;
    // 256 pixels here against 1,310,720 in the next copy.
    EXPECT_FALSE(copyScreen(*desktop, { 0, 0, 16, 16 }).pixels.empty());
    const Picture root = copyScreen(*desktop, { 0, 0, 1280, 1024 });
    // The larger copy must still go through shared memory, not fall back to the connection.
    EXPECT_TRUE(desktop->sharesMemory());
    EXPECT_EQ(differenceFromXwd(root), 0);
}

TEST(ScreenCopy, ASixteenBitScreenIsWidenedAsImageMagickReadsXwd)
{
    // A server of its own; the environment's display comes back after it.
    capsilo::test::X11Session sixteen("640x480x16");
    // Started after the session, so that the peers open on its display, and destroyed before it,
    // while that server still runs.
    ColourfulScreen screen;
    runCommand("xsetroot -solid '#8c2d04'");
    for (const bool shared : { true, false }) {
        auto desktop = openDesktop(shared);
        ASSERT_TRUE(desktop);
        const Picture root = copyScreen(*desktop, { 0, 0, 640, 480 });
        ASSERT_EQ(root.width, 640);
        EXPECT_EQ(differenceFromXwd(root), 0) << "shared " << shared;
    }
}

TEST(ScreenCopy, ACopyAfterTheProgramHidesAWindowWaitsForWhatWasBelowToBeRepainted)
{
    // X leaves what our window uncovers to the window below, which paints
    // it when it gets round to it; until then the copy would show our
    // hidden window.
    auto desktop = openDesktop();
    const RECT below { 300, 200, 900, 700 };
    SlowPainter painter(below, kGreen);
    const RECT whole { 0, 0, 1280, 1024 };
    // The painter is late with its first painting too. The reference picture below must not be
    // taken before its colour is there.
    ASSERT_TRUE(eventually([&] { return anyPixel(copyScreen(*desktop, below), kGreen); }));
    const Picture before = copyScreen(*desktop, whole);
    MagentaWindow window;
    window.setGeometry(400, 300, 300, 200);
    window.show();
    ASSERT_TRUE(eventually([&] {
        // The window belongs to this program, so it gets painted only while its events are
        // processed here.
        QCoreApplication::processEvents();
        return anyPixel(copyScreen(*desktop, whole), kMagenta);
    }));
    // Our window's frame and all, which must lie on the peer's client area.
    const auto shown = desktop->window(static_cast<platform::desktop::Hwnd>(window.winId()));
    ASSERT_TRUE(shown);
    const RECT area = shown->rect;
    // The window has to lie wholly over the painter, so that everything it uncovers is the
    // painter's to repaint. The extra 20 pixels at the top leave room for the peer's title bar.
    ASSERT_TRUE(area.left > below.left && area.top > below.top + 20 && area.right < below.right
        && area.bottom < below.bottom);
    window.hide();
    // Taken straight after hiding, with no wait or event processing between them: copying has to
    // do the waiting.
    const Picture after = copyScreen(*desktop, area);
    ASSERT_EQ(after.pixels.size(), std::size_t(after.width) * after.height);
    EXPECT_FALSE(anyPixel(after, kMagenta));
    long differing = 0;
    // The copy begins at the area's corner, so its pixel (x, y) is compared with (area.left + x,
    // area.top + y) of the earlier full picture, whose rows are 1280 pixels long.
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            differing += after.pixels[std::size_t(y) * after.width + x]
                != before.pixels[std::size_t(area.top + y) * 1280 + area.left + x];
    EXPECT_EQ(differing, 0);
}

} // namespace desktoptest
