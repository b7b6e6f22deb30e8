#pragma once

#include <string>

// The start's check of the settings store.
namespace ModStoreCheck {

// When the settings cannot be kept (a damaged or foreign file, a folder in its
// place, no right to write), one message in the language of `languageFile`
// names the file and the reason. The program then runs on without saving:
// its settings live in memory until it ends, and the file is left as it is,
// never replaced or repaired.
void ReportUnusableStore(const std::string& languageFile);

} // namespace ModStoreCheck
