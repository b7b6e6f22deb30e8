/*
 * Follows the program start from ModMain::Main to the visible main window. Main takes the language
 * from the settings or from the chooser, shows the splash and loads the main window hidden; the
 * splash timer later unloads the splash and decides whether the main window appears. The tests
 * stop between these two halves, and a probe stands in for the main window to count its loads.
 */
#include "StartupFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmSelectLanguage.h"
#include "app/foundation/FrmSplash.h"
#include "app/foundation/ModMain.h"
#include "platform/forms/Label.h"
#include "platform/forms/Timer.h"

#include <QCoreApplication>
#include <QTimer>

using platform::core::Variant;

namespace {

// The text that Qt's own dialogs give their cancel button.
std::string qtCancel()
{
    // Without a matching translation Qt returns the source text, so "Cancel" is also the answer
    // when no translator is installed.
    return QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString();
}

} // namespace

TEST_F(StartupTest, TheFirstStartAsksForTheLanguageThenShowsTheSplashAndLoadsTheMainWindowHidden)
{
    MainWindowProbe main;
    FrmSelectLanguage chooser(state);
    FrmSplash splash(state, main);
    StartupWindows windows { chooser, splash, main };
    // Queued before Main is called, because Main does not return until the chooser has been
    // answered; the click has to come from inside its event loop.
    QTimer::singleShot(50, [&] {
        ASSERT_TRUE(chooser.Visible());
        chooser.btnOK->raiseClick();
    });
    ModMain::Main(state, windows);
    EXPECT_EQ(setting("Language"), "german.dll");
    EXPECT_EQ(state.LanguageFile, "german.dll");
    EXPECT_EQ(qtCancel(), "Abbrechen") << "Qt's own dialogs speak German too";
    EXPECT_TRUE(splash.Visible());
    EXPECT_TRUE(splash.Timer->Enabled());
    EXPECT_EQ(splash.Timer->Interval(), 2500);
    // Loaded once but still hidden: showing it is left to the splash timer.
    EXPECT_EQ(main.loads, 1);
    EXPECT_FALSE(main.Visible());
    EXPECT_EQ(state.SkinStyle, 0);
}

TEST_F(StartupTest, AKnownLanguageSkipsTheChooserAndTheStyleSettingGivesTheSkin)
{
    // Both settings must be stored before Main reads them. No click is queued, since the chooser
    // is not expected to open.
    store("Language", Variant("english.dll"));
    store("Style", Variant(int32_t(2)));
    MainWindowProbe main;
    FrmSelectLanguage chooser(state);
    FrmSplash splash(state, main);
    StartupWindows windows { chooser, splash, main };
    ModMain::Main(state, windows);
    EXPECT_FALSE(chooser.Loaded());
    EXPECT_EQ(state.LanguageFile, "english.dll");
    EXPECT_EQ(qtCancel(), "Cancel");
    EXPECT_EQ(state.SkinStyle, 2);
}

TEST_F(StartupTest, TheSplashShowsTheVersionWithoutThePrefix)
{
    MainWindowProbe main;
    FrmSplash splash(state, main);
    splash.Load();
    EXPECT_EQ(splash.LVersion->Caption(), platform::core::kVersionText);
    EXPECT_FALSE(splash.LNotice->Caption().empty());
}

namespace {

struct MinimizedCase {
    const char* shows;
    std::optional<Variant> minimized;
    bool mainVisible;
    int16_t startMinimized;
};

} // namespace

TEST_F(StartupTest, TheSplashTimerShowsTheMainWindowUnlessItStartsMinimized)
{
    const MinimizedCase cases[] = {
        { "no setting shows it", std::nullopt, true, 0 },
        { "1 keeps it hidden", Variant(int32_t(1)), false, 1 },
        { "0 shows it", Variant(int32_t(0)), true, 0 },
        { "a text that is no number shows it", Variant("ja"), true, 0 },
    };
    for (const MinimizedCase& c : cases) {
        // SetUp clears the settings once per test, not per case, so the value of the previous case
        // is removed here; the case without a setting depends on it.
        clsRegistry().DeleteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Minimized");
        if (c.minimized)
            store("Minimized", *c.minimized);
        FoundationState fresh;
        MainWindowProbe main;
        // Loaded but not shown, the state in which Main leaves the main window.
        main.Load();
        FrmSplash splash(fresh, main);
        splash.Show();
        // Fires the timer by hand instead of waiting for its interval of 2500 milliseconds.
        splash.Timer->TimerEvent();
        EXPECT_FALSE(splash.Loaded()) << c.shows;
        EXPECT_TRUE(main.Loaded()) << c.shows;
        EXPECT_EQ(main.Visible(), c.mainVisible) << c.shows;
        EXPECT_EQ(fresh.StartMinimized, c.startMinimized) << c.shows;
        // The probe is local to this pass of the loop, so it is unloaded before it is destroyed.
        main.Unload();
    }
}
