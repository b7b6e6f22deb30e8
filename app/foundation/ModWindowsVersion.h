#pragma once

#include "platform/core/OsVersion.h"

#include <functional>
#include <string>

// The name of the running system's version as the capture engine tests it
// ("Vista" for every version from 6.0 on, "" for none of the named ones).
std::string GetWindowsVersionName();
// Whether visual themes are active, as the settings store's ThemeManager
// value says.
bool IsThemeActive();

namespace ModWindowsVersion {

// Where GetWindowsVersionName reads the version: GetVersionExA unless a test
// sets another source; an empty function puts GetVersionExA back.
using VersionSource = std::function<bool(platform::core::OSVERSIONINFOA*)>;
void SetVersionSource(VersionSource source);

} // namespace ModWindowsVersion
