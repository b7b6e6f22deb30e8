// Test main of every test executable: the process runs with HOME and the XDG
// folders in a fresh private folder, so no test reads or writes the user's own
// settings, under the German locale the program's conversions assume, and
// on the in-memory desktop unless told otherwise (a private X display's
// session clears that).
#include "platform/core/Locale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace capsilo::test {

namespace {
std::filesystem::path g_root;
}

const std::filesystem::path& testRoot()
{
    return g_root;
}

} // namespace capsilo::test

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "capsilo-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        fprintf(stderr, "cannot create the test folder\n");
        return 2;
    }
    capsilo::test::g_root = pattern;
    const fs::path root = pattern;
    for (const char* sub : { "home", "home/.local/share", "home/.config", "runtime" })
        fs::create_directories(root / sub);
    chmod((root / "runtime").c_str(), 0700);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_VIDEOS_DIR");
    setenv("CAPSILO_DESKTOP", "fake", 0);
    // No print queue is reached: the printers are PDF files in the root.
    setenv("CAPSILO_PRINTER_FOLDER", (root / "printed").c_str(), 0);

    platform::core::setUserLocale(platform::core::Locale::german());

    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();

    std::error_code ec;
    if (!getenv("CAPSILO_KEEP_TEST_ROOT"))
        fs::remove_all(root, ec);
    return rc;
}
