#pragma once

// The main window of the program on the in-memory desktop, with a Settings
// key of the test's own and the program folder of the build; message boxes
// are recorded instead of shown.
#include "app/foundation/ModLanguage.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/Forms.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/MainWindowParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Text n of the German language file.
inline std::string lang(int32_t n)
{
    return ModLanguage::GetLangString(n, "german.dll");
}

class CaptureRunTest : public ::testing::Test, protected capsilo::test::MainWindowParts {
protected:
    static void SetUpTestSuite() { capsilo::test::startGui(); }
    void SetUp() override
    {
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
        clsRegistry().RegDelTree(platform::registry::HKEY_CURRENT_USER, "Software\\MORVIDA");
        auto fake = std::make_unique<platform::desktop::FakeDesktop>();
        desktop = fake.get();
        platform::desktop::setBackend(std::move(fake));
        previousMsgBox_
            = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                  messages.push_back(prompt);
                  return 1;
              });
    }
    void TearDown() override
    {
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previousMsgBox_);
    }

    static void store(std::string_view name, const platform::core::Variant& value)
    {
        clsRegistry().WriteSetting(
            platform::registry::HKEY_CURRENT_USER, RegistryLayout::SettingsKey, name, value);
    }

    // Every source entry records its Quelle.
    void recordSources()
    {
        for (int16_t q = 0; q < SourceTable::kCount; ++q)
            main.Sources.ByQuelle[q] = [this, q] {
                ran.push_back(q);
                okDuringSource = main.State.CaptureOK;
            };
    }

    platform::desktop::FakeDesktop* desktop = nullptr;
    std::vector<std::string> messages;
    GlobalSettings& settings = mainState.Settings;
    clsMakro& current = *makros.CurrentMakro;

    std::vector<int16_t> ran;
    int16_t okDuringSource = 1;

private:
    platform::ui::MsgBoxHandler previousMsgBox_;
};
