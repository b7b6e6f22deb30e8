/*
 * A test built on DialogTest gets a registry database of its own in a temporary folder, plus the
 * state objects a dialog is constructed from. SetUp points the store at that database, chooses
 * language and skin and collects message box prompts in a list; TearDown unloads the forms and
 * then undoes the rest. seedProfiles adds raw rows through the sqlite3 program before loading
 * them, and stored reads rows back the same way, so both close the store first.
 */
#pragma once

// The dialogs on a store of their own: a profile seeded with sqlite3 as
// another writer left it, loaded by the profile store, and a main window
// that records what the dialogs ask of it.
#include "app/capture/CaptureRun.h"
#include "app/dialogs/DialogContext.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/clsRegistry.h"
#include "app/profiles/HeadlessProfilePanel.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/Cp1252.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Forms.h"
#include "platform/registry/Store.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordedDialogHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <string>
#include <variant>
#include <vector>

namespace dialogs_test {

using capsilo::test::QuietMainWindow;
using capsilo::test::RecordedRun;

// Chooses the folder in the folder picker that opens next.
inline void pickFolder(const std::string& folder)
{
    // The timer runs from the event loop, so it has to be armed before the step that opens the
    // modal picker. While no modal dialog named BrowseForFolder is up, each shot arms another one
    // 10 ms later.
    QTimer::singleShot(10, [folder] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != "BrowseForFolder")
            return pickFolder(folder);
        auto* tree = d->findChild<QTreeView*>();
        auto* model = static_cast<QFileSystemModel*>(tree->model());
        tree->setCurrentIndex(model->index(QString::fromStdString(folder)));
        d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
}

inline const std::string kProfiles = "Software\\MORVIDA\\CAPSILO3SE\\Makros";

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        capsilo::test::startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    // The panel is built from makros and makros needs the panel, so the link back is made here,
    // once both members exist.
    DialogTest() { makros.setPanel(panel); }
    void SetUp() override
    {
        platform::registry::Store::instance().setPath(dir / "registry.db");
        foundation.LanguageFile = "german.dll";
        ModSkin::ApplySkin(foundation.Skin, foundation.SkinStyle);
        // The handler captures this and answers vbOK at once, so no test stops at a box. TearDown
        // has to put the old handler back before the fixture is destroyed.
        previous_
            = platform::ui::setMsgBoxHandler([this](const std::string& prompt, int, const std::string&) {
                  messages.push_back(prompt);
                  return static_cast<int>(platform::ui::vbOK);
              });
    }
    void TearDown() override
    {
        // Forms are unloaded while the test's store path and message handler still stand, so
        // whatever their unloading writes or asks stays within the test.
        platform::forms::UnloadAllForms();
        capsilo::test::flushDeletes();
        platform::ui::setMsgBoxHandler(previous_);
        platform::registry::Store::instance().setPath({});
    }

    using Value = std::variant<int32_t, std::string>;
    // One profile per Index, with these values, put in by sqlite3 as raw rows;
    // then the store loads them and the first is current.
    void seedProfiles(
        const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>>& profiles)
    {
        std::string list;
        std::string sql;
        clsRegistry registry;
        for (const auto& [index, values] : profiles) {
            list += index + "\n";
            const std::string key = kProfiles + "\\" + index;
            // This write gives the profile its key. The INSERT below takes key_id from that
            // reg_keys row and would add nothing without it.
            registry.WriteSetting(
                platform::registry::HKEY_CURRENT_USER, key, "Index", platform::core::Variant(index));
            // Only the data is hex encoded; names and indexes enter the SQL as they are and must
            // hold no quotes. The number 1 becomes type 4 with X'01000000', the text "/a" becomes
            // type 1 with X'2F6100'.
            for (const auto& [name, value] : values)
                sql += "INSERT INTO reg_values (key_id, name, folded, type, data) SELECT id, '" + name
                    + "', upper('" + name + "'), "
                    + (value.index() == 0 ? "4, X'" + dword(std::get<0>(value))
                                          : "1, X'" + text(std::get<1>(value)))
                    + "' FROM reg_keys WHERE path = 'HKEY_CURRENT_USER\\" + key + "';";
        }
        registry.WriteSetting(
            platform::registry::HKEY_CURRENT_USER, kProfiles, "Makros", platform::core::Variant(list));
        // The sqlite3 process writes to the same file, so the store lets go of it first.
        platform::registry::Store::instance().close();
        sqlite(sql);
        ModMakros::LoadMakros(makros);
    }
    // The values of a profile's key as name=type:hex, in name order.
    std::string stored(const std::string& index)
    {
        platform::registry::Store::instance().close();
        return sqlite("SELECT v.name || '=' || v.type || ':' || hex(v.data) FROM reg_values v JOIN reg_keys "
                      "k ON k.id = "
                      "v.key_id WHERE k.path = 'HKEY_CURRENT_USER\\"
            + kProfiles + "\\" + index + "' ORDER BY v.name;");
    }
    std::string sqlite(const std::string& sql)
    {
        int rc = -1;
        const std::string out = capsilo::test::runCommand(
            "sqlite3 '" + (dir / "registry.db").string() + "' \"" + sql + "\" 2>&1", &rc);
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
    static std::string hex(std::string_view bytes)
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : bytes) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    static std::string dword(int32_t n)
    {
        // The lowest byte comes first whatever the host's byte order: 258 gives 02010000 and -1
        // gives FFFFFFFF.
        const auto u = static_cast<uint32_t>(n);
        const char bytes[] = { char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24) };
        return hex(std::string_view(bytes, 4));
    }
    // One zero byte closes the ANSI text, so an empty text is stored as 00.
    static std::string text(const std::string& utf8) { return hex(platform::core::toAnsi(utf8)) + "00"; }

    // Members are built in this order and destroyed in reverse: the folder outlives the objects
    // below it, and context follows the five it is built from.
    capsilo::test::TempDir dir;
    FoundationState foundation;
    MakroState makros { foundation };
    HeadlessProfilePanel panel { makros };
    DialogsState dialogs;
    RecordedRun run;
    QuietMainWindow main;
    DialogContext context { foundation, makros, dialogs, run, main };
    std::vector<std::string> messages;

private:
    platform::ui::MsgBoxHandler previous_;
};

} // namespace dialogs_test
