/*
 * Drives the FrmCounter countdown on a FakeDesktop without waiting for real time: the tests show
 * the form, fire its timer handler by hand and read the label. RecordingRun takes the place of the
 * capture code and notes the state of the form at the moment a capture is requested. The fixture
 * ties the two together, so both the order of closing and capturing and the window's place on the
 * screen can be checked.
 */
#include "app/capture/CaptureRun.h"
#include "app/capture/FrmCounter.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/FormWindow.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"
#include "tests/support/GuiTest.h"
#include "tests/support/OwnRunState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace platform::desktop;
using platform::forms::Screen;

namespace {

// Records the captures and what the countdown looked like when each started.
class RecordingRun final : private capsilo::test::OwnRunState, public CaptureRun {
public:
    // Bases are built in the order listed, so OwnRunState comes before CaptureRun, which receives
    // ownRunState. The form itself is built later than this object, hence the reference to a
    // pointer that is followed only at capture time.
    explicit RecordingRun(FrmCounter*& counter)
        : CaptureRun(ownRunState)
        , counter_(counter)
    {
    }
    void ActivateCapture(int16_t) override { }
    void CaptureIt() override
    {
        ++captures;
        counterLoadedAtCapture = counter_->Loaded();
        counterVisibleAtCapture = State.CounterVisible;
    }
    void SetMakro(int16_t&, int16_t, bool, const std::string&) override { }
    void SetMakroChanged(bool) override { }
    void Arrange_Makros() override { }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }

    // The two flags start at the opposite of what the tests expect, so the checks cannot pass
    // unless CaptureIt has run.
    int captures = 0;
    bool counterLoadedAtCapture = true;
    int16_t counterVisibleAtCapture = 1;

private:
    FrmCounter*& counter_;
};

class CounterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        auto fake = std::make_unique<FakeDesktop>();
        desktop = fake.get();
        setBackend(std::move(fake));
    }
    // Unloads the form while the run and the other members it was given still exist, whatever
    // state the test left it in.
    void TearDown() override
    {
        counter.Unload();
        capsilo::test::flushDeletes();
    }

    // A dock of the task bar's class along one edge of the screen, in pixels.
    void addTaskBar(RECT rect)
    {
        FakeDesktop::Window bar;
        bar.facts.className = "Shell_traywnd";
        bar.facts.rect = bar.facts.client = rect;
        bar.facts.visible = true;
        bar.facts.kind = WindowKind::Dock;
        desktop->addWindow(bar);
    }

    // Collects the caption after Show and after each tick that leaves the form loaded. The second
    // Loaded() check is needed because the last tick closes the form, leaving no count to read.
    // With a delay of 3 this gives "3", "2", "1" from three ticks. The form must be shown first,
    // and the loop ends only when it unloads.
    std::vector<std::string> shownCounts()
    {
        std::vector<std::string> shown { counter.LCounter->Caption() };
        while (counter.Loaded()) {
            counter.Timer1->TimerEvent();
            if (counter.Loaded())
                shown.push_back(counter.LCounter->Caption());
        }
        return shown;
    }

    FakeDesktop* desktop = nullptr;
    // The order of these members matters: run refers to self, and counter is built from run, makro
    // and foundation. Destruction goes the other way, so the form goes before what it uses. Taking
    // the address of counter before it is constructed is allowed as long as nothing reads through
    // it yet.
    FrmCounter* self = &counter;
    RecordingRun run { self };
    clsMakro makro;
    FoundationState foundation;
    FrmCounter counter { run, makro, foundation };
};

TEST_F(CounterTest, TheWindowIsTheTopmostTranslucentCounterOfItsClientSize)
{
    counter.Show();
    EXPECT_EQ(counter.Caption(), "Counter");
    // In twips, at 15 to the pixel: 2625 x 1860 is 175 x 124 pixels.
    EXPECT_DOUBLE_EQ(counter.ScaleWidth(), 2625);
    EXPECT_DOUBLE_EQ(counter.ScaleHeight(), 1860);
    EXPECT_TRUE(counter.TopMost());
    EXPECT_TRUE(platform::desktop::GetWindowLong(counter.hWnd(), platform::ui::GWL_EXSTYLE)
        & platform::ui::WS_EX_TOPMOST);
    EXPECT_TRUE(platform::desktop::GetWindowLong(counter.hWnd(), platform::ui::GWL_EXSTYLE)
        & platform::ui::WS_EX_LAYERED);
    // The tolerance is about half of one alpha step of 1/255, so a neighbouring alpha value such
    // as 129 or 131 would fail.
    EXPECT_NEAR(counter.window()->windowOpacity(), 130 / 255.0, 0.002);
    EXPECT_EQ(counter.LCounter->Font()->Name(), "Arial");
    EXPECT_EQ(counter.LCounter->Font()->Size(), 48);
    EXPECT_TRUE(counter.LCounter->Font()->Bold());
    EXPECT_EQ(counter.Timer1->Interval(), 1000);
    EXPECT_TRUE(counter.Timer1->Enabled());
}

TEST_F(CounterTest, ItSitsInTheBottomRightCornerAboveATaskBarAtTheBottomOnly)
{
    // The bar on the left also ends at 1024, the bottom edge of the screen, so touching that edge
    // is not enough to raise the window. The raise is the bar's height in twips: 40 pixels times
    // 15 is 600.
    struct PlaceCase {
        const char* shows;
        std::optional<RECT> taskBar;
        double raisedTwips;
    };
    const PlaceCase cases[] = {
        { "a bar 40 pixels high at the bottom raises it by 600 twips", RECT { 0, 984, 1280, 1024 }, 600 },
        { "a bar on the left leaves it in the corner", RECT { 0, 0, 60, 1024 }, 0 },
        { "a bar at the top likewise", RECT { 0, 0, 1280, 30 }, 0 },
        { "no bar at all", std::nullopt, 0 },
    };
    for (const PlaceCase& c : cases) {
        // Each case gets a new desktop, so no bar is left from the one before. The pointer saved
        // in SetUp is stale from here on and must be fetched again before addTaskBar uses it.
        setBackend(std::make_unique<FakeDesktop>());
        desktop = static_cast<FakeDesktop*>(&backend());
        if (c.taskBar)
            addTaskBar(*c.taskBar);
        counter.Show();
        EXPECT_DOUBLE_EQ(counter.Left() + counter.Width(), Screen().Width()) << c.shows;
        EXPECT_DOUBLE_EQ(counter.Top() + counter.Height(), Screen().Height() - c.raisedTwips) << c.shows;
        // Unloaded so that the next Show has to place the window anew.
        counter.Unload();
    }
}

TEST_F(CounterTest, ThreeSecondsShowThreeTwoOneThenTheClosedWindowStartsOneCapture)
{
    makro.CapDelay = 3;
    counter.Show();
    EXPECT_EQ(run.State.CounterVisible, -1);
    EXPECT_EQ(run.captures, 0);
    EXPECT_EQ(shownCounts(), (std::vector<std::string> { "3", "2", "1" }));
    EXPECT_EQ(run.captures, 1) << "at the third tick";
    EXPECT_FALSE(run.counterLoadedAtCapture) << "closed before the capture";
    // The visible flag, -1 while counting, is already 0 when the capture starts, so the capture
    // code sees no countdown.
    EXPECT_EQ(run.counterVisibleAtCapture, 0);
}

TEST_F(CounterTest, NoDelayShowsZeroAndCapturesAtTheFirstTick)
{
    makro.CapDelay = 0;
    counter.Show();
    // The form still appears with a count of 0 and waits for one tick; Show alone does not
    // capture.
    EXPECT_EQ(shownCounts(), (std::vector<std::string> { "0" }));
    EXPECT_EQ(run.captures, 1);
}

TEST_F(CounterTest, TheCountStaysCentredAsItsWidthChanges)
{
    makro.CapDelay = 10;
    counter.Show();
    // The two rounds measure "10" and "9", a change from two digits to one, and the second tick
    // then leaves "8". The 15 twips allowed are one pixel of rounding.
    for (int tick = 0; tick < 2; ++tick) {
        const double gap = counter.ScaleWidth() - counter.LCounter->Width();
        EXPECT_NEAR(counter.LCounter->Left(), gap / 2, 15) << counter.LCounter->Caption();
        EXPECT_DOUBLE_EQ(counter.LCounter->Top(), 300);
        counter.Timer1->TimerEvent();
    }
    EXPECT_EQ(counter.LCounter->Caption(), "8");
}

TEST_F(CounterTest, ClosingTheWindowClearsTheFlagWithoutACapture)
{
    makro.CapDelay = 5;
    counter.Show();
    counter.Unload();
    EXPECT_EQ(run.State.CounterVisible, 0);
    EXPECT_EQ(run.captures, 0);
    // Showing the same form object again must not resume the count that was broken off.
    counter.Show();
    EXPECT_EQ(counter.LCounter->Caption(), "5") << "a new countdown starts from the delay";
}

} // namespace
