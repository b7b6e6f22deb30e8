// The program's first run as a user meets it on a desktop with a tray: a
// key or the capture button, a selection or the desktop, and the picture
// written, archived and shown in the preview.
#include "app/foundation/ModShellFolders.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "app/mainwindow/ModGlobalSettings.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/DateTime.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using capsilo::test::bytesOf;
using capsilo::test::ChildProcess;
using capsilo::test::jpegsIn;
using capsilo::test::runCommand;
using capsilo::test::waitUntil;
using capsilo::test::X11Session;
using namespace std::chrono_literals;

namespace {

constexpr char kMainWindow[] = "^Capsilo 3 SE$";
constexpr char kRootColour[] = "#20c040";
// The capture button's centre in the main window's client area: the
// button lies at (450, 5940) twips of the client picture box, 1500 twips
// wide, and that box fills the client area.
constexpr int kCaptureButtonX = 80;
constexpr int kCaptureButtonY = 446;
constexpr char kMindDialog[] = "^In Mind Manager einfügen$";
// Its Cancel button's centre: (1530, 4590) twips, 1665 x 510.
constexpr int kMindCancelX = 157;
constexpr int kMindCancelY = 323;

class TrayDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        session = std::make_unique<X11Session>();
        tray = std::make_unique<ChildProcess>(std::vector<std::string> { "trayer", "--edge", "top", "--align",
            "right", "--widthtype", "pixel", "--width", "120", "--heighttype", "pixel", "--height", "30" });
        runCommand(std::string("xsetroot -solid '") + kRootColour + "'");
    }
    void TearDown() override
    {
        tray.reset();
        session.reset();
    }
    static inline std::unique_ptr<X11Session> session;
    static inline std::unique_ptr<ChildProcess> tray;
};
const auto* const environment = ::testing::AddGlobalTestEnvironment(new TrayDesktop);

// A new JPEG of the folder, complete, within the time.
fs::path newJpeg(const fs::path& folder, const std::set<fs::path>& before, std::chrono::milliseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
        if (fs::path file = capsilo::test::newCompleteJpeg(folder, before); !file.empty())
            return file;
        std::this_thread::sleep_for(20ms);
    }
    return {};
}

// Pixels of the window near the root's colour.
long rootColouredPixels(const std::string& window)
{
    const std::string count = runCommand("xwd -silent -id " + window
        + " | convert xwd:- -fuzz 12% -fill black +opaque '" + kRootColour + "' -fill white -opaque '"
        + kRootColour + "' -format '%[fx:int(mean*w*h+0.5)]' info:");
    return std::atol(count.c_str());
}

// Whether a viewable override-redirect window covers the screen: the frozen
// screen of a selection.
bool selectionShown()
{
    return runCommand("xwininfo -root -children | grep -c '1280x1024+0+0'") != "0\n";
}

class CaptureRunX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        store("Language", platform::core::Variant("german.dll"));
    }

    static void store(std::string_view name, const platform::core::Variant& value)
    {
        clsRegistry().WriteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
    }
    static ChildProcess startProgram(const std::vector<std::string>& extraEnv = {})
    {
        return ChildProcess({ std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se" }, extraEnv);
    }
    static fs::path pictures() { return ModSpecialFolder::GetSpecialFolder(39); }
    static fs::path dayFolder()
    {
        const char* data = std::getenv("XDG_DATA_HOME");
        return fs::path(data) / "Capsilo3Pro/AllCaptures"
            / ModGlobalSettings::DateFolderName(platform::core::DateTime::now());
    }
    // A rectangle dragged on the frozen screen, over the root alone; false
    // when no frozen screen came.
    static bool dragRectangle()
    {
        if (!waitUntil(selectionShown, 10s))
            return false;
        // The overlay takes the pointer a moment after it maps.
        runCommand(
            "xdotool mousemove 20 20 sleep 0.2 mousedown 1 mousemove 120 80 sleep 0.05 mousemove 200 150 "
            "sleep 0.05 mouseup 1");
        return true;
    }
    // The capture's file, its copy in the day's archive and the preview.
    static void expectDelivered(const fs::path& file, const std::string& window)
    {
        ASSERT_FALSE(file.empty()) << "no capture in " << pictures()
                                   << (selectionShown() ? ", still selecting" : "");
        // The copy is the run's last step.
        EXPECT_TRUE(waitUntil([&] { return bytesOf(dayFolder() / file.filename()) == bytesOf(file); }, 5s))
            << "the archive holds the same file";
        EXPECT_TRUE(waitUntil([&] { return rootColouredPixels(window) > 5000; }, 5s))
            << "the preview shows it";
    }
};

} // namespace

TEST_F(CaptureRunX11, PrintOrTheCaptureButtonAndADragGiveTheFileItsArchiveCopyAndThePreview)
{
    auto program = startProgram();
    const std::string window = X11Session::waitForWindow(kMainWindow, 15s);
    ASSERT_FALSE(window.empty());
    EXPECT_TRUE(fs::is_directory(pictures())) << "a fresh home gets its pictures folder";
    // The window maps a moment before its first paint covers the root beneath.
    EXPECT_TRUE(waitUntil([&] { return rootColouredPixels(window) < 100; }, 5s)) << "nothing captured yet";

    auto before = jpegsIn(pictures());
    runCommand("xdotool key Print");
    ASSERT_TRUE(dragRectangle()) << "no frozen screen after Print";
    const fs::path first = newJpeg(pictures(), before, 10s);
    expectDelivered(first, window);
    const std::string colour
        = runCommand("convert '" + first.string() + "' -resize 1x1! -format '%[hex:p{0,0}]' info:");
    EXPECT_EQ(colour.substr(0, 2), "20") << colour << ": the root's colour";

    // The first-run profiles name a capture by its second: a second capture
    // within the same one would ask whether to replace the first.
    std::this_thread::sleep_for(1100ms);
    before = jpegsIn(pictures());
    ASSERT_TRUE(waitUntil([] { return !selectionShown(); }, 5s));
    runCommand("xdotool mousemove --window " + window + " " + std::to_string(kCaptureButtonX) + " "
        + std::to_string(kCaptureButtonY) + " click 1");
    ASSERT_TRUE(dragRectangle()) << "no frozen screen after the click";
    const fs::path second = newJpeg(pictures(), before, 10s);
    EXPECT_NE(second, first);
    expectDelivered(second, window);
    EXPECT_FALSE(program.endsWithin(0ms));
}

TEST_F(CaptureRunX11, InProfileModeCtrl7CapturesTheDesktopWithTheSeventhProfile)
{
    store("OneHotKey", platform::core::Variant(int32_t(0)));
    auto program = startProgram();
    const std::string window = X11Session::waitForWindow(kMainWindow, 15s);
    ASSERT_FALSE(window.empty());
    const auto before = jpegsIn(pictures());
    runCommand("xdotool key ctrl+7");
    const fs::path file = newJpeg(pictures(), before, 10s);
    ASSERT_FALSE(file.empty());
    EXPECT_FALSE(selectionShown()) << "no selection for the desktop";
    EXPECT_EQ(runCommand("identify -format '%wx%h' '" + file.string() + "'"), "1280x1024");
    expectDelivered(file, window);
}

// The box's texts are the gui tests' to read; here it comes up in the real
// program's start and the start goes on once it is answered.
TEST_F(CaptureRunX11, AKeyAnotherClientHoldsIsRefusedAtTheStartWhichGoesOnAfterTheAnswer)
{
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), &XCloseDisplay);
    ASSERT_NE(connection, nullptr);
    Display* other = connection.get();
    const KeyCode print = XKeysymToKeycode(other, XK_Print);
    for (unsigned variant : { 0u, unsigned(LockMask), unsigned(Mod2Mask), unsigned(LockMask | Mod2Mask) })
        XGrabKey(other, print, variant, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync);
    XSync(other, False);

    // The splash shows the main window after its whole delay, when the
    // answer came long before.
    auto program = startProgram({ "CAPSILO_SPLASH_MS=" });
    std::string box;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const std::string& id : X11Session::windows(kMainWindow))
                if (runCommand("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("DIALOG")
                    != std::string::npos)
                    box = id;
            return !box.empty();
        },
        15s))
        << "no refusal";
    EXPECT_NE(
        runCommand("xprop -id " + box + " _NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
    EXPECT_TRUE(X11Session::windows(kMainWindow).size() == 1) << "the main window waits for it";
    runCommand("xdotool windowactivate --sync " + box + " key Return");
    EXPECT_TRUE(waitUntil(
        [] {
            for (const std::string& id : X11Session::windows(kMainWindow))
                if (runCommand("xprop -id " + id + " _NET_WM_WINDOW_TYPE").find("NORMAL")
                    != std::string::npos)
                    return true;
            return false;
        },
        15s))
        << "the main window comes up";
}

// No mind-map program runs here: a send would fail without a word, so the
// run's end shows in its archive copy, which comes only after the answer.
TEST_F(CaptureRunX11, TheMindMapTargetShowsItsChoiceAndTheRunEndsAfterItsCancel)
{
    {
        MakroState makros;
        makros.PicturesFolder = pictures().string() + "/";
        ModMakros::Read_Makros(makros);
        for (long i = 1; i <= makros.MakroCollection.Count(); ++i)
            makros.MakroCollection.Item(i)->ToMindmanager = 1;
        ModMakros::SaveAllMakros(makros);
    }
    auto program = startProgram();
    const std::string window = X11Session::waitForWindow(kMainWindow, 15s);
    ASSERT_FALSE(window.empty());

    const auto before = jpegsIn(pictures());
    runCommand("xdotool key Print");
    ASSERT_TRUE(dragRectangle()) << "no frozen screen after Print";
    const std::string mind = X11Session::waitForWindow(kMindDialog, 10s);
    ASSERT_FALSE(mind.empty()) << "no mind-map choice";
    const fs::path file = newJpeg(pictures(), before, 5s);
    ASSERT_FALSE(file.empty()) << "the file target comes before the mind map";
    EXPECT_FALSE(fs::exists(dayFolder() / file.filename())) << "the run waits for the answer";
    EXPECT_TRUE(X11Session::windows(kMindDialog).size() == 1);

    runCommand("xdotool mousemove --window " + mind + " " + std::to_string(kMindCancelX) + " "
        + std::to_string(kMindCancelY) + " click 1");
    EXPECT_TRUE(waitUntil([] { return X11Session::windows(kMindDialog).empty(); }, 5s)) << "Cancel closes it";
    expectDelivered(file, window);
    EXPECT_EQ(jpegsIn(pictures()).size(), before.size() + 1);

    // The program is idle again: the next key starts the next selection.
    ASSERT_TRUE(waitUntil([] { return !selectionShown(); }, 5s));
    runCommand("xdotool key Print");
    EXPECT_TRUE(waitUntil(selectionShown, 10s)) << "no selection after the run";
    EXPECT_FALSE(program.endsWithin(0ms));
}
