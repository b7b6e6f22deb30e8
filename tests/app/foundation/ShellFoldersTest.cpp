/*
 * Checks how GetSpecialFolder turns numeric folder identifiers into XDG paths. The first test is a
 * table: each row builds its own home and configuration folder, points HOME, XDG_CONFIG_HOME and
 * XDG_DATA_HOME at them for the length of one loop pass, and compares the answer with the row's
 * path. The second removes HOME and takes the account database as the reference. The environment
 * is shared by the whole process, so each change to it is held by a ScopedEnv.
 */
#include "app/foundation/ModShellFolders.h"

#include "tests/app/foundation/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace capsilo::test;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kAppData = 26, kPictures = 39, kVideos = 14, kSystem = 37;

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: find would match at each
// position and the loop would not end.
std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

} // namespace

TEST(GetSpecialFolder, XdgFolders)
{
    // "~" in a row stands for the home folder, "@" for the test's own folder.
    const struct {
        const char* name;
        int32_t csidl;
        const char* dataHome; // nullptr: unset
        const char* userDirs; // nullptr: no user-dirs.dirs
        const char* expected;
    } rows[] = {
        { "application data from XDG_DATA_HOME", kAppData, "@/daten", nullptr, "@/daten" },
        { "application data without XDG_DATA_HOME", kAppData, nullptr, nullptr, "~/.local/share" },
        { "empty XDG_DATA_HOME counts as unset", kAppData, "", nullptr, "~/.local/share" },
        { "relative XDG_DATA_HOME is ignored", kAppData, "daten", nullptr, "~/.local/share" },
        { "closing slash dropped", kAppData, "@/daten/", nullptr, "@/daten" },
        { "pictures without user-dirs.dirs", kPictures, nullptr, nullptr, "~/Pictures" },
        { "pictures below $HOME", kPictures, nullptr, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "~/Bilder" },
        { "pictures at an absolute path", kPictures, nullptr, "XDG_PICTURES_DIR=\"/srv/Fotos/\"\n",
            "/srv/Fotos" },
        { "comments and other folders skipped, the last entry counts", kPictures, nullptr,
            "# XDG_PICTURES_DIR=\"$HOME/alt\"\n"
            "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
            "XDG_PICTURES_DIR=\"$HOME/Erste\"\n"
            "XDG_PICTURES_DIR=\"$HOME/Zweite\"\n",
            "~/Zweite" },
        { "a broken last entry gives the default", kPictures, nullptr,
            "XDG_PICTURES_DIR=\"$HOME/Erste\"\nXDG_PICTURES_DIR=\"$HOME/offen\n", "~/Pictures" },
        { "videos without user-dirs.dirs", kVideos, nullptr, nullptr, "~/Videos" },
        { "videos from user-dirs.dirs", kVideos, nullptr,
            "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Filme\"\n", "~/Filme" },
        { "system folder has no counterpart", kSystem, nullptr, nullptr, "" },
        { "unknown identifier", 5, nullptr, nullptr, "" },
    };
    for (const auto& row : rows) {
        // A new folder for each row keeps a user-dirs.dirs written by one row out of the next,
        // where a nullptr in userDirs means that the file is absent.
        TempDir dir;
        const std::string own = dir.path().string();
        const std::string home = own + "/home";
        fs::create_directories(home);
        ScopedEnv homeVar("HOME", home.c_str());
        const std::string config = own + "/konfiguration";
        ScopedEnv configVar("XDG_CONFIG_HOME", config.c_str());
        // The text needs a name of its own, because the pointer handed to ScopedEnv on the next
        // line would not outlive a temporary. Unset and empty stay apart there: nullptr removes
        // the variable, while "" sets it to nothing.
        const std::string dataHome = row.dataHome ? replaceAll(row.dataHome, "@", own) : "";
        ScopedEnv dataVar("XDG_DATA_HOME", row.dataHome ? dataHome.c_str() : nullptr);
        if (row.userDirs)
            writeFile(config + "/user-dirs.dirs", row.userDirs);
        // "~/Bilder" becomes the test's folder followed by "/home/Bilder"; "/srv/Fotos" has
        // neither mark and stays as it is.
        const std::string expected = replaceAll(replaceAll(row.expected, "~", home), "@", own);
        EXPECT_EQ(ModSpecialFolder::GetSpecialFolder(row.csidl), expected) << row.name;
    }
}

TEST(GetSpecialFolder, WithoutHomeTheAccountsHomeFolderServes)
{
    const std::string accountHome = [] {
        // The sixth field of a passwd line is the home folder. It comes from the account database
        // and not from $HOME, so it is independent of the variable removed below.
        std::string out = runCommand("getent passwd \"$(id -u)\" | cut -d: -f6");
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    }();
    ASSERT_FALSE(accountHome.empty());
    ScopedEnv homeVar("HOME", nullptr);
    ScopedEnv dataVar("XDG_DATA_HOME", nullptr);
    // A home of "/" must give "/.local/share", not "//.local/share", hence the empty prefix in
    // that case.
    const std::string expected = (accountHome == "/" ? "" : accountHome) + "/.local/share";
    EXPECT_EQ(ModSpecialFolder::GetSpecialFolder(kAppData), expected);
}
