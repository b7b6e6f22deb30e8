#pragma once

// A dialog's world for a test: a registry file of its own with the first
// run's ten profiles, the profile store loaded from it with the first
// profile current, the German texts of the build, a recording capture run
// and main window, and sqlite3 to seed and read the store beside the program.
#include "app/capture/CaptureRun.h"
#include "app/dialogs/DialogContext.h"
#include "app/foundation/FoundationState.h"
#include "app/foundation/ModSkin.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModMakros.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Store.h"
#include "tests/support/GuiTest.h"
#include "tests/support/OwnRunState.h"
#include "tests/support/RecordedMainWindowServices.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace capsilo::test {

class RecordingDialogRun final : private OwnRunState, public CaptureRun {
public:
    RecordingDialogRun()
        : CaptureRun(ownRunState)
    {
    }
    void ActivateCapture(int16_t) override { calls.push_back("ActivateCapture"); }
    void CaptureIt() override { calls.push_back("CaptureIt"); }
    void SetMakro(int16_t& index, int16_t, bool, const std::string&) override
    {
        calls.push_back("SetMakro " + std::to_string(index));
    }
    void SetMakroChanged(bool flag) override
    {
        calls.push_back(flag ? "SetMakroChanged" : "SetMakroUnchanged");
    }
    void Arrange_Makros() override { calls.push_back("Arrange_Makros"); }
    void RestoreTrayIcon() override { }
    void StopCaptureTimer() override { }

    std::vector<std::string> calls;
};

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        startGui();
        platform::core::setProgramFolder(CAPSILO_PROGRAM_DIR);
    }
    void SetUp() override
    {
        platform::registry::Store::instance().setPath(db());
        foundation.LanguageFile = "german.dll";
        foundation.PicturesFolder = "/home/u/Bilder/";
        foundation.SkinStyle = ModSkin::SkinBlue;
        ModSkin::ApplySkin(foundation.Skin, foundation.SkinStyle);
        ModMakros::Read_Makros(makros);
        ASSERT_GE(makros.MakroCollection.Count(), 2) << "the first run's profiles";
        run.SelectedMakroIndex = 1;
    }
    void TearDown() override
    {
        flushDeletes();
        platform::registry::Store::instance().setPath({});
    }

    std::filesystem::path db() const { return dir / "registry.db"; }
    // The Index of the profile at a 1-based position of the collection.
    std::string indexOf(long position) const { return makros.MakroCollection.Item(position)->Index; }

    // Runs SQL on the store file with the sqlite3 tool; what it printed.
    std::string sql(const std::string& statement) const
    {
        platform::registry::Store::instance().close();
        int rc = -1;
        const std::string out = runCommand("sqlite3 '" + db().string() + "' \"" + statement + "\"", &rc);
        EXPECT_EQ(rc, 0) << statement << "\n" << out;
        return out;
    }
    // A value of a profile's key, as sqlite3 finds it: its type and bytes in hex.
    std::string where(const std::string& index, const std::string& name) const
    {
        return "key_id = (SELECT id FROM reg_keys WHERE path LIKE '%\\Makros\\" + index + "') AND name = '"
            + name + "'";
    }
    void seedText(const std::string& index, const std::string& name, const std::string& text) const
    {
        sql("UPDATE reg_values SET type = 1, data = X'" + hex(text + std::string(1, '\0')) + "' WHERE "
            + where(index, name));
    }
    void seedNumber(const std::string& index, const std::string& name, uint32_t n) const
    {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
        sql("UPDATE reg_values SET type = 4, data = X'" + hex(bytes) + "' WHERE " + where(index, name));
    }
    // The stored bytes, text (without its NUL) or number of a profile's value.
    std::string storedBytes(const std::string& index, const std::string& name) const
    {
        const std::string out = sql("SELECT hex(data) FROM reg_values WHERE " + where(index, name));
        std::string bytes;
        for (size_t i = 0; i + 1 < out.size() && out[i] != '\n'; i += 2)
            bytes += static_cast<char>(std::stoi(out.substr(i, 2), nullptr, 16));
        return bytes;
    }
    std::string storedText(const std::string& index, const std::string& name) const
    {
        std::string bytes = storedBytes(index, name);
        if (!bytes.empty() && bytes.back() == '\0')
            bytes.pop_back();
        return bytes;
    }
    int64_t storedNumber(const std::string& index, const std::string& name) const
    {
        const std::string bytes = storedBytes(index, name);
        uint32_t n = 0;
        for (int i = static_cast<int>(bytes.size()) - 1; i >= 0; --i)
            n = (n << 8) | static_cast<unsigned char>(bytes[i]);
        return n;
    }
    // Every profile read again from the store, the first current.
    void reload() { ModMakros::LoadMakros(makros); }

    static std::string hex(const std::string& bytes)
    {
        std::string out;
        char cell[3];
        for (unsigned char c : bytes) {
            std::snprintf(cell, sizeof cell, "%02X", c);
            out += cell;
        }
        return out;
    }

    TempDir dir;
    FoundationState foundation;
    MakroState makros { foundation };
    DialogsState dialogs;
    RecordingDialogRun run;
    RecordedMainWindowServices main;
    DialogContext context { foundation, makros, dialogs, run, main };
};

} // namespace capsilo::test
