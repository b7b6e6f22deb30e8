// Stored passwords: scrambled text written through the settings store and read
// back must give every byte value back, NUL and the undefined Windows-1252 bytes
// included, and the clear text must never reach the database file.
#include "app/foundation/ModScrambler.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/Cp1252.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace platform::core;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::Store;

namespace {

constexpr std::string_view kKey = "Software\\MORVIDA\\CAPSILO3SE\\Settings";

class StoredPasswordTest : public ::testing::Test {
protected:
    // The store is a single object for the whole process, so each test gives it a file of its own.
    // TearDown runs before the member dir is destroyed and so takes the store off that file while
    // the folder still exists.
    void SetUp() override { Store::instance().setPath(dir / "registry.db"); }
    void TearDown() override { Store::instance().setPath({}); }

    // Takes the path of a real password: encoded and written through one clsRegistry, read through
    // a second one, then decoded in place with the same key. The checks are EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
    std::string storeAndLoad(const std::string& password)
    {
        const std::string& key = ModScrambler::ScrambleKey();
        {
            clsRegistry reg;
            EXPECT_NE(
                reg.WriteSetting(HKEY_CURRENT_USER, kKey, "SMTPPass", ModScrambler::EncodeStr(password, key)),
                0);
        }
        clsRegistry reg;
        auto stored = reg.ReadSetting(HKEY_CURRENT_USER, kKey, "SMTPPass");
        EXPECT_TRUE(stored);
        // EXPECT_TRUE lets the function run on, so this return is what keeps an empty result from
        // being dereferenced.
        if (!stored)
            return {};
        std::string text = CStr(stored->Setting());
        ModScrambler::DecodeString(text, key);
        return text;
    }

    capsilo::test::TempDir dir;
};

} // namespace

TEST_F(StoredPasswordTest, EveryByteValueSurvivesTheStore)
{
    std::string ansi;
    for (int b = 0; b < 256; ++b)
        ansi += static_cast<char>(b);
    // The 256 bytes are turned into the program's text form first and compared as bytes again
    // after the trip.
    const std::string password = fromAnsi(ansi);
    EXPECT_EQ(toAnsi(storeAndLoad(password)), ansi);
}

TEST_F(StoredPasswordTest, TheClearTextNeverReachesTheFile)
{
    const std::string password = "Geheimes-Passwort-4711";
    ASSERT_EQ(storeAndLoad(password), password);
    // Closing comes first so that the files are searched in their final state. The write-ahead log
    // may be gone by then, which is why a file that does not exist is skipped.
    Store::instance().close();
    for (const char* file : { "registry.db", "registry.db-wal" }) {
        if (!std::filesystem::exists(dir / file))
            continue;
        EXPECT_EQ(capsilo::test::readFile(dir / file).find(password), std::string::npos) << file;
    }
}
