#pragma once

#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every test gets a store of its own in a fresh folder.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::registry::Store::instance().setPath(db()); }
    void TearDown() override
    {
        platform::registry::Store::instance().setPath({});
        platform::registry::Store::instance().setBusyTimeout(std::chrono::milliseconds(5000));
    }

    std::filesystem::path db() const { return dir / "registry.db"; }
    // What the sqlite3 command-line tool prints for a query of the file.
    std::string sql(const std::string& query) const
    {
        return capsilo::test::runCommand("sqlite3 '" + db().string() + "' \"" + query + "\"");
    }

    capsilo::test::TempDir dir;
};

inline std::vector<uint8_t> bytesOf(std::string_view text)
{
    return { text.begin(), text.end() };
}
