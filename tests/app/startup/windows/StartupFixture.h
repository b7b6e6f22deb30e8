#pragma once

#include "app/foundation/FoundationState.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The program folder of the build (with Lang/ and res/), a settings key
// without values, and no window left loaded after each test.
class StartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
    }
    void TearDown() override
    {
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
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

    FoundationState state;
};

// A main window that only records what is done to it.
class MainWindowProbe : public platform::forms::Form {
public:
    MainWindowProbe()
        : Form("FrmCapsilo")
    {
        StartUpPosition(platform::forms::vbStartUpManual);
    }
    int loads = 0;

protected:
    void Form_Load() override { ++loads; }
};
