/*
 * Checks how the desktop backend keeps its answers current while other X clients act on the same
 * server. Commands such as xdotool and xmessage make the changes, and the backend is then compared
 * with what was commanded or with a newly opened backend. The first test counts requests to show
 * that repeated reads cost nothing while nothing changes. The others show that a change is seen by
 * the next read or soon after it, raises the change counter and wakes a waiting callback.
 */
#include "X11DesktopFixture.h"
#include "platform/desktop/DesktopChanges.h"
#include "tests/support/XRequestCounter.h"

namespace desktoptest {

namespace {

using platform::desktop::Hwnd;
using platform::desktop::POINT;

// isKeyDown takes Windows virtual-key codes, not X keycodes; 16 is Shift on either side of the
// keyboard.
constexpr int kShift = 16;

} // namespace

TEST(Changes, WindowAndKeyReadsWithNothingNewSendNoRequestAndAnswerAsTheServerDoes)
{
    auto desktop = openDesktop();
    ASSERT_TRUE(desktop->capabilities() & platform::desktop::kReportsChanges);
    capsilo::test::XRequestCounter requests;
    ASSERT_TRUE(requests.works());
    runCommand("xdotool mousemove 40 30");
    const POINT at { 40, 30 };
    POINT read;
    // The warp must have been read before counting starts, and the window and key below are each
    // asked for once as well, so that the loop repeats questions already answered.
    ASSERT_TRUE(eventually([&] { return desktop->pointer(&read) && read.x == at.x && read.y == at.y; }));
    const Hwnd under = desktop->windowFromPoint(at);
    desktop->isKeyDown(kShift);
    // A read that always asks: once its reply is in, the server has
    // recorded every request before it.
    const auto recorded = [&] {
        const long before = requests.count();
        desktop->screenSize();
        EXPECT_TRUE(eventually([&] { return requests.count() > before; }));
        return requests.count();
    };
    const long start = recorded();
    const std::uint64_t changes = platform::desktop::changeCount();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(desktop->windowFromPoint(at), under);
        EXPECT_FALSE(desktop->isKeyDown(kShift));
    }
    // The second call of recorded sends a request of its own, so the difference is not zero even
    // when the loop sent nothing. A request per read would give about 200.
    EXPECT_LE(recorded() - start, 3) << "one marker read, nothing for the 200 reads";
    EXPECT_EQ(platform::desktop::changeCount(), changes);
    runCommand("xdotool keydown Shift_L");
    // Asked once, without eventually: the first read after the key went down must already know it,
    // although the reads before it sent nothing.
    EXPECT_TRUE(desktop->isKeyDown(kShift));
    runCommand("xdotool keyup Shift_L");
    EXPECT_FALSE(desktop->isKeyDown(kShift));
    EXPECT_GT(platform::desktop::changeCount(), changes);
}

TEST(Changes, AWarpOfAnotherProgramIsReadAtOnceAndEndsAWaitForChanges)
{
    auto desktop = openDesktop();
    for (int i = 0; i < 5; ++i) {
        runCommand("xdotool mousemove " + std::to_string(100 + i) + " 200");
        POINT read;
        ASSERT_TRUE(desktop->pointer(&read));
        EXPECT_EQ(read.x, 100 + i);
    }
    bool woken = false;
    // The callback writes to woken by reference. woken is declared first and so outlives the
    // returned object, which is held until the test ends.
    const auto wait = platform::desktop::awaitChange([&] { woken = true; });
    // xdotool warps: no device moves.
    runCommand("xdotool mousemove 150 250");
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(5000);
    // processEvents sleeps until an event comes. The timer's timeout is such an event, so the loop
    // ends after 5 seconds even if the change never wakes it.
    while (!woken && deadline.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(woken);
    // Our own warp is a change at once.
    const std::uint64_t before = platform::desktop::changeCount();
    ASSERT_TRUE(desktop->movePointer({ 77, 66 }));
    EXPECT_GT(platform::desktop::changeCount(), before);
}

TEST(Changes, TheWindowUnderAStillPointerFollowsWindowsMappedMovedAndClosedOverIt)
{
    auto desktop = openDesktop();
    const POINT at { 300, 300 };
    ASSERT_TRUE(desktop->movePointer(at));
    // A backend of its own asks the server afresh for every answer.
    const auto fresh = [&] { return openDesktop()->windowFromPoint(at); };
    const Hwnd empty = desktop->windowFromPoint(at);
    EXPECT_EQ(empty, fresh());
    // The expected window is fixed when this is called, while the backend is asked anew in each
    // round. An answer equal to the empty desktop's does not count, whatever was expected.
    const auto agrees = [&](Hwnd expected) {
        return eventually([&] {
            const Hwnd found = desktop->windowFromPoint(at);
            return found != empty && found == expected;
        });
    };
    Peer message = startPeer(
        { "xmessage", "-geometry", "400x300+200+200", "-title", "cover probe", "hello" }, "^cover probe$");
    ASSERT_TRUE(message.window);
    // Waits for the server to show the window first; otherwise the next line could take the empty
    // desktop's answer as its expectation, which agrees always refuses.
    ASSERT_TRUE(eventually([&] { return fresh() != empty; }));
    EXPECT_TRUE(agrees(fresh())) << "mapped over the point";
    const Hwnd covered = desktop->windowFromPoint(at);
    // Covers x 100 to 500 and y 100 to 400, the first window x 200 to 600 and y 200 to 500, so
    // (300, 300) lies in both. Moved to (700, 700), the second no longer contains the point.
    Peer second = startPeer(
        { "xmessage", "-geometry", "400x300+100+100", "-title", "second probe", "hi" }, "^second probe$");
    ASSERT_TRUE(eventually([&] {
        const Hwnd f = fresh();
        return f != covered && f != empty;
    }));
    EXPECT_TRUE(eventually([&] { return desktop->windowFromPoint(at) == fresh(); })) << "stacked above";
    runCommand("xdotool windowmove " + std::to_string(second.window) + " 700 700");
    EXPECT_TRUE(eventually([&] { return desktop->windowFromPoint(at) == covered; })) << "moved away";
    message.process.stop();
    EXPECT_TRUE(eventually([&] { return desktop->windowFromPoint(at) == empty; })) << "closed";
}

} // namespace desktoptest
