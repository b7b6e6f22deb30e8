#include "CaptureRunFixture.h"

#include "app/foundation/FrmError.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/GlobalSettings.h"
#include "app/profiles/run/ModCaptureRequest.h"
#include "app/profiles/run/ModHotkeys.h"
#include "platform/core/VbError.h"
#include "platform/desktop/HotKeys.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/ole/StdPicture.h"
#include "platform/ui/DoEvents.h"
#include "tests/support/GdiPictures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using platform::forms::Timer;

namespace {

// The capture request and its timers, driven tick by tick: a timer's tick is
// its TimerEvent called by the test.
class CaptureRequestTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        // A source that takes a small picture, as the real ones leave theirs.
        // The sources 12 and 13 capture nothing, as in the program.
        for (int16_t q = 0; q < 12; ++q)
            main.Sources.ByQuelle[q] = [this, q] {
                // The index is kept as well as the call, so one comparison of ran shows both which
                // source ran and how often.
                ran.push_back(q);
                // The left four columns are magenta and the right four 2040C0. The three channels
                // of the right half all differ, so a picture that was not turned grey is noticed.
                main.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
                    capsilo::test::makeBitmap(
                        8, 6, [](int x, int) { return x < 4 ? 0xFFFF00FFu : 0xFF2040C0u; }),
                    0, true));
                // -1 reports a picture taken. A run whose source takes nothing leaves 0, as the
                // test with source 12 checks.
                main.State.CaptureOK = -1;
            };
        current.Quelle = 7;
        current.ToFile = 1;
        current.FileFormat = 2;
        current.Folder = folder.path().string() + "/";
        current.Filename = "Screenshot";
        // With the number on and date and zeros off, number 4 gives the plain name Screenshot4.
        current.FileNameWithNumber = 1;
        current.FileNameWithDate = current.FileNameWithZeros = 0;
        // Everything optional starts switched off, so a test names just the settings its path
        // depends on.
        current.DropShadow = current.EffectInUse = current.AddCaption = current.GrayScale = 0;
        current.ShowTray = current.ShowWindow = 0;
        current.ShowCounter = current.UseAutoCap = current.HideWindow = current.UseCapLimit = 0;
        // A delay of 0 does not capture inside the request: the run still comes from a tick of
        // tmrCapture.
        current.CapDelay = 0;
    }

    Timer& delay() { return *main.tmrCapture; }
    Timer& repeat() { return *main.tmrAutoCap; }
    Timer& wait() { return *main.TWait; }
    const std::string& pane() { return main.Output.Panes.text; }

    // Every tick that is due, once, in the order the timers would fire them.
    void tick(Timer& timer)
    {
        // A disabled timer would not fire in the program, so ticking one would test an impossible
        // path. The assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(timer.Enabled());
        timer.TimerEvent();
    }

    capsilo::test::TempDir folder;
};

TEST_F(CaptureRequestTest, TheCountdownBeatsRepetitionAndHidesAtOnceWhenAsked)
{
    current.ShowCounter = 1;
    current.UseAutoCap = 1;
    current.HideWindow = 1;
    current.CapDelay = 2;
    main.Show();
    main.ActivateCapture(0);
    EXPECT_TRUE(main.Counter.Visible());
    EXPECT_FALSE(main.Visible()) << "hidden at the request";
    EXPECT_FALSE(repeat().Enabled()) << "no repetition starts";
    EXPECT_FALSE(delay().Enabled());
    // CapDelay is 2, so this tick takes the countdown to 1 and captures nothing; the next reaches
    // 0 and runs the source.
    main.Counter.Timer1->TimerEvent();
    EXPECT_TRUE(ran.empty());
    main.Counter.Timer1->TimerEvent();
    EXPECT_EQ(ran, std::vector<int16_t> { 7 }) << "at zero, without the wait after hiding";
    EXPECT_FALSE(wait().Enabled());
}

TEST_F(CaptureRequestTest, HidingWaitsForTheDelayThenASecondBeforeTheCapture)
{
    current.HideWindow = 1;
    current.CapDelay = 1;
    main.Show();
    main.ActivateCapture(0);
    EXPECT_TRUE(main.Visible()) << "visible during the delay";
    tick(delay());
    EXPECT_FALSE(main.Visible());
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(wait().Interval(), 1000);
    tick(wait());
    // The wait is a single shot. Left enabled, it would bring another tick a second later.
    EXPECT_FALSE(wait().Enabled());
    EXPECT_EQ(ran, std::vector<int16_t> { 7 });
}

TEST_F(CaptureRequestTest, ALimitOfThreeGivesExactlyThreeCapturesThenStop)
{
    current.UseAutoCap = 1;
    current.Intervall = 5;
    current.UseCapLimit = 1;
    current.CapLimit = 3;
    main.ActivateCapture(0);
    EXPECT_TRUE(repeat().Enabled());
    EXPECT_EQ(repeat().Interval(), 5000);
    EXPECT_TRUE(ran.empty()) << "the first capture follows the first tick";
    for (int n = 1; n <= 3; ++n) {
        tick(repeat());
        EXPECT_EQ(pane(), "Cap: " + std::to_string(n) + "/3");
        EXPECT_EQ(main.Output.Panes.tooltip, pane());
        // The repetition's tick only counts and starts the delay; the capture itself comes from
        // the delay's tick. Both are needed for each of the three rounds.
        tick(delay());
        EXPECT_EQ(ran.size(), size_t(n));
    }
    const int layouts = main.Output.Panes.layouts;
    // The count already stands at the limit of 3, so this fourth tick stops the repetition instead
    // of counting on. The pane changes to Stop without another layout, hence the number saved
    // before it.
    tick(repeat());
    EXPECT_EQ(pane(), "Stop");
    EXPECT_EQ(main.Output.Panes.layouts, layouts);
    EXPECT_FALSE(repeat().Enabled());
    EXPECT_FALSE(delay().Enabled()) << "no fourth capture";
    EXPECT_EQ(main.State.CapCounter, 0);
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(CaptureRequestTest, WithoutTheLimitTheCountGoesPastItAndARequestStopsTheRepetition)
{
    current.UseAutoCap = 1;
    current.Intervall = 40;
    current.CapLimit = 1;
    main.ActivateCapture(0);
    // 40 seconds make 40000 ms, which is beyond the 32767 that an int16_t can hold.
    EXPECT_EQ(repeat().Interval(), 40000) << "formed in 32 bits";
    // UseCapLimit is still 0 from SetUp, so the limit of 1 is shown but does not stop anything.
    // The delay is not ticked here, so the count rises without a capture.
    for (int n = 1; n <= 7; ++n)
        tick(repeat());
    EXPECT_EQ(pane(), "Cap: 7/1");
    EXPECT_TRUE(repeat().Enabled());
    EXPECT_EQ(main.State.CapCounter, 7);

    struct StopCase {
        const char* shows;
        int16_t autoCap;
    };
    for (const StopCase& c :
        { StopCase { "a second request", 1 }, { "a single-capture profile's request", 0 } }) {
        current.UseAutoCap = 1;
        // The first case finds the repetition still running from above. It stops it, so the second
        // case has to start it again.
        if (!repeat().Enabled())
            main.ActivateCapture(0);
        tick(repeat());
        // The tick has just started the delay. It is switched off by hand so that the check below
        // sees only what the stopping request does.
        delay().Enabled(false);
        current.UseAutoCap = c.autoCap;
        main.ActivateCapture(0);
        EXPECT_FALSE(repeat().Enabled()) << c.shows;
        EXPECT_EQ(main.State.CapCounter, 0) << c.shows;
        EXPECT_EQ(pane(), "") << c.shows;
        EXPECT_FALSE(delay().Enabled()) << c.shows << ": the stop captures nothing";
    }
    ran.clear();
    // UseAutoCap is still 0 from the last case, so this request goes straight to the delay.
    main.ActivateCapture(0);
    tick(delay());
    EXPECT_EQ(ran, std::vector<int16_t> { 7 }) << "the next request captures";
}

TEST_F(CaptureRequestTest, ATickKeepsADelayThatIsStillRunning)
{
    current.UseAutoCap = 1;
    current.Intervall = 1;
    current.CapDelay = 3;
    main.ActivateCapture(0);
    tick(repeat());
    EXPECT_TRUE(delay().Enabled());
    // An odd value serves as a marker: starting the delay anew would set 3000 for the CapDelay of
    // 3. With a repetition every second, a delay restarted by each tick would never end.
    delay().Interval(1234);
    tick(repeat());
    EXPECT_EQ(delay().Interval(), 1234) << "not started anew, so the delay ends";
}

TEST_F(CaptureRequestTest, WhatArrivesDuringARunIsDroppedAndTheRunsAfterItGoOn)
{
    settings.OneHotKey = 0;
    clsMakro& other = *makros.MakroCollection.Item(2);
    other.HotKeyKey = "Q";
    other.HotKeyCtrl = 1;
    other.HotKeyAlt = other.HotKeyShift = 0;
    // Long enough that its delay cannot end inside the events the key brings.
    other.CapDelay = 5;
    // The key fields are set before this call, as it is what puts the profile's hot key into
    // effect.
    main.ActivateHotkeys();
    const std::string before = current.Index;
    int runs = 0;
    // The source itself calls back into the program, so everything in here happens while its run
    // is still under way. Were the nested CaptureIt not dropped, it would call this source again
    // and runs would pass 1.
    main.Sources.ByQuelle[7] = [&] {
        ++runs;
        current.UseAutoCap = 1;
        main.ActivateCapture(0);
        current.UseAutoCap = 0;
        main.ActivateCapture(0);
        // Enabled by hand, so that the tick is not turned away merely because its timer is off.
        repeat().Enabled(true);
        repeat().TimerEvent();
        delay().Enabled(true);
        delay().TimerEvent();
        main.CaptureIt();
        desktop->pressHotKey('Q', platform::desktop::MOD_CONTROL);
        // The key press is delivered only when events are processed, so this makes it arrive
        // inside the run.
        platform::ui::DoEvents();
        repeat().Enabled(false);
    };
    main.ActivateCapture(0);
    tick(delay());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(main.State.CapCounter, 0) << "the tick inside the run is not counted";
    EXPECT_FALSE(delay().Enabled());
    EXPECT_FALSE(main.Counter.Loaded());
    EXPECT_EQ(current.Index, before) << "the hot key did not change the running profile";

    // A second run shows that dropping the nested calls did not leave the program refusing later
    // requests.
    main.ActivateCapture(0);
    tick(delay());
    EXPECT_EQ(runs, 2);
    desktop->pressHotKey('Q', platform::desktop::MOD_CONTROL);
    platform::ui::DoEvents();
    EXPECT_EQ(current.Index, other.Index) << "after the run the key selects its profile";
    EXPECT_TRUE(delay().Enabled()) << "and requests its capture";
    EXPECT_EQ(delay().Interval(), 5000) << "with its own delay";
}

TEST_F(CaptureRequestTest, AFailureOnEveryPathToTheRunIsReportedAsTheDelayTimersOwn)
{
    struct PathCase {
        const char* shows;
        const char* location;
        std::function<void()> start;
    };
    // The three paths report the same source, tmrCapture, and differ only in the location. The
    // order matters little, since the loop resets the countdown and the delay and the first two
    // set HideWindow themselves.
    const PathCase cases[] = {
        { "the delay", "Location:60",
            [this] {
                current.HideWindow = 0;
                main.ActivateCapture(0);
                tick(delay());
            } },
        { "the wait after hiding", "Location:70",
            [this] {
                current.HideWindow = 1;
                main.ActivateCapture(0);
                tick(delay());
                tick(wait());
            } },
        { "the countdown", "Location:80",
            [this] {
                current.ShowCounter = 1;
                main.ActivateCapture(0);
                // CapDelay is 0 here, so a single tick ends the countdown.
                main.Counter.Timer1->TimerEvent();
            } },
    };
    main.Sources.ByQuelle[7] = [] { platform::core::raise(5, "CapDesktop", "failed"); };
    for (const PathCase& c : cases) {
        // Closing the window first makes sure that a visible one belongs to this case and not to
        // the one before.
        errorWindow.Unload();
        current.ShowCounter = 0;
        current.CapDelay = 0;
        c.start();
        ASSERT_TRUE(errorWindow.Visible()) << c.shows;
        std::string report = errorWindow.TError->Text();
        // Carriage returns are taken out so that the search can use plain line feeds.
        std::erase(report, '\r');
        EXPECT_NE(report.find("\nSource:tmrCapture\n" + std::string(c.location) + "\n"), std::string::npos)
            << c.shows << ":\n"
            << report;
        // The mark of a running capture must fall after a failure too, because requests made
        // during a run are dropped.
        EXPECT_FALSE(main.State.CaptureRunning) << c.shows;
    }
}

TEST_F(CaptureRequestTest, TheRunWritesTheFileArchivesAnEqualCopyAndShowsIt)
{
    // A fixed clock makes the name of the day's archive folder predictable: 2026_03_04.
    main.Output.Run.Clock = [] { return platform::core::DateTime { 2026, 3, 4, 10, 0, 0 }; };
    const std::string day = settings.SettingsDataFolder + "/AllCaptures/2026_03_04";
    // This folder lies outside the test's own temporary one, so files left by an earlier run are
    // removed first.
    fs::remove_all(day);

    current.Quelle = 12;
    main.CaptureIt();
    EXPECT_EQ(main.State.CaptureOK, 0);
    EXPECT_TRUE(fs::is_directory(day)) << "made even when nothing was taken";
    EXPECT_TRUE(fs::is_empty(folder.path()));

    current.Quelle = 7;
    // The file takes the number as it stands, 4, and the run then raises it to 5 for the next one.
    current.FileNameNumber = 4;
    current.GrayScale = 1;
    main.CaptureIt();
    ASSERT_EQ(main.State.CaptureOK, -1);
    const std::string file = folder.path().string() + "/Screenshot4.png";
    EXPECT_EQ(main.State.LastCapturedFile, file);
    ASSERT_TRUE(fs::is_regular_file(file));
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(bytes(day + "/Screenshot4.png"), bytes(file));
    EXPECT_EQ(current.FileNameNumber, 5);

    // The key colour of the source came out in the background colour, grey.
    const auto picture = main.CapturedPic->Picture();
    ASSERT_TRUE(platform::ole::hasPicture(picture));
    EXPECT_EQ(picture->pixelWidth(), 8);
    for (const uint32_t pixel :
        capsilo::test::readBitmap(picture->Handle(), picture->pixelWidth(), picture->pixelHeight())) {
        EXPECT_NE(pixel & 0xFFFFFF, uint32_t(KeyColor));
        // Grey means three equal channels, so the second and third bytes are each compared with
        // the lowest. The top byte, alpha, is left out.
        EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF);
        EXPECT_EQ(pixel & 0xFF, (pixel >> 16) & 0xFF);
    }
    EXPECT_FALSE(main.State.CaptureRunning);
}

TEST_F(CaptureRequestTest, TheHotKeyLineGoesIntoThePaneAndTheTipsThirdLineCutAt128)
{
    struct TipCase {
        const char* shows;
        int16_t oneKey;
        std::string name;
        std::string line;
    };
    settings.OHKKey = "Druck";
    settings.OHKAlt = 0;
    settings.OHKCTRL = 1;
    settings.OHKShift = 1;
    current.HotKeyKey = "7";
    current.HotKeyAlt = 1;
    current.HotKeyCtrl = 1;
    current.HotKeyShift = 0;
    const TipCase cases[] = {
        { "one-key mode", 1, "Rechteck", "Hotkey: Shift + Strg + Druck Taste" },
        { "profile mode", 0, "Desktop", "Hotkey: Alt + Strg + 7 Taste" },
        { "a long name", 0, std::string(120, 'x'), "Hotkey: Alt + Strg + 7 Taste" },
    };
    for (const TipCase& c : cases) {
        settings.OneHotKey = c.oneKey;
        current.MakroName = c.name;
        main.ShowHotKeyInPane();
        EXPECT_EQ(main.Output.Panes.hotKeyText, c.line) << c.shows;
        EXPECT_EQ(main.Output.Panes.hotKeyTooltip, c.line) << c.shows;
        std::string tip = "Capsilo 3 SE (Version 3.0.22)\nMakro: " + c.name + "\n" + c.line + '\0';
        // Short tips are filled with spaces after the null up to 128 characters. For the long
        // name, the title line and "Makro: " take 37, so 91 of the 120 x's fit and the hot key
        // line is cut off entirely, while the pane still shows it whole.
        tip.resize(128, ' ');
        EXPECT_EQ(main.TrayIconData.szTip, tip) << c.shows;
    }
    EXPECT_EQ(main.TrayIconData.uID, 2u);
    EXPECT_EQ(main.TrayIconData.uFlags, 7u);
    main.AddTrayIcon();
    EXPECT_NE(main.TrayIconData.szTip.find("Makro: xxx"), std::string::npos) << "the tip stays as it was";
}

} // namespace
