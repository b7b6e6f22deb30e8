#pragma once

#include <string>

namespace platform::ui {

// Makes Qt's own dialogs and buttons (colour, file and print dialogs, the
// standard buttons) speak the language of that English name, such as
// "german" (case does not count), from the Qt translations installed with
// Qt (Debian's qt6-translations-l10n). The language loaded before is dropped
// first. False when no translation was loaded: for a name that is no
// language, for one without Qt's translation, and for English, which Qt
// speaks without one.
bool UseQtTranslations(const std::string& language);

} // namespace platform::ui
