/*
 * Calls ShellExecute with a FakeCommand in place of xdg-open and checks both the return value and
 * what was started. An accepted target must reach the command as its single, unchanged argument; a
 * refused one must not start it at all.
 */
#include "platform/shell/ShellExecute.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using capsilo::test::FakeCommand;
using capsilo::test::TempDir;

TEST(ShellExecuteVerbs, ExploreOpensAFolderAsOpenDoesAndRefusesAnythingElse)
{
    TempDir root;
    // A shell would split this name at the blanks and the semicolon and expand $HOME, so the exact
    // match below shows that the path is passed on literally.
    const std::string folder = (root / "Ausgabe mit Leerzeichen; $HOME").string();
    std::filesystem::create_directories(folder);
    const std::string file = (root / "Bild.png").string();
    capsilo::test::writeFile(root / "Bild.png", "x");
    struct Row {
        const char* verb;
        std::string target;
        bool started;
    };
    const Row rows[] = {
        { "explore", folder, true },
        { "Explore", folder, true },
        { "open", folder, true },
        { "explore", file, false },
        { "explore", (root / "fehlt").string(), false },
        { "explore", "", false },
        { "open", file, true },
    };
    for (const Row& row : rows) {
        // A fresh fake for each row, so that its record speaks of this call alone.
        FakeCommand opener("xdg-open");
        EXPECT_EQ(platform::shell::ShellExecute(row.verb, row.target), row.started)
            << row.verb << " " << row.target;
        if (row.started) {
            const auto args = opener.arguments();
            ASSERT_TRUE(args) << row.verb << " " << row.target;
            EXPECT_EQ(*args, std::vector<std::string> { row.target });
        } else {
            EXPECT_FALSE(opener.called()) << row.verb << " " << row.target;
        }
    }
}
