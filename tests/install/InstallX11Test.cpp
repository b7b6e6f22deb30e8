// The program as a package installs it: started by its launcher from a
// prefix far from the build tree, it finds its folder there and captures.
#include "app/foundation/ModShellFolders.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/ole/InprocServers.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using capsilo::test::ChildProcess;
using capsilo::test::runCommand;
using capsilo::test::waitUntil;
using capsilo::test::X11Session;
using namespace std::chrono_literals;

namespace {

// Holds one X session for the whole test program. It is opened in SetUp, when the tests start, and
// not during static initialization.
class Desktop : public ::testing::Environment {
public:
    void SetUp() override { session = std::make_unique<X11Session>(); }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<X11Session> session;
};
// Initializing this variable registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so it must not be deleted here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new Desktop);

// grep -c prints the number of matching lines with a newline, so "0\n" means that no window covers
// the area of 1280 by 1024 at the origin.
bool selectionShown()
{
    return runCommand("xwininfo -root -children | grep -c '1280x1024+0+0'") != "0\n";
}

} // namespace

TEST(InstallX11, AProgramInstalledIntoAPrefixStartsFromItsLauncherAndCaptures)
{
    capsilo::test::TempDir prefix;
    const fs::path root = prefix.path();
    // The shell echoes the exit status of the install as the sole output, so success reads "0\n".
    ASSERT_EQ(runCommand("cmake --install '" + std::string(CAPSILO_BINARY_DIR) + "' --prefix '"
                  + root.string() + "' >/dev/null 2>&1; echo $?"),
        "0\n");

    const fs::path folder = root / "lib/capsilo3se";
    for (const char* file : { "capsilo3se", "libplatform.so", "libpicta.so", "libpeekbox.so",
             "Lang/german.dll", "Lang/english.dll", "res/cx3p.png", "Hilfe.html", "exif.ini" })
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file << " in the program folder";
    EXPECT_FALSE(fs::exists(folder / "res/CMakeFiles")) << "no build files";
    EXPECT_TRUE(fs::is_regular_file(root / "share/icons/hicolor/48x48/apps/capsilo3se.png"));
    const fs::path entry = root / "share/applications/capsilo3se.desktop";
    EXPECT_EQ(runCommand("desktop-file-validate '" + entry.string() + "' 2>&1; echo $?"), "0\n");
    // The entry must hold the absolute path under this temporary prefix, so it cannot be a fixed
    // text from the source tree.
    EXPECT_NE(capsilo::test::bytesOf(entry).find("Exec=" + (root / "bin/capsilo3se").string() + "\n"),
        std::string::npos)
        << "the menu starts the prefix's launcher";

    // Settings are cleared and the language written before the program starts, so leftovers of an
    // earlier run do not shape this one.
    clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
    clsRegistry().WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Language",
        platform::core::Variant("german.dll"));
    ChildProcess program({ (root / "bin/capsilo3se").string() });
    ASSERT_FALSE(X11Session::waitForWindow("^Capsilo 3 SE$", 20s).empty()) << "the main window";
    const auto picta = platform::ole::CLSIDFromProgID("Picta.cPicta");
    ASSERT_TRUE(picta);
    // The registered server must lie in the prefix; a path into the build tree would mean that the
    // installed copy is not the one in use.
    EXPECT_EQ(fs::path(platform::ole::inprocServerOf(*picta)), folder / "libpicta.so")
        << "the installed control is the registered one";

    const fs::path pictures = ModSpecialFolder::GetSpecialFolder(39);
    // The listing has to be taken before the key press, since a new capture is recognised by its
    // absence from it.
    const auto before = capsilo::test::jpegsIn(pictures);
    runCommand("xdotool key Print");
    // The drag must wait for the selection window; sent too early, it would go to whatever lies
    // beneath.
    ASSERT_TRUE(waitUntil(selectionShown, 10s)) << "no frozen screen after Print";
    // The pointer moves in two steps with short pauses, so the program sees a drag from 20,20 to
    // 200,150 and not a single jump.
    runCommand("xdotool mousemove 20 20 sleep 0.2 mousedown 1 mousemove 120 80 sleep 0.05 mousemove 200 150 "
               "sleep 0.05 mouseup 1");
    fs::path file;
    EXPECT_TRUE(
        waitUntil([&] { return !(file = capsilo::test::newCompleteJpeg(pictures, before)).empty(); }, 10s))
        << "no capture in " << pictures;
    // Waiting zero milliseconds just asks whether the process has ended: it must still be running
    // after the capture.
    EXPECT_FALSE(program.endsWithin(0ms));
}
