/*
 * Wraps registry access so that callers get plain results and an error record instead of status
 * codes. The reporting methods clear RegError_, then do their work inside guarded; a Windows
 * failure goes through recordApiError and a raised run-time error through guarded's handler, and
 * both end up in that one record. It therefore has to be read before the next such call. Stored
 * bytes become variants in settingFromData, and WriteSetting does the reverse, with strings kept
 * as ANSI in the registry.
 */
#include "app/foundation/clsRegistry.h"

#include "platform/core/Convert.h"
#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"
#include "platform/registry/Environment.h"

#include <vector>

using namespace platform::core;
using namespace platform::registry;

namespace {

using Bytes = std::vector<uint8_t>;

std::string ansiText(const uint8_t* data, size_t size)
{
    return fromAnsi(std::string_view(reinterpret_cast<const char*>(data), size));
}

// The NUL is part of the stored data: "ab" adds the three bytes 61 62 00. WriteSetting relies on
// this for a single string and for the elements of a multi-string.
void appendAnsi(Bytes& out, std::string_view utf8)
{
    const std::string ansi = toAnsi(utf8);
    out.insert(out.end(), ansi.begin(), ansi.end());
    out.push_back(0);
}

// The data of a stored value as a setting; nothing for a REG_DWORD that is not
// four bytes long.
std::optional<Variant> settingFromData(uint32_t type, const Bytes& data)
{
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The terminating NUL is dropped; a string stored without one keeps all its bytes.
        size_t size = data.size();
        // The size test comes first because an empty value has no last byte to look at.
        if (size > 0 && data[size - 1] == 0)
            --size;
        return Variant(ansiText(data.data(), size));
    }
    case REG_MULTI_SZ: {
        size_t size = data.size();
        // This also drops empty strings at the end: {"a", ""} is stored as 61 00 00 00 and reads
        // back as {"a"}.
        while (size > 0 && data[size - 1] == 0)
            --size;
        StringArray strings;
        size_t start = 0;
        // With the trailing NULs cut, the end itself has to close the last string, so i runs up to
        // size, and testing i == size first keeps data[i] in bounds. For 61 00 62, "a" is added at
        // i = 1 and "b" at i = 3. With size 0 the loop is skipped and the array stays empty
        // instead of holding one empty string.
        for (size_t i = 0; size > 0 && i <= size; ++i) {
            if (i == size || data[i] == 0) {
                strings.push_back(ansiText(data.data() + start, i - start));
                start = i + 1;
            }
        }
        return Variant(std::move(strings));
    }
    case REG_DWORD:
        // The length check protects the four indexed reads below.
        if (data.size() != 4)
            return std::nullopt;
        // The low byte comes first: 01 02 00 00 gives 513 and FF FF FF FF gives -1. Widening to
        // unsigned before the shift keeps the top byte out of a signed int's sign bit.
        return Variant(
            static_cast<int32_t>(static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8
                | static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24));
    default:
        return Variant(data);
    }
}

// Returns the first status that is not 0; info can be relied on only when the result is 0. The
// access must include KEY_QUERY_VALUE, which RegQueryInfoKey needs.
LSTATUS openWithInfo(
    clsRegistry::HKEY hkey, std::string_view Section, uint32_t access, Key& key, KeyInfo& info)
{
    LSTATUS rc = RegOpenKeyEx(hkey, Section, access, key);
    return rc ? rc : RegQueryInfoKey(key, info);
}

clsRegSetting makeSetting(std::string name, Variant value)
{
    clsRegSetting setting;
    setting.setSettingName(std::move(name));
    setting.setSetting(std::move(value));
    return setting;
}

} // namespace

// The failure value replaces the body's result only when the body raises. A body that meets a
// Windows error has to call recordApiError and return the failure value itself.
template <class Result, class Body>
Result clsRegistry::guarded(const char* method, Result failure, Body&& body)
{
    // Run-time failures (memory, a raised error) are recorded like the type
    // mismatch of WriteSetting; a method without a source records nothing.
    return onRunTimeError(std::forward<Body>(body), [&](const VbError& e) {
        if (method) {
            RegError_.setRecord(e.record());
            RegError_.setSource(std::string("clsRegistry.") + method);
        }
        return failure;
    });
}

// Sets number, description and source together, so nothing of an earlier record is left mixed in.
// The method name must not be null here, unlike in guarded.
void clsRegistry::recordApiError(int32_t code, const char* method)
{
    RegError_.setNumber(code);
    RegError_.setDescription(ApiErrorText(code));
    RegError_.setSource(std::string("clsRegistry.") + method);
}

std::string clsRegistry::ApiErrorText(int32_t code) const
{
    return FormatMessage(code);
}

bool clsRegistry::NeedsExpanding(std::string_view text) const
{
    // Only the part before the first NUL is tested. Without a NUL, find gives npos and substr
    // keeps the whole text.
    text = text.substr(0, text.find('\0'));
    // Expanding and comparing avoids parsing percent signs: "50% off" comes back unchanged, so
    // WriteSetting stores it as REG_SZ.
    return ExpandEnvironmentStrings(text) != text;
}

std::string clsRegistry::RegDelTree(HKEY lKey, std::string_view sSubkey)
{
    return guarded(nullptr, std::string(), [&] {
        // An empty name would leave lKey alone to say what to delete, so it is skipped. The status
        // is dropped and RegError_ keeps whatever it held.
        if (!sSubkey.empty())
            SHDeleteKey(lKey, sSubkey);
        return std::string();
    });
}

// Unlike the registry calls, this does not clear RegError_, so an earlier failure stays readable.
std::string clsRegistry::ExpandEnvString(std::string_view EnvString)
{
    return guarded("ExpandEnvString", std::string(), [&] {
        // The expansion cannot fail here, so there is never a failure to record.
        return ExpandEnvironmentStrings(EnvString);
    });
}

int32_t clsRegistry::HasSubSections(HKEY hkey, std::string_view Section)
{
    return countOf(hkey, Section, &KeyInfo::subKeys, "HasSubSections");
}

int32_t clsRegistry::HasSettings(HKEY hkey, std::string_view Section)
{
    return countOf(hkey, Section, &KeyInfo::values, "HasSettings");
}

// The member pointer picks which count of the one key query is returned, so both public counters
// share this path. -1 keeps a failure apart from 0, an existing key with nothing to count.
int32_t clsRegistry::countOf(
    HKEY hkey, std::string_view Section, uint32_t KeyInfo::*count, const char* method)
{
    RegError_.Clear();
    return guarded(method, -1, [&] {
        Key key;
        KeyInfo info;
        if (LSTATUS rc = openWithInfo(hkey, Section, KEY_QUERY_VALUE, key, info)) {
            recordApiError(rc, method);
            return -1;
        }
        return static_cast<int32_t>(info.*count);
    });
}

std::optional<Collection<std::string>> clsRegistry::GetSubSectionNames(HKEY hkey, std::string_view Section)
{
    RegError_.Clear();
    using Result = std::optional<Collection<std::string>>;
    return guarded("GetSubSectionNames", Result(), [&]() -> Result {
        Key key;
        KeyInfo info;
        LSTATUS rc = openWithInfo(hkey, Section, KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, key, info);
        Collection<std::string> names;
        // A failed open leaves rc set, so the loop is skipped and the status reaches the check
        // below. With two subkeys, indexes 0 and 1 succeed and index 2 ends the loop with
        // ERROR_NO_MORE_ITEMS.
        for (uint32_t index = 0; !rc; ++index) {
            std::string name;
            // The call overwrites length with the name's own length, so it is set again on each
            // pass; the extra one is room for the terminating NUL.
            uint32_t length = info.maxSubKeyLen + 1;
            rc = RegEnumKeyEx(key, index, &name, &length);
            if (!rc)
                names.Add(std::move(name));
        }
        // Running out of items is the normal end. Any other status discards the names gathered so
        // far, so a caller does not take a partial list for a full one.
        if (rc != ERROR_NO_MORE_ITEMS) {
            recordApiError(rc, "GetSubSectionNames");
            return std::nullopt;
        }
        return names;
    });
}

std::optional<Collection<clsRegSetting>> clsRegistry::GetAllSettings(HKEY hkey, std::string_view Section)
{
    RegError_.Clear();
    using Result = std::optional<Collection<clsRegSetting>>;
    return guarded("GetAllSettings", Result(), [&]() -> Result {
        Key key;
        KeyInfo info;
        LSTATUS rc = openWithInfo(hkey, Section, KEY_QUERY_VALUE, key, info);
        if (rc) {
            recordApiError(rc, "GetAllSettings");
            return std::nullopt;
        }
        Collection<clsRegSetting> settings;
        // A key without values is a success with an empty collection, which callers can tell from
        // the empty optional of a failure.
        if (info.values == 0)
            return settings;
        // One buffer, sized for the largest value the key reported, serves all passes.
        Bytes buffer(info.maxValueLen);
        for (uint32_t index = 0; !rc; ++index) {
            std::string name;
            uint32_t nameLength = info.maxValueNameLen + 1;
            uint32_t type = 0;
            // On input this is the buffer's capacity, on output the bytes written, so it is reset
            // for each value.
            auto size = static_cast<uint32_t>(buffer.size());
            rc = RegEnumValue(key, index, &name, &nameLength, &type, buffer.data(), &size);
            if (rc)
                break;
            // Only the first size bytes belong to this value; the rest may be left over from a
            // longer one before it.
            Bytes data(buffer.begin(), buffer.begin() + size);
            std::optional<Variant> value = settingFromData(type, data);
            // settingFromData reads data without changing it, so the bytes are still there for the
            // fallback when a REG_DWORD has the wrong length.
            settings.Add(makeSetting(std::move(name), value ? std::move(*value) : Variant(std::move(data))));
        }
        if (rc != ERROR_NO_MORE_ITEMS) {
            recordApiError(rc, "GetAllSettings");
            return std::nullopt;
        }
        return settings;
    });
}

int32_t clsRegistry::CreateSection(HKEY hkey, std::string_view Section)
{
    RegError_.Clear();
    return guarded("CreateSection", 0, [&] {
        Key key;
        uint32_t disposition = 0;
        if (LSTATUS rc = RegCreateKeyEx(hkey, Section, KEY_CREATE_SUB_KEY, key, &disposition)) {
            recordApiError(rc, "CreateSection");
            return 0;
        }
        return static_cast<int32_t>(disposition);
    });
}

bool clsRegistry::DeleteSection(HKEY hkey, std::string_view Section)
{
    RegError_.Clear();
    return guarded("DeleteSection", false, [&] {
        // A key that still has subkeys is refused and the refusal recorded; RegDelTree removes
        // whole trees.
        if (LSTATUS rc = RegDeleteKey(hkey, Section)) {
            recordApiError(rc, "DeleteSection");
            return false;
        }
        return true;
    });
}

std::optional<clsRegSetting> clsRegistry::ReadSetting(
    HKEY hkey, std::string_view Section, std::string_view SettingName)
{
    RegError_.Clear();
    using Result = std::optional<clsRegSetting>;
    return guarded("ReadSetting", Result(), [&]() -> Result {
        Key key;
        uint32_t type = 0;
        // Most settings fit the first buffer: one query instead of two.
        Bytes data(256);
        auto size = static_cast<uint32_t>(data.size());
        LSTATUS rc = RegOpenKeyEx(hkey, Section, KEY_QUERY_VALUE, key);
        if (!rc)
            rc = RegQueryValueEx(key, SettingName, &type, data.data(), &size);
        // size now holds the length needed: a 300-byte value fails against the 256-byte buffer,
        // then is read into 300 bytes. There is one retry, so a value that grows again in between
        // is reported as a failure.
        if (rc == ERROR_MORE_DATA) {
            data.resize(size);
            rc = RegQueryValueEx(key, SettingName, &type, data.data(), &size);
        }
        std::optional<Variant> value;
        if (!rc) {
            // Cut to the bytes actually read; otherwise a 4-byte REG_DWORD would look 256 bytes
            // long and be rejected.
            data.resize(size);
            value = settingFromData(type, data);
            if (!value)
                rc = ERROR_INVALID_DATA;
        }
        if (rc) {
            recordApiError(rc, "ReadSetting");
            return std::nullopt;
        }
        return makeSetting(std::string(SettingName), std::move(*value));
    });
}

int32_t clsRegistry::WriteSetting(
    HKEY hkey, std::string_view Section, std::string_view SettingName, const Variant& Setting)
{
    RegError_.Clear();
    return guarded("WriteSetting", 0, [&] {
        // Type and data are settled before the key is touched, so an unsupported variant raises
        // before RegCreateKeyEx can leave an empty key behind.
        uint32_t type = REG_DWORD;
        Bytes data;
        if (Setting.holds<int16_t>() || Setting.holds<int32_t>() || Setting.holds<uint8_t>()) {
            // Going through unsigned keeps the bit pattern of negative numbers, and the low byte
            // is stored first: 258 becomes 02 01 00 00. All three integer kinds read back as
            // 32-bit integers.
            const auto value = static_cast<uint32_t>(CLng(Setting));
            data = { static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24) };
        } else if (Setting.holds<std::string>()) {
            const std::string& text = Setting.get<std::string>();
            type = NeedsExpanding(text) ? REG_EXPAND_SZ : REG_SZ;
            appendAnsi(data, text);
        } else if (Setting.holds<ByteArray>()) {
            type = REG_BINARY;
            data = Setting.get<ByteArray>();
        } else if (Setting.holds<StringArray>()) {
            type = REG_MULTI_SZ;
            for (const std::string& element : Setting.get<StringArray>())
                appendAnsi(data, element);
            // The extra NUL closes the list: {"a", "b"} becomes 61 00 62 00 00. An empty array
            // becomes a single 00, which reads back as an empty array.
            data.push_back(0);
        } else {
            // Caught by guarded, which records the mismatch and returns 0.
            raise(vbErrTypeMismatch);
        }
        Key key;
        uint32_t disposition = 0;
        LSTATUS rc = RegCreateKeyEx(hkey, Section, KEY_CREATE_SUB_KEY | KEY_SET_VALUE, key, &disposition);
        if (!rc)
            rc = RegSetValueEx(key, SettingName, type, data);
        if (rc) {
            recordApiError(rc, "WriteSetting");
            return 0;
        }
        return static_cast<int32_t>(disposition);
    });
}

bool clsRegistry::DeleteSetting(HKEY hkey, std::string_view Section, std::string_view SettingName)
{
    RegError_.Clear();
    return guarded("DeleteSetting", false, [&] {
        Key key;
        LSTATUS rc = RegOpenKeyEx(hkey, Section, KEY_SET_VALUE, key);
        // A missing value is a failure too: the call's status is recorded and the result is false.
        if (!rc)
            rc = RegDeleteValue(key, SettingName);
        if (rc) {
            recordApiError(rc, "DeleteSetting");
            return false;
        }
        return true;
    });
}
