/*
 * Checks that SaveSetting and GetSetting keep texts apart by application, section and key, find
 * them in any letter case and fall back to the caller's default. The stored bytes are read back
 * with sql.
 */
#include "platform/registry/AppSettings.h"
#include "tests/platform/registry/RegistryFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::registry;

using AppSettings = RegistryTest;

TEST_F(AppSettings, TextsRoundTripByApplicationSectionAndKeyInTheirOwnKey)
{
    EXPECT_EQ(GetSetting("SmtpPost", "Settings", "From", "none"), "none");
    ASSERT_TRUE(SaveSetting("SmtpPost", "Settings", "From", "Jürgen <j@example.de>"));
    ASSERT_TRUE(SaveSetting("SmtpPost", "Other", "From", "elsewhere"));
    EXPECT_EQ(GetSetting("smtppost", "settings", "FROM"), "Jürgen <j@example.de>");
    EXPECT_EQ(GetSetting("SmtpPost", "Other", "From"), "elsewhere");
    // Stored as the ANSI calls store a text: Windows-1252 bytes and a NUL.
    EXPECT_EQ(sql("SELECT hex(v.data) FROM reg_values v JOIN reg_keys k ON v.key_id = k.id"
                  " WHERE k.path LIKE '%VB and VBA Program Settings%SmtpPost%Settings' AND v.name = 'From'"),
        "4AFC7267656E203C6A406578616D706C652E64653E00\n");
}

TEST_F(AppSettings, AValueThatIsNoTextGivesTheDefault)
{
    Key key;
    ASSERT_EQ(RegCreateKeyEx(
                  HKEY_CURRENT_USER, std::string(AppSettingsKey) + "\\SmtpPost\\Settings", KEY_WRITE, key),
        ERROR_SUCCESS);
    // Written with the registry calls, because SaveSetting stores texts; the bytes are 25 with the
    // lowest first.
    const std::vector<uint8_t> dword { 25, 0, 0, 0 };
    ASSERT_EQ(RegSetValueEx(key, "RemotePort", REG_DWORD, dword), ERROR_SUCCESS);
    EXPECT_EQ(GetSetting("SmtpPost", "Settings", "RemotePort", "25"), "25");
}

} // namespace
