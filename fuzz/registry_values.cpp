// Stored registry values of any type and bytes, read back through clsRegistry.
//
// Input: records of a type (4 bytes, little-endian), a name length (1 byte), a
// data size (2 bytes, little-endian), the name and the data; the last record
// takes what is left. Each record is stored as it is through the platform
// layer; then every value is listed (GetAllSettings), read (ReadSetting),
// written back (WriteSetting) and read again, which must give the same data.
#include "app/foundation/clsRegistry.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::string_view kKey = "Software\\MORVIDA\\CAPSILO3SE\\Fuzz";
using namespace platform::registry;

std::filesystem::path g_folder;

void removeFolder()
{
    Store::instance().setPath({});
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

bool useTemporaryStore()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "capsilo-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_folder = pattern;
    Store::instance().setPath(g_folder / "registry.db");
    std::atexit(removeFolder);
    return true;
}

size_t take(const uint8_t*& data, size_t& size, size_t count)
{
    count = std::min(count, size);
    data += count;
    size -= count;
    return count;
}

void storeRecords(const uint8_t* data, size_t size)
{
    Key key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kKey, KEY_ALL_ACCESS, key))
        std::abort();
    for (int records = 0; size >= 7 && records < 64; ++records) {
        const uint32_t type = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
        const size_t nameLength = data[4];
        const size_t dataSize = data[5] | data[6] << 8;
        take(data, size, 7);
        const std::string name(reinterpret_cast<const char*>(data), std::min(nameLength, size));
        take(data, size, nameLength);
        const uint8_t* bytes = data;
        const size_t count = take(data, size, dataSize);
        if (RegSetValueEx(key, name, type, std::span<const uint8_t>(bytes, count)))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = useTemporaryStore();
    (void)ready;
    SHDeleteKey(HKEY_CURRENT_USER, kKey);
    storeRecords(data, size);

    clsRegistry reg;
    const auto all = reg.GetAllSettings(HKEY_CURRENT_USER, kKey);
    if (!all || all->Count() != reg.HasSettings(HKEY_CURRENT_USER, kKey))
        std::abort();
    for (const clsRegSetting& listed : *all) {
        const auto read = reg.ReadSetting(HKEY_CURRENT_USER, kKey, listed.SettingName());
        if (!read) {
            // Only a REG_DWORD of the wrong size is unreadable; it is listed as its bytes.
            if (reg.RegError().Number() != ERROR_INVALID_DATA
                || !listed.Setting().holds<platform::core::ByteArray>())
                std::abort();
            continue;
        }
        if (read->Setting() != listed.Setting() || read->RegDataType() == 0)
            std::abort();
        if (!reg.WriteSetting(HKEY_CURRENT_USER, kKey, listed.SettingName(), read->Setting()))
            std::abort();
        const auto again = reg.ReadSetting(HKEY_CURRENT_USER, kKey, listed.SettingName());
        if (!again || again->Setting() != read->Setting())
            std::abort();
    }
    return 0;
}
