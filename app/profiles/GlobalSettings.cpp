/*
 * Year-first, zero-padded fields make the folder names sort by day as plain text.
 */
#include "app/profiles/GlobalSettings.h"

#include "platform/core/DateTime.h"

namespace ModGlobalSettings {

std::string DateFolderName(const platform::core::DateTime& date)
{
    return platform::core::formatDateTime(date, "yyyy_MM_dd");
}

} // namespace ModGlobalSettings
