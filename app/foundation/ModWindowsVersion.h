#pragma once

#include <string>

// The name of the running system's version as the capture engine tests it
// ("Vista" for every version from 6.0 on, "" for none of the named ones).
std::string GetWindowsVersionName();
// Whether visual themes are active, as the settings store's ThemeManager
// value says.
bool IsThemeActive();
