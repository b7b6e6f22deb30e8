/*
 * Checks how message boxes and waiting loops behave while the code that called them is blocked.
 * The tests queue a timer first and then make the blocking call, whose own event loop runs the
 * timer and so lets the call end. Upper limits on the number of turns separate a loop that sleeps
 * on the queue from one that spins.
 */
#include "platform/core/Locale.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

class EventLoop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
};

// Presses the button with the caption on the message box that opens next.
void pressOnNextBox(const QString& caption, QString* seenTitle, QStringList* seenButtons)
{
    // Must be called before MsgBox, which blocks: the timer fires inside the box's own loop. If no
    // box is active yet, the function queues itself again. The two pointers are copied into the
    // closure and must stay valid until the box has been answered.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return pressOnNextBox(caption, seenTitle, seenButtons);
        *seenTitle = box->windowTitle();
        // The captions are gathered before the click, since the click closes the box.
        for (QAbstractButton* b : box->buttons())
            seenButtons->append(b->text());
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption)
                b->click();
    });
}

} // namespace

TEST_F(EventLoop, MessageBoxAnswersTheButtonPressedInTheUsersLanguage)
{
    QString title;
    QStringList buttons;
    pressOnNextBox("&Nein", &title, &buttons);
    EXPECT_EQ(MsgBox("Speichern?", vbYesNoCancel | vbQuestion), vbNo);
    EXPECT_EQ(title, "Capsilo 3 SE");
    EXPECT_EQ(buttons, QStringList({ "&Ja", "&Nein", "Abbrechen" }));
}

TEST_F(EventLoop, MessageBoxHandlerOfATestReplacesTheDialog)
{
    std::string seen;
    // setMsgBoxHandler returns the handler it replaces. It is put back below, so that later tests
    // get the real dialog.
    auto previous = setMsgBoxHandler([&](const std::string& prompt, int, const std::string&) {
        seen = prompt;
        return static_cast<int>(vbRetry);
    });
    EXPECT_EQ(MsgBox("Nochmal?", vbRetryCancel), vbRetry);
    setMsgBoxHandler(previous);
    EXPECT_EQ(seen, "Nochmal?");
}

TEST_F(EventLoop, WaitingForAFlagSleepsOnTheQueueInsteadOfSpinning)
{
    bool done = false;
    QTimer::singleShot(300, [&] { done = true; });
    long calls = 0;
    while (!done) {
        DoEvents();
        ++calls;
    }
    // A spinning loop makes millions of calls in that time; one that sleeps
    // between events makes a few thousand at most.
    EXPECT_LT(calls, 20000);
}

TEST_F(EventLoop, DoEventsWhileBlocksUntilAHandlerClearsTheFlag)
{
    bool open = true;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The third tick ends the wait. The count stays at 3 because the loop looks at the flag
        // again before another 20 ms pass.
        if (++ticks == 3)
            open = false;
    });
    timer.start(20);
    DoEventsWhile([&] { return open; });
    EXPECT_EQ(ticks, 3);
}

TEST_F(EventLoop, DoEventsWhileEndsAtItsDeadlineAsleepOnTheQueue)
{
    long looks = 0;
    QElapsedTimer clock;
    clock.start();
    // The condition holds on every look and counts the looks, so the deadline alone can end the
    // wait. False reports that; true means that the condition no longer held.
    const bool byCondition = DoEventsWhile([&] { return ++looks > 0; }, std::chrono::milliseconds(150));
    EXPECT_FALSE(byCondition);
    EXPECT_GE(clock.elapsed(), 150);
    // Woken by its timer, not polling: a handful of looks, not thousands.
    EXPECT_LT(looks, 50);

    bool open = true;
    // The flag falls long before the five seconds are over, so the result must be true.
    QTimer::singleShot(20, [&] { open = false; });
    EXPECT_TRUE(DoEventsWhile([&] { return open; }, std::chrono::seconds(5)));
}

TEST_F(EventLoop, PendingEventsRunInsideDoEvents)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    capsilo::test::waitFor([] { return true; });
    // One call need not reach the timer. Ten tries allow for that, and the bound makes a failure
    // end the test instead of hanging it.
    for (int i = 0; i < 10 && !ran; ++i)
        DoEvents();
    EXPECT_TRUE(ran);
}
