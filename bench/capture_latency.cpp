// How long a user waits for a capture: the real program on a private Xvfb
// (1920 x 1080) with openbox, its seventh first-run profile (the desktop,
// written as a JPEG into the pictures folder and archived) started by its
// hot key Ctrl+7; from the press by xdotool to the complete file on disk.
// Each press is followed by `import -window root -quality 100` of ImageMagick
// on the same display, at the profile's JPEG quality, timed from its start to
// its exit. Prints every run, the medians and their ratio.
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/X11Session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

fs::path g_root;

} // namespace

namespace capsilo::test {
const std::filesystem::path& testRoot()
{
    return g_root;
}
} // namespace capsilo::test

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    g_root = fs::temp_directory_path() / "capsilo-latency";
    fs::remove_all(g_root);
    const fs::path home = g_root / "home";
    for (const char* sub : { ".local/share", ".config" })
        fs::create_directories(home / sub);
    fs::create_directories(g_root / "runtime");
    fs::permissions(g_root / "runtime", fs::perms::owner_all);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root / "runtime").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    {
        clsRegistry registry;
        registry.WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "Language",
            platform::core::Variant("german.dll"));
        registry.WriteSetting(platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, "OneHotKey",
            platform::core::Variant(int32_t(0)));
    }
    std::vector<double> waits, imports;
    {
        capsilo::test::X11Session session("1920x1080x24");
        capsilo::test::ChildProcess program({ std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se" });
        if (capsilo::test::X11Session::waitForWindow("^Capsilo 3 SE$", seconds(20)).empty()) {
            std::fprintf(stderr, "the main window did not come up\n");
            return 1;
        }
        const fs::path pictures = home / "Pictures";
        for (int i = 0; i < runs; ++i) {
            const auto before = capsilo::test::jpegsIn(pictures);
            const auto pressed = steady_clock::now();
            capsilo::test::runCommand("xdotool key ctrl+7");
            fs::path file;
            while (steady_clock::now() - pressed < seconds(20)) {
                file = capsilo::test::newCompleteJpeg(pictures, before);
                if (!file.empty())
                    break;
                std::this_thread::sleep_for(milliseconds(2));
            }
            if (file.empty()) {
                std::fprintf(stderr, "no capture after the press\n");
                return 1;
            }
            const double ms = duration<double, std::milli>(steady_clock::now() - pressed).count();
            waits.push_back(ms);
            const fs::path imported = g_root / "import.jpg";
            const auto started = steady_clock::now();
            int exitCode = 0;
            capsilo::test::runCommand("import -window root -quality 100 " + imported.string(), &exitCode);
            const double importMs = duration<double, std::milli>(steady_clock::now() - started).count();
            if (exitCode != 0 || !fs::exists(imported)) {
                std::fprintf(stderr, "import failed\n");
                return 1;
            }
            imports.push_back(importMs);
            std::printf(
                "press %d: %.0f ms to %s; import %.0f ms\n", i + 1, ms, file.filename().c_str(), importMs);
            // The files are named by the second: the next press comes in the
            // next one, or it would be asked whether to replace this file.
            std::this_thread::sleep_for(milliseconds(1100));
        }
    }
    std::sort(waits.begin(), waits.end());
    std::sort(imports.begin(), imports.end());
    const double wait = waits[waits.size() / 2], imported = imports[imports.size() / 2];
    std::printf(
        "key press to file on disk, median of %d: %.0f ms; import -window root: %.0f ms; ratio %.2f\n", runs,
        wait, imported, wait / imported);
    fs::remove_all(g_root);
    return 0;
}
