/*
 * Loads the program's options from the registry into a GlobalSettings and makes the folders the
 * captures go to. ReadSettings creates the folders first, then walks a static table whose rows
 * pair a value name with a rule and a member; apply converts what was read and stores it by the
 * member's type and the rule. The update check comes after the table, because its default is also
 * written back to the registry. A folder that cannot be made raises its error before the registry
 * is read.
 */
#include "app/mainwindow/GlobalSettings.h"

#include "app/foundation/ModFolderExits.h"
#include "app/foundation/ModLanguage.h"
#include "app/foundation/ModScrambler.h"
#include "app/foundation/ModShellFolders.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace ModGlobalSettings {

namespace {

using platform::core::Variant;
using RegistryLayout::SettingsKey;
namespace Names = RegistryLayout::Settings;
constexpr auto HKCU = platform::registry::HKEY_CURRENT_USER;
constexpr int32_t CSIDL_APPDATA = 26;

// How a value of the Settings key reaches its mirror.
enum class Rule {
    // A number: the mirror is set (True, or 1) when it equals 1 and is never cleared.
    SetWhenOne,
    // Converted as it stands, with no default of its own for a missing value.
    Number,
    Text,
    // A scrambled text, decoded.
    Password,
    // A folder, taken only when it exists.
    ExistingFolder,
    // A number; missing or empty gives 127.
    Transparency,
    // A number; missing or empty gives 1.
    OneWhenMissing,
    // A key name; missing gives the Print key's name in the language.
    PrintKeyWhenMissing,
};

// Number of the Print key's name among the texts of the language file.
constexpr int32_t kPrintKeyText = 202;

using Target = std::variant<bool GlobalSettings::*, int16_t GlobalSettings::*, int32_t GlobalSettings::*,
    std::string GlobalSettings::*, std::string& (*)(GlobalSettings&)>;

// The rule has to suit the member's type: apply looks at it for 16-bit and text members, while a
// bool is always treated as SetWhenOne and a 32-bit member as Number.
struct Row {
    // A view, so the text behind it must outlive the static table.
    std::string_view name;
    Rule rule;
    // A pointer to member cannot name one element of an array, so the browser folders use a
    // function that returns the element.
    Target target;
};

// The values in the order of reading.
const std::vector<Row>& rows()
{
    using S = GlobalSettings;
    // Built on the first call and shared afterwards; it holds no values, only where they go.
    static const std::vector<Row> table {
        { Names::UseGlobalFolder, Rule::SetWhenOne, &S::UseGlobalFolder },
        { Names::LeftFolder, Rule::ExistingFolder, [](S& s) -> std::string& { return s.BrowserFolders[0]; } },
        { Names::RightFolder, Rule::ExistingFolder,
            [](S& s) -> std::string& { return s.BrowserFolders[1]; } },
        { Names::GlobalFolder, Rule::Text, &S::GlobalFolder },
        { Names::SelectWindow, Rule::Number, &S::SelectWindow },
        { Names::ShowVideoBoard, Rule::Number, &S::ShowVideoBoard },
        { Names::WatermarkPos, Rule::Number, &S::WatermarkPos },
        { Names::WatermarkPath, Rule::Text, &S::WatermarkPath },
        { Names::WatermarkTransparenz, Rule::Transparency, &S::WatermarkTransparenz },
        { Names::WhiteboardHide, Rule::SetWhenOne, &S::WhiteBoardHide },
        { Names::ShowActionBoard, Rule::SetWhenOne, &S::ShowActionBoard },
        { Names::SMTPServer, Rule::Text, &S::SMTPServer },
        { Names::SMTPUser, Rule::Text, &S::SMTPUser },
        { Names::SMTPEMail, Rule::Text, &S::SMTPEMail },
        { Names::SMTPRealName, Rule::Text, &S::SMTPRealName },
        { Names::GlobalEMail, Rule::Number, &S::GlobalEMail },
        { Names::GlobalSendOutlook, Rule::Number, &S::GlobalSendOutlook },
        { Names::GlobalSendClient, Rule::Number, &S::GlobalSendClient },
        { Names::GlobalSMTPAuth, Rule::Number, &S::GlobalSMTPAuth },
        { Names::SMTPPass, Rule::Password, &S::SMTPPass },
        { Names::GlobalFTP, Rule::Number, &S::GlobalFTP },
        { Names::FTPServer, Rule::Text, &S::FTPServer },
        { Names::FTPUser, Rule::Text, &S::FTPUser },
        { Names::FTPFolder, Rule::Text, &S::FTPFolder },
        { Names::FTPPass, Rule::Password, &S::FTPPass },
        { Names::SelectAllwaysRegion, Rule::Number, &S::SelectAllwaysRegion },
        { Names::OneHotKey, Rule::OneWhenMissing, &S::OneHotKey },
        { Names::OHKUniKey, Rule::Number, &S::OHKUniKey },
        { Names::OHKKey, Rule::PrintKeyWhenMissing, &S::OHKKey },
        { Names::OHKAlt, Rule::Number, &S::OHKAlt },
        { Names::OHKCTRL, Rule::Number, &S::OHKCTRL },
        { Names::OHKShift, Rule::Number, &S::OHKShift },
    };
    return table;
}

// The numeric test comes first, so text such as "abc" counts as not one and never reaches the
// conversion.
bool equalsOne(const Variant& value)
{
    return platform::core::IsNumeric(value) && platform::core::CDbl(value) == 1;
}

// A number is never empty here: a stored transparency of 0 stays 0, while a missing value or ""
// gets the default.
bool emptyText(const Variant& value)
{
    return value.isEmpty() || (value.isString() && platform::core::CStr(value).empty());
}

void apply(GlobalSettings& settings, const Row& row, const Variant& value, const std::string& languageFile)
{
    // The visitor is compiled once for each alternative of Target, and the constexpr tests keep
    // only the branch that fits the member's type.
    std::visit(
        [&](auto target) {
            using T = decltype(target);
            if constexpr (std::is_same_v<T, bool GlobalSettings::*>) {
                // Anything but 1 leaves the member as it was, so a default of true would survive a
                // stored 0.
                if (equalsOne(value))
                    settings.*target = true;
            } else if constexpr (std::is_same_v<T, int16_t GlobalSettings::*>) {
                int16_t& mirror = settings.*target;
                if (row.rule == Rule::SetWhenOne) {
                    if (equalsOne(value))
                        mirror = 1;
                } else if (row.rule == Rule::Transparency && emptyText(value)) {
                    mirror = 127;
                } else if (row.rule == Rule::OneWhenMissing && emptyText(value)) {
                    mirror = 1;
                } else {
                    mirror = platform::core::CInt(value);
                }
            } else if constexpr (std::is_same_v<T, int32_t GlobalSettings::*>) {
                settings.*target = platform::core::CLng(value);
            } else {
                // Both ways of naming a text member end in one reference, so the rules below need
                // no second version.
                std::string& mirror = [&]() -> std::string& {
                    if constexpr (std::is_same_v<T, std::string GlobalSettings::*>)
                        return settings.*target;
                    else
                        return target(settings);
                }();
                // Tests for a missing value only: a stored empty name is kept as empty and does
                // not become the Print key.
                if (row.rule == Rule::PrintKeyWhenMissing && value.isEmpty()) {
                    mirror = ModLanguage::GetLangString(kPrintKeyText, languageFile);
                    return;
                }
                std::string text = platform::core::CStr(value);
                if (row.rule == Rule::ExistingFolder) {
                    // When the folder is gone, the mirror keeps its former content rather than
                    // being emptied.
                    if (ModFolderExits::FolderExists(text))
                        mirror = text;
                    return;
                }
                if (row.rule == Rule::Password)
                    ModScrambler::DecodeString(text, ModScrambler::ScrambleKey());
                // Comes after the decoding, which works on the local text in place, so the mirror
                // does not hold the scrambled form in between.
                mirror = std::move(text);
            }
        },
        row.target);
}

// Creates the folder (and a missing parent when asked); a failure raises the
// file system's run-time error, naming the path.
void makeFolder(const std::string& path, bool withParents)
{
    // With an error code the library reports failures here instead of throwing its own exception,
    // so callers meet a single kind of error. A directory that already exists is no failure.
    std::error_code ec;
    if (withParents)
        std::filesystem::create_directories(path, ec);
    else
        std::filesystem::create_directory(path, ec);
    if (ec)
        platform::core::raise(
            platform::core::vbErrorOfSystemError(ec.value()), {}, path + ": " + ec.message());
}

// The data folder's path, the folder created when missing. On a fresh account
// the application-data folder itself may be missing: it is made too.
std::string dataFolder()
{
    std::string base = ModSpecialFolder::GetSpecialFolder(CSIDL_APPDATA);
    // Trailing slashes go so that the joined path has one separator; the size test keeps a lone
    // "/" from being reduced to nothing.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string folder = base + "/Capsilo3Pro";
    if (!ModFolderExits::FolderExists(folder))
        makeFolder(folder, true);
    return folder;
}

// Empty parts are kept: "a..b" gives "a", "" and "b". An empty text gives no parts at all, and a
// text without the separator gives itself as one part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    if (text.empty())
        return parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

} // namespace

// Fills DataFolder only; ReadSettings puts the same path into SettingsDataFolder and leaves this
// member alone.
void CreateDataFolder(GlobalSettings& settings)
{
    settings.DataFolder = dataFolder();
}

// The folders are made from the outside in, since the two inner ones are created without their
// parents. Third browser folder aside, the settings are then filled from the registry in table
// order.
void ReadSettings(GlobalSettings& settings, const std::string& today, const std::string& languageFile)
{
    settings.SettingsDataFolder = dataFolder();
    const std::string captures = settings.SettingsDataFolder + "/AllCaptures";
    if (ModFolderExits::FolderExists(captures)) {
        settings.BrowserFolders[2] = captures;
    } else {
        makeFolder(captures, false);
        // The path ends in "/" only on the run that creates the folder, so code that appends to it
        // must cope with both forms.
        settings.BrowserFolders[2] = captures + "/";
    }
    const std::string archive = captures + "/" + DateFolderName(today);
    if (!ModFolderExits::FolderExists(archive))
        makeFolder(archive, false);

    clsRegistry registry;
    // A missing value becomes an empty Variant, which is what the rules with a default test for.
    auto read = [&](std::string_view name) {
        const auto setting = registry.ReadSetting(HKCU, SettingsKey, name);
        return setting ? setting->Setting() : Variant();
    };
    for (const Row& row : rows())
        apply(settings, row, read(row.name), languageFile);

    const Variant check = read(Names::CheckForUpdates);
    if (emptyText(check)) {
        settings.CheckForUpdates = true;
        // Written back so that the next start finds a stored 1 and takes the other branch.
        registry.WriteSetting(HKCU, SettingsKey, Names::CheckForUpdates, Variant(int16_t(1)));
    } else {
        // Unlike the SetWhenOne rows this assigns either way, so a stored 0 turns the check off.
        settings.CheckForUpdates = equalsOne(check);
    }
}

// Reverses the fields of the date text and joins them with underscores: "24.12.2025" splits into
// 24, 12 and 2025 and gives "2025_12_24".
std::string DateFolderName(const std::string& DateText)
{
    std::vector<std::string> parts = split(DateText, '.');
    // Fewer than three parts means that this separator is not the date's, so the next one is
    // tried. If none fits, the parts of the last attempt are used.
    if (parts.size() < 3)
        parts = split(DateText, '/');
    if (parts.size() < 3)
        parts = split(DateText, '-');
    std::string name;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        name += *it + "_";
    // Drops the underscore after the last part; an empty date text has none to drop.
    if (!name.empty())
        name.pop_back();
    return name;
}

} // namespace ModGlobalSettings
