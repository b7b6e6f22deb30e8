#pragma once

#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "tests/support/X11Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Titles of the program's windows, as X11Session's patterns.
inline constexpr const char* kChooser = "^Sprache auswählen/Select Language$";
inline constexpr const char* kSplash = "^Capsilo 3$";
inline constexpr const char* kMainWindow = "^Capsilo 3 SE$";

// One private display for every test of the executable.
class X11Environment : public ::testing::Environment {
public:
    void SetUp() override { session = std::make_unique<capsilo::test::X11Session>(); }
    void TearDown() override { session.reset(); }
    static inline std::unique_ptr<capsilo::test::X11Session> session;
};

// The program of the build, started with this test's settings (the test
// main's private HOME and XDG folders) on the private display.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
    }

    static capsilo::test::ChildProcess startProgram(const std::vector<std::string>& extraEnv = {})
    {
        return capsilo::test::ChildProcess({ std::string(CAPSILO_PROGRAM_DIR) + "/capsilo3se" }, extraEnv);
    }
    static std::optional<std::string> setting(std::string_view name)
    {
        auto s = clsRegistry().ReadSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name);
        return s ? std::optional<std::string>(platform::core::CStr(s->Setting())) : std::nullopt;
    }
    static void store(std::string_view name, const platform::core::Variant& value)
    {
        clsRegistry().WriteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
    }
};
