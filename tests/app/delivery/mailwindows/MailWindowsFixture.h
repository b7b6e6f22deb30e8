#pragma once

// The mail windows as the program makes them, on a data folder of the
// test's own, with an account host and a status bar that record; message
// boxes are recorded instead of shown.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailAccounts.h"
#include "app/delivery/MailWindows.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/ModSkin.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Forms.h"
#include "platform/net/WinsockControl.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Plays both the source of accounts and the status bar, so the windows get the same object twice.
struct RecordedMailHost : MailAccounts, MailStatusBar {
    int16_t globalEMail = 0;
    MailAccount global, profile;
    std::string folder;
    int16_t GlobalEMail() const override { return globalEMail; }
    MailAccount GlobalAccount() const override { return global; }
    MailAccount ProfileAccount() const override { return profile; }
    std::string DataFolder() const override { return folder; }

    std::string text;
    // -1 lies outside the progress range of 0 to 100, so a value that was never set is noticed.
    int32_t minimum = -1, maximum = -1, value = -1;
    int layouts = 0;
    void PaneStatus(const std::string& t) override { text = t; }
    void ProgressRange(int32_t lo, int32_t hi) override
    {
        minimum = lo;
        maximum = hi;
    }
    void ProgressValue(int32_t v) override { value = v; }
    void RecalcLayout() override { ++layouts; }
};

class MailWindowsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void SetUp() override
    {
        // Fixes the language, because the tests compare captions and messages with their German
        // wording.
        foundation.LanguageFile = "german.dll";
        ModSkin::ApplySkin(foundation.Skin, foundation.SkinStyle);
        host.folder = data.path().string();
        previous_
            = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                  // The prompt is stored before onMessage runs, so the hook finds it in the list.
                  // The hook acts while the window code still waits for the box to return.
                  messages.push_back(prompt);
                  if (onMessage)
                      onMessage();
                  return 1;
              });
    }
    void TearDown() override
    {
        // Windows go first, with deferred deletes carried out, while the members they refer to
        // still exist. The handler captures this fixture and must not outlast it.
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previous_);
    }
    std::string book() const { return (data / "EMAIL.txt").string(); }

    capsilo::test::TempDir data;
    FoundationState foundation;
    RecordedMailHost host;
    FrmDialog dialog;
    platform::net::WinsockControl socket;
    DeliveryState delivery;
    // Declared after the objects it is built from, as members are constructed in the order of
    // declaration.
    MailWindows windows { foundation, host, host, dialog, socket, delivery };
    std::vector<std::string> messages;
    std::function<void()> onMessage;

private:
    platform::ui::MsgBoxHandler previous_;
};
