/*
 * Drives a capture from request to source on the in-memory desktop. ActivateCapture either arms
 * tmrCapture or brings up the countdown, the tick of either timer leads on to the capture, and
 * CaptureIt calls the entry of Sources.ByQuelle that the current profile's Quelle picks. The tests
 * put lambdas into those entries, so they check the order of calls and the state around a source,
 * not its pixels. They fire timers through TimerEvent, so a delay costs no time. Profile values
 * are set through current, which refers to the profile that was current when the fixture was
 * built.
 */
#include "CaptureRunFixture.h"

#include "app/imaging/KeyColor.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/ole/StdPicture.h"

#include <QTimer>

#include <stdexcept>

using platform::core::Variant;
using platform::desktop::FakeDesktop;
using platform::desktop::HWND;

namespace {

// A visible window of another program, its client filling its frame.
FakeDesktop::Window windowAt(platform::desktop::RECT rect, const char* title)
{
    FakeDesktop::Window w;
    w.facts.className = "xterm";
    w.facts.title = title;
    w.facts.rect = w.facts.client = rect;
    w.facts.visible = true;
    return w;
}

struct KeyCase {
    const char* name;
    int32_t code;
};

TEST_F(CaptureRunTest, GetKeyIntegerKnowsDigitsFunctionKeysThePrintTextAndCapitals)
{
    state.LanguageFile = "german.dll";
    // A digit or a capital gives its own character code and F1 to F12 give 111 plus the number, so
    // F12 is 123; 0 means that the name is no key. The rejected names lie close to accepted ones:
    // F0 and F13 are just outside the range and F01 has a leading zero, while F alone is the
    // letter, 70.
    const KeyCase cases[] = {
        { "0", 48 },
        { "9", 57 },
        { "F1", 112 },
        { "F12", 123 },
        { "F13", 0 },
        { "F0", 0 },
        { "F01", 0 },
        { "Druck", 44 },
        { "Print", 0 },
        { "A", 65 },
        { "F", 70 },
        { "Z", 90 },
        { "a", 0 },
        { "AB", 0 },
        { "10", 0 },
        { "", 0 },
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(main.GetKeyInteger(c.name), c.code) << '"' << c.name << '"';
    // The print key's name follows the language file in force at the call, so the same window
    // accepts the other text without being loaded again.
    state.LanguageFile = "english.dll";
    EXPECT_EQ(main.GetKeyInteger("Print"), 44) << "the current language's text";
}

TEST_F(CaptureRunTest, CaptureItPreparesTheBufferThenCallsTheOneSourceOfQuelle)
{
    main.Load();
    recordSources();
    for (int16_t quelle = 0; quelle < SourceTable::kCount; ++quelle) {
        ran.clear();
        current.Quelle = quelle;
        // Each value set here differs from what CaptureIt has to leave, so the checks below hold
        // only if it prepares the buffer itself in every round.
        main.State.CaptureOK = -1;
        main.CapturedPic->AutoRedraw(false);
        main.CapturedPic->BackColor(0x123456);
        main.CapturedPic->Move(0, 0, 3000, 3000);
        main.CaptureIt();
        ASSERT_EQ(ran, std::vector<int16_t> { quelle });
        // okDuringSource is read inside the source, so 0 shows that the old -1 was cleared before
        // the call and not after it.
        EXPECT_EQ(okDuringSource, 0) << quelle;
        EXPECT_TRUE(main.CapturedPic->AutoRedraw()) << quelle;
        EXPECT_EQ(main.CapturedPic->BackColor(), uint32_t(KeyColor)) << quelle;
        EXPECT_LE(main.CapturedPic->Width(), 15) << "one twip, on a whole pixel";
        EXPECT_LE(main.CapturedPic->Height(), 15);
    }
    // A Quelle outside the table must reach no source. Every entry has been filled by
    // recordSources, so an empty ran means that none was called.
    for (int16_t quelle : { int16_t(-1), int16_t(14), int16_t(300) }) {
        ran.clear();
        current.Quelle = quelle;
        main.CaptureIt();
        EXPECT_TRUE(ran.empty()) << quelle;
    }
}

TEST_F(CaptureRunTest, ASourceThatSucceedsLeavesCaptureOKAndAnEmptyEntryCapturesNothing)
{
    main.Load();
    // Entry 7 is empty at this point. The capture still clears the old -1, so an earlier success
    // cannot be taken for a new one.
    current.Quelle = 7;
    main.State.CaptureOK = -1;
    main.CaptureIt();
    EXPECT_EQ(main.State.CaptureOK, 0) << "no desktop source yet";
    // A source reports success by setting CaptureOK itself; CaptureIt keeps what it finds there.
    main.Sources.ByQuelle[7] = [this] { main.State.CaptureOK = -1; };
    main.CaptureIt();
    EXPECT_EQ(main.State.CaptureOK, -1);
}

TEST_F(CaptureRunTest, TheWindowSourceWaitsForThePickerWhenSelectWindowIsOne)
{
    main.Load();
    recordSources();
    const HWND picked = desktop->addWindow(windowAt({ 10, 10, 200, 200 }, "picked"));
    current.Quelle = 4;

    // With no picker set, the request must not fall back to the plain entry, and WindowSelection
    // must not stay raised.
    settings.SelectWindow = 1;
    main.CaptureIt();
    EXPECT_TRUE(ran.empty()) << "without a picker there is nothing to pick";
    EXPECT_EQ(main.State.WindowSelection, 0);

    std::vector<HWND> chosen;
    int16_t selectionWhenShown = 0;
    // The picker returns at once and ends the selection from a zero timer, so CaptureIt has to let
    // events run while it waits. The handle is stored before WindowSelection falls to 0, because
    // that fall ends the wait.
    main.Sources.ShowWindowPicker = [&] {
        selectionWhenShown = main.State.WindowSelection;
        QTimer::singleShot(0, [&] {
            main.State.WindowCapHWND = picked;
            main.State.WindowSelection = 0;
        });
    };
    main.Sources.CapChosenWindow = [&](HWND& hwnd) { chosen.push_back(hwnd); };
    main.CaptureIt();
    EXPECT_EQ(selectionWhenShown, -1);
    EXPECT_EQ(chosen, std::vector<HWND> { picked }) << "after the picker closed";
    EXPECT_TRUE(ran.empty()) << "not the plain window source";
    EXPECT_EQ(main.State.WindowCapHWND, picked) << "kept for the next capture";

    // Escape on the picker: nothing is captured, not even the last pick.
    main.Sources.ShowWindowPicker = [&] {
        QTimer::singleShot(0, [&] {
            main.State.WindowSelectionCancelled = true;
            main.State.WindowSelection = 0;
        });
    };
    main.CaptureIt();
    EXPECT_EQ(chosen.size(), 1u) << "a cancelled pick captures nothing";
    // Nothing is picked or cancelled here, so the window kept from the earlier pick is captured
    // again. A cancel mark left over from the round before would have stopped it.
    main.Sources.ShowWindowPicker = [&] { QTimer::singleShot(0, [&] { main.State.WindowSelection = 0; }); };
    main.CaptureIt();
    EXPECT_EQ(chosen.size(), 2u) << "the mark is cleared as the picker opens";

    settings.SelectWindow = 0;
    main.CaptureIt();
    EXPECT_EQ(ran, std::vector<int16_t> { 4 });
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(CaptureRunTest, ARequestFromInsideARunningCaptureStartsNoSecondOne)
{
    main.Load();
    current.Quelle = 0;
    int runs = 0;
    // The source makes requests while it is itself running: both branches of ActivateCapture and a
    // direct CaptureIt. Each has to be dropped; without that the direct call would enter this
    // lambda again and again.
    main.Sources.ByQuelle[0] = [&] {
        ++runs;
        // A hot key and the delay timer during the source's wait.
        current.ShowCounter = 0;
        main.ActivateCapture(0);
        current.ShowCounter = 1;
        main.ActivateCapture(0);
        main.CaptureIt();
    };
    main.CaptureIt();
    EXPECT_EQ(runs, 1);
    // A dropped request must leave nothing armed either, or a second capture would follow once
    // this one is over.
    EXPECT_FALSE(main.tmrCapture->Enabled());
    EXPECT_FALSE(main.Counter.Loaded());

    main.CaptureIt();
    EXPECT_EQ(runs, 2) << "the next capture runs";

    // The exception must not leave CaptureIt, and the block on nested captures has to be lifted on
    // this path too. The failed run is number 3, so the next one brings runs to 4.
    main.Sources.ByQuelle[0] = [&] {
        ++runs;
        throw std::runtime_error("source failed");
    };
    main.CaptureIt();
    EXPECT_TRUE(errorWindow.Visible()) << "reported as the countdown's failure";
    main.Sources.ByQuelle[0] = [&] { ++runs; };
    main.CaptureIt();
    EXPECT_EQ(runs, 4) << "a failed source ends its capture only";
}

TEST_F(CaptureRunTest, WithoutTheCountdownOneCaptureFollowsTheDelay)
{
    struct DelayCase {
        const char* shows;
        int16_t delay;
        int32_t interval;
    };
    // CapDelay counts seconds and Interval milliseconds. 40 gives 40000, more than the 32767 an
    // int16_t holds, and 100 would give 100000, which is cut to 65535.
    const DelayCase cases[] = {
        { "two seconds", 2, 2000 },
        { "no delay fires at the first tick", 0, 1 },
        { "a negative delay is none", -3, 1 },
        { "beyond 16 bits the interval is formed in 32", 40, 40000 },
        { "a delay beyond the timer's longest interval takes the longest", 100, 65535 },
    };
    main.Load();
    current.Quelle = 2;
    recordSources();
    for (const DelayCase& c : cases) {
        ran.clear();
        current.ShowCounter = 0;
        current.CapDelay = c.delay;
        current.UseAutoCap = 0;
        main.ActivateCapture(0);
        ASSERT_TRUE(main.tmrCapture->Enabled()) << c.shows;
        EXPECT_EQ(main.tmrCapture->Interval(), c.interval) << c.shows;
        EXPECT_TRUE(ran.empty()) << c.shows << ": never inside the request";
        // The request only arms the timer; the tick captures and switches the timer off, so one
        // request gives one capture.
        main.tmrCapture->TimerEvent();
        EXPECT_EQ(ran, std::vector<int16_t> { 2 }) << c.shows;
        EXPECT_FALSE(main.tmrCapture->Enabled()) << c.shows;
        EXPECT_FALSE(main.Counter.Loaded()) << c.shows;
    }
}

TEST_F(CaptureRunTest, ATimedCaptureWithoutHidingKeepsACopyOfTheCursor)
{
    main.Load();
    desktop->setCursor(
        platform::desktop::CursorImage { 2, 2, { 0, 0 }, { 0xFF000000, 0, 0, 0xFFFFFFFF }, 1 });
    current.ShowCounter = 0;
    current.CapDelay = 1;
    // The hidden case has to come first: the copy stays in state, so after the other case a 0
    // could no longer be seen.
    current.HideWindow = 1;
    main.ActivateCapture(0);
    main.tmrCapture->TimerEvent();
    EXPECT_EQ(state.ArrowCursorCopy, 0u) << "a hidden main window leaves it";
    current.HideWindow = 0;
    main.ActivateCapture(0);
    main.tmrCapture->TimerEvent();
    EXPECT_NE(state.ArrowCursorCopy, 0u);
    EXPECT_FALSE(state.CursorReplaced);
}

TEST_F(CaptureRunTest, TheCountdownComesUpInsteadAndHidesTheMainWindowWhenAsked)
{
    main.Show();
    current.Quelle = 1;
    recordSources();
    for (int16_t hide : { int16_t(0), int16_t(1) }) {
        main.Show();
        current.ShowCounter = 1;
        current.HideWindow = hide;
        current.CapDelay = 1;
        main.ActivateCapture(0);
        EXPECT_TRUE(main.Counter.Visible()) << hide;
        EXPECT_EQ(main.State.CounterVisible, -1);
        EXPECT_EQ(main.Visible(), hide == 0);
        EXPECT_FALSE(main.tmrCapture->Enabled()) << "the countdown starts the capture";
        EXPECT_TRUE(ran.empty());
        // The countdown's own timer leads to the source here, and with a delay of one second a
        // single tick ends it.
        main.Counter.Timer1->TimerEvent();
        EXPECT_EQ(ran, std::vector<int16_t> { 1 });
        EXPECT_EQ(main.State.CounterVisible, 0);
        ran.clear();
    }
}

TEST_F(CaptureRunTest, TheHandleTimerKeepsTheWindowUnderTheCursor)
{
    main.Load();
    EXPECT_TRUE(main.tmrHandle->Enabled());
    EXPECT_EQ(main.tmrHandle->Interval(), 20);
    // The windows leave a gap from x = 300 to x = 400, so the pointer at 100 and at 500 is over
    // one of them each time. The handle is looked at only after a tick, since the tick is what
    // refreshes it.
    const HWND left = desktop->addWindow(windowAt({ 0, 0, 300, 300 }, "left"));
    const HWND right = desktop->addWindow(windowAt({ 400, 0, 700, 300 }, "right"));
    desktop->setPointer({ 100, 100 });
    main.tmrHandle->TimerEvent();
    EXPECT_EQ(capture.WindowUnderCursor, left);
    desktop->setPointer({ 500, 100 });
    main.tmrHandle->TimerEvent();
    EXPECT_EQ(capture.WindowUnderCursor, right);
}

TEST_F(CaptureRunTest, SetMakroSetsTheDelay)
{
    main.Load();
    current.CapDelay = 7;
    int16_t index = 2;
    main.SelectedMakroIndex = index;
    main.SetMakro(index, current.Quelle, false, "");
    // The interval comes from the delay of 7 seconds times 1000, with no capture requested.
    EXPECT_EQ(main.tmrCapture->Interval(), 7000);
}

} // namespace
