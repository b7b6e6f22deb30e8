#include "app/foundation/ModAutoStart.h"
#include "app/foundation/ModHelp.h"
#include "platform/core/ProgramInfo.h"
#include "platform/shell/Autostart.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using capsilo::test::FakeCommand;
using capsilo::test::readFile;
using capsilo::test::runCommand;
using capsilo::test::TempDir;

namespace {

// The Exec line of a desktop entry, as the desktop reads it: the file's
// string escapes and "%%" undone, then the quoting of a shell's double
// quotes, which the entry's quoting follows.
std::string execLine(const std::string& entry)
{
    // The leading newline ties the match to the start of a line, so a key that merely ends in
    // "Exec=" does not match. The 6 is the length of "\nExec=", newline included.
    const size_t at = entry.find("\nExec=");
    std::string exec = entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
    std::string unescaped;
    // Of a doubled backslash or percent sign the first is skipped and the second kept: "100%%"
    // gives "100%", and four backslashes give two, which the shell's double quotes then turn into
    // one.
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] == '\\' && i + 1 < exec.size() && exec[i + 1] == '\\')
            ++i;
        else if (exec[i] == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
            ++i;
        unescaped += exec[i];
    }
    return unescaped;
}

class ShellServices : public ::testing::Test {
protected:
    // The help test points the program folder at a temporary folder that is gone afterwards; this
    // puts the build's own folder back even when an assertion ended the test early.
    void TearDown() override { platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR); }
};

} // namespace

TEST_F(ShellServices, TheAutostartEntryIsValidAndStartsAProgramWhosePathHasBlanksAndQuotes)
{
    TempDir folder;
    // Blank, dollar, double quote, percent, backtick and backslash each need treatment in an Exec
    // line. One left unescaped would change the path or be expanded, and the script below would
    // not be found.
    const auto program = folder / "Mein Ordner $HOME \"x\" 100% `a` \\b" / "capsilo3se";
    const auto marker = folder / "started";
    capsilo::test::writeFile(program, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    ::chmod(program.c_str(), 0755);
    ASSERT_TRUE(ModAutoStart::AutoStartAdd("Capsilo 3 SE", program.string()));
    const std::string path = platform::shell::autostartEntryPath("Capsilo 3 SE");
    EXPECT_EQ(path, std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart/Capsilo 3 SE.desktop");
    int rc = -1;
    const std::string complaints = runCommand("desktop-file-validate '" + path + "' 2>&1", &rc);
    EXPECT_EQ(rc, 0) << complaints;
    EXPECT_EQ(complaints, "");
    // The single quotes keep the outer shell away from the line, so that only the inner one undoes
    // its double quotes. This works as long as the program's path has no single quote. The marker
    // file, not rc, proves the start.
    runCommand("/bin/sh -c '" + execLine(readFile(path)) + "'", &rc);
    EXPECT_TRUE(std::filesystem::exists(marker)) << readFile(path);
}

TEST_F(ShellServices, AnEntryIsOverwrittenAndRemovedOnlyWhenItExists)
{
    ASSERT_TRUE(ModAutoStart::AutoStartAdd("Capsilo 3 SE", "/opt/a/capsilo3se"));
    ASSERT_TRUE(ModAutoStart::AutoStartAdd("Capsilo 3 SE", "/opt/b/capsilo3se"));
    EXPECT_NE(
        readFile(platform::shell::autostartEntryPath("Capsilo 3 SE")).find("/opt/b/"), std::string::npos);
    EXPECT_TRUE(ModAutoStart::AutoStartRemove("Capsilo 3 SE"));
    EXPECT_FALSE(ModAutoStart::AutoStartRemove("Capsilo 3 SE"));
    EXPECT_FALSE(ModAutoStart::AutoStartAdd("../../evil", "/bin/true")) << "a name is no path";
    EXPECT_FALSE(ModAutoStart::AutoStartAdd("", "/bin/true"));
    // Written as it is, the line break would end the Exec line and begin a second one with another
    // program.
    EXPECT_FALSE(ModAutoStart::AutoStartAdd("Capsilo", "/bin/true\nExec=/bin/evil"));
}

TEST_F(ShellServices, TheHelpFileOpensWithTheDesktopsProgramOrAMissingOneIsNamed)
{
    TempDir folder;
    platform::core::setProgramFolder(folder.path().string());
    std::string prompt;
    // The handler holds a reference to the local prompt, so it must be taken out again before this
    // test ends.
    auto previous = platform::ui::setMsgBoxHandler([&](const std::string& p, int, const std::string&) {
        prompt = p;
        return 1;
    });
    {
        FakeCommand opener("xdg-open");
        ModHelp::ShowHelpFile(0);
        EXPECT_EQ(prompt, "Hilfedatei \"Hilfe.html\" im Programmverzeichnis nicht gefunden!");
        EXPECT_FALSE(opener.called());
    }
    capsilo::test::writeFile(folder / "Hilfe.html", "<html></html>");
    FakeCommand opener("xdg-open");
    ModHelp::ShowHelpFile(0);
    // Restored ahead of the assertions, because a failing ASSERT_TRUE leaves the test at once and
    // would leave the handler behind.
    platform::ui::setMsgBoxHandler(previous);
    const auto args = opener.arguments();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, (std::vector<std::string> { (folder / "Hilfe.html").string() }));
}

TEST_F(ShellServices, ShellOpenHandsTheTargetOverAsOneArgumentNeverAsAnOption)
{
    // The blank, "?" and ";" of the address must arrive unsplit and unquoted. A target that starts
    // with a dash gets "./" in front, so that xdg-open takes it for a file and not for an option.
    const std::pair<const char*, const char*> cases[] = {
        { "https://example.org/a b?c=1;d", "https://example.org/a b?c=1;d" },
        { "--help", "./--help" },
    };
    for (const auto& [target, handed] : cases) {
        FakeCommand opener("xdg-open");
        ModHelp::ShellOpen(0, target);
        const auto args = opener.arguments();
        ASSERT_TRUE(args) << target;
        EXPECT_EQ(*args, (std::vector<std::string> { handed })) << target;
    }
}
