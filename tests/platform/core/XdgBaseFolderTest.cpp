/*
 * Checks how a base folder is chosen: an absolute value wins, and an unset, empty or relative one
 * gives way to a default below the home, except for the runtime folder, which then comes out
 * empty. The table passes value and home in, so its rows don't depend on the machine. The second
 * test uses the call that reads the process's own environment, so it changes XDG_CONFIG_HOME and
 * HOME and has to put them back.
 */
#include "platform/core/XdgBaseFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>

using namespace platform::core;

TEST(XdgBaseFolder, AnAbsoluteValueElseTheDefaultBelowHome)
{
    // A null value stands for an unset variable, an empty home for no home at all. The result has
    // no doubled or trailing slash: "/home/a/" still gives "/home/a/.config", and the home "/"
    // gives "/.local/share".
    struct Case {
        const char* shows;
        XdgBase base;
        const char* value;
        const char* home;
        const char* expected;
    } const cases[] = {
        { "an absolute value is taken", XdgBase::Config, "/etc/xdg-user", "/home/a", "/etc/xdg-user" },
        { "an unset value gives the default", XdgBase::Config, nullptr, "/home/a", "/home/a/.config" },
        { "an empty value gives the default", XdgBase::Data, "", "/home/a", "/home/a/.local/share" },
        { "a relative value is ignored", XdgBase::Data, "data", "/home/a", "/home/a/.local/share" },
        { "a value starting with a tilde is relative", XdgBase::Config, "~/conf", "/home/a",
            "/home/a/.config" },
        { "trailing slashes are dropped", XdgBase::Config, "/srv/conf//", "/home/a", "/srv/conf" },
        { "the root stays the root", XdgBase::Config, "/", "/home/a", "/" },
        { "a home with a trailing slash", XdgBase::Config, nullptr, "/home/a/", "/home/a/.config" },
        { "a home at the root", XdgBase::Data, nullptr, "/", "/.local/share" },
        { "no value and no home give nothing", XdgBase::Config, nullptr, "", "" },
        { "the runtime folder takes an absolute value", XdgBase::Runtime, "/run/user/5", "/home/a",
            "/run/user/5" },
        { "the runtime folder has no default", XdgBase::Runtime, nullptr, "/home/a", "" },
        { "nor for a relative value", XdgBase::Runtime, "run", "/home/a", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdgBaseFolder(c.base, c.value, c.home), c.expected) << c.shows;
}

TEST(XdgBaseFolder, TheProcessesFolderComesFromItsEnvironment)
{
    const std::string saved = std::getenv("XDG_CONFIG_HOME");
    const std::string home = std::getenv("HOME");
    setenv("XDG_CONFIG_HOME", "relative/conf", 1);
    EXPECT_EQ(xdgBaseFolder(XdgBase::Config), home + "/.config");
    setenv("XDG_CONFIG_HOME", "/elsewhere/conf", 1);
    EXPECT_EQ(xdgBaseFolder(XdgBase::Config), "/elsewhere/conf");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    // Only kept here and compared further down: both variables are restored first, because a
    // failing ASSERT leaves the test at once and later tests would run without HOME.
    const std::string withoutHome = xdgBaseFolder(XdgBase::Config);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(withoutHome, std::string(account->pw_dir) + "/.config") << "without $HOME, the account's";
}
