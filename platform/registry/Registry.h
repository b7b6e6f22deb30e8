#pragma once

#include "platform/registry/Key.h"
#include "platform/registry/SystemMessage.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The current user's registry, as the program's settings store calls it.
// Key and value names are UTF-8 and pass through Windows-1252 as the ANSI
// calls do (see KeyNames.h); they compare without regard to case and keep the
// case they were created with. Key paths below a root are separated by "\".
// Every call returns ERROR_SUCCESS or a Windows error code; a database that
// cannot be used is such a code (see Store.h), never an exception.
namespace platform::registry {

using HKEY = uint32_t;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001;

// Value types.
inline constexpr uint32_t REG_NONE = 0;
inline constexpr uint32_t REG_SZ = 1;
inline constexpr uint32_t REG_EXPAND_SZ = 2;
inline constexpr uint32_t REG_BINARY = 3;
inline constexpr uint32_t REG_DWORD = 4;
inline constexpr uint32_t REG_MULTI_SZ = 7;

// Access rights of an open key.
inline constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr uint32_t KEY_READ = 0x20019;
inline constexpr uint32_t KEY_WRITE = 0x20006;
inline constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// Dispositions of RegCreateKeyEx.
inline constexpr uint32_t REG_CREATED_NEW_KEY = 1;
inline constexpr uint32_t REG_OPENED_EXISTING_KEY = 2;

// RegQueryInfoKey: name lengths in characters without the NUL, data in bytes.
struct KeyInfo {
    uint32_t subKeys = 0;
    uint32_t maxSubKeyLen = 0;
    uint32_t values = 0;
    uint32_t maxValueNameLen = 0;
    uint32_t maxValueLen = 0;
};

// Opens subKey below root, creating it and every missing key on its path.
LSTATUS RegCreateKeyEx(
    HKEY root, std::string_view subKey, uint32_t access, Key& result, uint32_t* disposition = nullptr);
LSTATUS RegOpenKeyEx(HKEY root, std::string_view subKey, uint32_t access, Key& result);
LSTATUS RegCloseKey(Key& key);

LSTATUS RegQueryInfoKey(const Key& key, KeyInfo& info);

// Type and bytes of a value. With data null, only the type and the size
// (*dataSize) are asked for; otherwise *dataSize is the buffer's size on entry
// and the value's on return, and a buffer too small gives ERROR_MORE_DATA with
// the size needed.
LSTATUS RegQueryValueEx(
    const Key& key, std::string_view valueName, uint32_t* type, uint8_t* data, uint32_t* dataSize);
// Stores the bytes exactly as given, whatever the type says.
LSTATUS RegSetValueEx(
    const Key& key, std::string_view valueName, uint32_t type, std::span<const uint8_t> data);
LSTATUS RegDeleteValue(const Key& key, std::string_view valueName);

// The value or subkey at index (values in the order of their creation, subkeys
// in name order); ERROR_NO_MORE_ITEMS past the last. *nameLength is the name
// buffer's size in characters with its NUL on entry and the name's length on
// return; a name that does not fit gives ERROR_MORE_DATA. Data as for
// RegQueryValueEx.
LSTATUS RegEnumValue(const Key& key, uint32_t index, std::string* name, uint32_t* nameLength, uint32_t* type,
    uint8_t* data, uint32_t* dataSize);
LSTATUS RegEnumKeyEx(const Key& key, uint32_t index, std::string* name, uint32_t* nameLength);

// Deletes a key without subkeys (ERROR_KEY_HAS_CHILDREN otherwise) and its values.
LSTATUS RegDeleteKey(HKEY root, std::string_view subKey);
// The shell's recursive deletion: the key, every key below it and all their
// values. A root key itself (an empty subKey) is never deleted.
LSTATUS SHDeleteKey(HKEY root, std::string_view subKey);

} // namespace platform::registry
