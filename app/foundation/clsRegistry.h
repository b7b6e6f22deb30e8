#pragma once

#include "app/foundation/clsRegError.h"
#include "app/foundation/clsRegSetting.h"
#include "platform/core/Collection.h"
#include "platform/core/Variant.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The settings store: reads, writes, lists and deletes keys and values of the
// registry. Create one for an access (or a batch of them) and drop it after.
//
// No method raises a run-time error. A failure gives the method's failure
// result ("nothing" is an empty std::optional, else 0, -1 or false) and is
// left in RegError(): the Windows error code, its message text and
// "clsRegistry.<Method>". A fault of the program (any other exception than a
// run-time error or memory running out) passes on.
//
// Stored values that do not hold what their type says read back thus: a
// string without its terminating NUL as all its bytes; a multi-string without
// the final NULs as the strings it holds; a type other than the string types
// and REG_DWORD as its bytes (a byte array). A REG_DWORD of other than 4 bytes
// makes ReadSetting fail with 13 (ERROR_INVALID_DATA), so that the caller keeps
// its default; GetAllSettings lists such a value as its bytes.
class clsRegistry {
public:
    using HKEY = platform::registry::HKEY;

    std::string ClassName() const { return "clsRegistry"; }
    const clsRegError& RegError() const { return RegError_; }
    clsRegError& RegError() { return RegError_; }

    // Deletes the key with all its subkeys and values; never reports a failure.
    // Always returns the empty string.
    std::string RegDelTree(HKEY lKey, std::string_view sSubkey);
    // The text with its environment variables expanded (see Environment.h).
    std::string ExpandEnvString(std::string_view EnvString);
    // Number of subkeys, or of values; -1 on failure.
    int32_t HasSubSections(HKEY hkey, std::string_view Section);
    int32_t HasSettings(HKEY hkey, std::string_view Section);
    // The subkey names in name order.
    std::optional<platform::core::Collection<std::string>> GetSubSectionNames(
        HKEY hkey, std::string_view Section);
    // Every value in the order of its creation.
    std::optional<platform::core::Collection<clsRegSetting>> GetAllSettings(
        HKEY hkey, std::string_view Section);
    // 1 = created, 2 = existed, 0 = failure.
    int32_t CreateSection(HKEY hkey, std::string_view Section);
    // Deletes a key without subkeys.
    bool DeleteSection(HKEY hkey, std::string_view Section);
    // Nothing when the key or the value is missing or unreadable.
    std::optional<clsRegSetting> ReadSetting(
        HKEY hkey, std::string_view Section, std::string_view SettingName);
    // Stores a 16-bit or 32-bit integer or a byte as REG_DWORD, a string as
    // REG_SZ (REG_EXPAND_SZ when it names an environment variable), a byte
    // array as REG_BINARY, an array of strings as REG_MULTI_SZ; creates the key
    // as needed. Returns the key's disposition (1 created, 2 existed), 0 on
    // failure; any other type fails with 13 and creates nothing.
    int32_t WriteSetting(HKEY hkey, std::string_view Section, std::string_view SettingName,
        const platform::core::Variant& Setting);
    bool DeleteSetting(HKEY hkey, std::string_view Section, std::string_view SettingName);

private:
    std::string ApiErrorText(int32_t code) const;
    bool NeedsExpanding(std::string_view text) const;

    int32_t countOf(HKEY hkey, std::string_view Section, uint32_t platform::registry::KeyInfo::*count,
        const char* method);
    void recordApiError(int32_t code, const char* method);
    template <class Result, class Body> Result guarded(const char* method, Result failure, Body&& body);

    clsRegError RegError_;
};
