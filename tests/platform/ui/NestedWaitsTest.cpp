// Waits that let the events run, nested in one another, and a termination
// request that comes while they stand open.
#include "platform/forms/Form.h"
#include "platform/ui/Application.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PumpingWait.h"
#include "platform/ui/TerminationRequest.h"
#include "tests/support/GuiTest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// TearDown matters here because a test's termination handler captures that test's locals by
// reference. Setting an empty one drops those references before the next test starts.
class NestedWaits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void TearDown() override
    {
        onTerminationRequest({});
        capsilo::test::flushDeletes();
    }
};

// A result with no case of its own, such as vbYes, comes back as its number, so an unexpected
// answer can be read in the failure text.
std::string answer(int result)
{
    switch (result) {
    case vbOK:
        return "OK";
    case vbCancel:
        return "Cancel";
    case vbNo:
        return "No";
    default:
        return std::to_string(result);
    }
}

} // namespace

// Each round stands two waits inside one another, DoEventsWhile outside and the case's own wait
// inside, and raises SIGTERM while both are open. The order of the entries in seen is the proof:
// the inner wait returns first, then the outer one, and only then does the shut-down handler run.
TEST_F(NestedWaits, SigtermEndsEveryWaitInsideOutAndTheShutDownRunsOnceAtTheTop)
{
    struct WaitCase {
        const char* shows;
        std::function<std::string()> wait;
        const char* ends;
    };
    const WaitCase cases[] = {
        { "a loop on a flag that nothing clears",
            [] { return DoEventsWhile([] { return true; }) ? "flag" : "cut"; }, "cut" },
        { "a yes/no question", [] { return answer(MsgBox("Delete?", vbYesNo)); }, "No" },
        { "a question with a cancel", [] { return answer(MsgBox("Save?", vbYesNoCancel)); }, "Cancel" },
        { "a message", [] { return answer(MsgBox("Refused", vbOKOnly)); }, "OK" },
        { "a modal form",
            [] {
                // The form lives in the lambda, so Show has to return before Unload and the
                // destructor can run. Reaching the return value shows that the modal wait was cut.
                platform::forms::Form form("modal form");
                form.Show(platform::forms::vbModal);
                form.Unload();
                return "returned";
            },
            "returned" },
        { "a file dialog of Qt's own",
            [] {
                QFileDialog dialog;
                // Without this option the platform's own dialog might be shown in place of the Qt
                // widget whose loop the case is about.
                dialog.setOption(QFileDialog::DontUseNativeDialog);
                return dialog.exec() == QDialog::Accepted ? "accepted" : "rejected";
            },
            "rejected" },
        { "a popup menu of Qt's own loop",
            [] {
                QMenu menu;
                menu.addAction("item");
                return menu.exec(QPoint(20, 20)) ? "chosen" : "closed";
            },
            "closed" },
    };
    for (const WaitCase& c : cases) {
        std::vector<std::string> seen;
        // Set anew in each round, because the handler refers to that round's seen, which ends with
        // the round.
        onTerminationRequest([&] {
            // A question of the shut-down itself does not hold it up.
            seen.push_back("shut-down, asked: " + answer(MsgBox("Save the project?", vbYesNo)));
        });
        QElapsedTimer clock;
        clock.start();
        // The first timer fires in the outer wait below. It queues the signal before opening the
        // inner wait, so the signal is raised by the events that the inner wait runs, with both
        // waits standing.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
            seen.push_back(std::string("inner: ") + c.wait());
        });
        // The condition stays true, so false, meaning cut, is the only result that lets the round
        // go on.
        const bool outerByFlag = DoEventsWhile([] { return true; });
        seen.push_back(outerByFlag ? "outer: flag" : "outer: cut");
        // The third entry comes from the handler, which runs after the outer wait has returned, so
        // the events must run a little longer for it.
        EXPECT_TRUE(capsilo::test::waitFor([&] { return seen.size() == 3; }, 2000)) << c.shows;
        // A second run of the handler would have time to add a fourth entry here.
        capsilo::test::settle(50);
        EXPECT_EQ(seen,
            (std::vector<std::string> {
                std::string("inner: ") + c.ends, "outer: cut", "shut-down, asked: No" }))
            << c.shows;
        EXPECT_LT(clock.elapsed(), 2000) << c.shows;
        EXPECT_FALSE(ProgramEnding()) << c.shows << ": the waits are the program's again";
    }
    // The same function as in the rounds above now returns true, since the flag ends it after 10
    // ms and not a request.
    bool waiting = true;
    QTimer::singleShot(10, [&] { waiting = false; });
    EXPECT_TRUE(DoEventsWhile([&] { return waiting; })) << "a wait after the shut-down waits";
}

TEST_F(NestedWaits, ACausesSecondWaitDoesNotBeginAndADeadlineEndsAWait)
{
    bool capturing = false;
    {
        WaitGuard first(capturing);
        EXPECT_TRUE(first.entered());
        // Both guards share the one flag. The first has set it, so the second finds it set and
        // does not enter.
        WaitGuard tick(capturing);
        EXPECT_FALSE(tick.entered()) << "a tick inside the wait";
        EXPECT_TRUE(capturing);
    }
    EXPECT_FALSE(capturing);
    PumpingWait wait;
    QElapsedTimer clock;
    clock.start();
    // The condition never turns false, so only the 50 ms deadline can end this wait, and false
    // reports that.
    EXPECT_FALSE(wait.pumpWhile([] { return true; }, std::chrono::milliseconds(50)));
    EXPECT_GE(clock.elapsed(), 50);
}

TEST_F(NestedWaits, AMessageBoxWhoseWindowGoesWhileItIsShownGivesTheCancellingAnswer)
{
    auto* window = new QWidget;
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(capsilo::test::waitFor([&] { return QApplication::activeWindow() == window; }));
    // The deletion is queued before MsgBox is called, so it happens in the events that the box
    // itself runs. The box then has to answer without a click, and for a yes/no question the
    // cancelling answer is No.
    QTimer::singleShot(0, [window] { delete window; });
    EXPECT_EQ(MsgBox("Delete the profile?", vbYesNo), vbNo);
}
