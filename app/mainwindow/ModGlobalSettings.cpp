/*
 * Keeps the global settings in step with the current user's registry through one table: each row
 * names a value, how it is converted, what its absence gives and which field of GlobalSettings
 * mirrors it. Reading takes the stored value or the row's rule for a missing one and lets assign()
 * convert it; writing lets stored() turn the mirror back into a registry value. ReadSettings makes
 * its folders before it touches the table, so a folder that cannot be made leaves every mirror of
 * the table unread.
 */
#include "app/mainwindow/ModGlobalSettings.h"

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
#include <variant>
#include <vector>

namespace ModGlobalSettings {

namespace {

using platform::core::Variant;
using RegistryLayout::SettingsKey;
namespace Names = RegistryLayout::Settings;
constexpr auto HKCU = platform::registry::HKEY_CURRENT_USER;
constexpr int32_t CSIDL_APPDATA = 26;

// How a value is read and written. Numbers and flags are stored as double
// words, texts as strings.
enum class Type {
    // A number; the mirror is set (True, or 1) when it equals 1 and is never
    // cleared. Written as 1 or 0 (an Integer mirror as its number).
    Flag,
    Integer,
    Long,
    Text,
    // A text, scrambled in the store.
    Scrambled,
    // A folder text, taken only when the folder exists.
    Folder,
};

// What a missing value gives.
enum class Missing {
    // The mirror keeps its value.
    Keep,
    // The empty value: 0 or the empty text.
    Empty,
    // The row's fallback; an empty text counts as missing.
    Fallback,
    // The language text numbered by the fallback.
    LanguageText,
    // The fallback, which is also written back; an empty text counts as missing.
    FallbackWrittenBack,
};

using S = GlobalSettings;
using Target = std::variant<bool S::*, int16_t S::*, int32_t S::*, std::string S::*, size_t>;

// One registry value and its mirror. Reading and writing both run from the same row, so a value
// cannot be read under one name and written under another.
struct Row {
    std::string_view name;
    // Only Flag, Scrambled and Folder steer the conversion. For the other types the C++ type of
    // the target field decides, so the two must be kept in agreement.
    Type type;
    Missing missing;
    int32_t fallback;
    // A field, or the index of a browser folder.
    Target target;
};

constexpr int32_t kPrintKeyText = 202;

// Every value in the order of reading: the settings reader's, then those the
// load reads.
const std::vector<Row>& rows()
{
    // Built once, on the first call. Writing follows the same order as reading. The size_t targets
    // are slots 0 and 1 of BrowserFolders; the cast matters, as it selects the index alternative
    // of the variant.
    static const std::vector<Row> table {
        { Names::UseGlobalFolder, Type::Flag, Missing::Keep, 0, &S::UseGlobalFolder },
        { Names::LeftFolder, Type::Folder, Missing::Keep, 0, size_t(0) },
        { Names::RightFolder, Type::Folder, Missing::Keep, 0, size_t(1) },
        { Names::GlobalFolder, Type::Text, Missing::Empty, 0, &S::GlobalFolder },
        { Names::SelectWindow, Type::Integer, Missing::Empty, 0, &S::SelectWindow },
        { Names::ShowVideoBoard, Type::Integer, Missing::Empty, 0, &S::ShowVideoBoard },
        { Names::WatermarkPos, Type::Integer, Missing::Empty, 0, &S::WatermarkPos },
        { Names::WatermarkPath, Type::Text, Missing::Empty, 0, &S::WatermarkPath },
        { Names::WatermarkTransparenz, Type::Integer, Missing::Fallback, 127, &S::WatermarkTransparenz },
        { Names::WhiteboardHide, Type::Flag, Missing::Keep, 0, &S::WhiteBoardHide },
        { Names::ShowActionBoard, Type::Flag, Missing::Keep, 0, &S::ShowActionBoard },
        { Names::SMTPServer, Type::Text, Missing::Empty, 0, &S::SMTPServer },
        { Names::SMTPUser, Type::Text, Missing::Empty, 0, &S::SMTPUser },
        { Names::SMTPEMail, Type::Text, Missing::Empty, 0, &S::SMTPEMail },
        { Names::SMTPRealName, Type::Text, Missing::Empty, 0, &S::SMTPRealName },
        { Names::GlobalEMail, Type::Integer, Missing::Empty, 0, &S::GlobalEMail },
        { Names::GlobalSendOutlook, Type::Integer, Missing::Empty, 0, &S::GlobalSendOutlook },
        { Names::GlobalSendClient, Type::Integer, Missing::Empty, 0, &S::GlobalSendClient },
        { Names::GlobalSMTPAuth, Type::Integer, Missing::Empty, 0, &S::GlobalSMTPAuth },
        { Names::SMTPPass, Type::Scrambled, Missing::Empty, 0, &S::SMTPPass },
        { Names::GlobalFTP, Type::Integer, Missing::Empty, 0, &S::GlobalFTP },
        { Names::FTPServer, Type::Text, Missing::Empty, 0, &S::FTPServer },
        { Names::FTPUser, Type::Text, Missing::Empty, 0, &S::FTPUser },
        { Names::FTPFolder, Type::Text, Missing::Empty, 0, &S::FTPFolder },
        { Names::FTPPass, Type::Scrambled, Missing::Empty, 0, &S::FTPPass },
        { Names::SelectAllwaysRegion, Type::Integer, Missing::Empty, 0, &S::SelectAllwaysRegion },
        { Names::CheckForUpdates, Type::Flag, Missing::FallbackWrittenBack, 1, &S::CheckForUpdates },
        { Names::OHKAlt, Type::Integer, Missing::Empty, 0, &S::OHKAlt },
        { Names::OHKCTRL, Type::Integer, Missing::Empty, 0, &S::OHKCTRL },
        { Names::OHKShift, Type::Integer, Missing::Empty, 0, &S::OHKShift },
        { Names::OHKUniKey, Type::Long, Missing::Keep, 0, &S::OHKUniKey },
        { Names::OHKKey, Type::Text, Missing::LanguageText, kPrintKeyText, &S::OHKKey },
        { Names::AllwaysToClipboard, Type::Flag, Missing::Keep, 0, &S::CopyAllwaysToClipboard },
        { Names::OneHotKey, Type::Integer, Missing::Fallback, 1, &S::OneHotKey },
        { Names::PlaySound, Type::Integer, Missing::Keep, 0, &S::PlaySound },
    };
    return table;
}

bool equalsOne(const Variant& value)
{
    // IsNumeric comes first so that CDbl is not called on a text it cannot convert; such a value
    // just counts as not set.
    return platform::core::IsNumeric(value) && platform::core::CDbl(value) == 1;
}

bool emptyText(const Variant& value)
{
    // A number is not empty, even when it is 0: a stored WatermarkTransparenz of 0 stays 0, while
    // an empty text there gives the fallback 127.
    return value.isEmpty() || (value.isString() && platform::core::CStr(value).empty());
}

// The mirror of a row as a reference of its field's type.
template <class Settings, class F> void withMirror(Settings& settings, const Row& row, F&& use)
{
    // The visitor is compiled for each alternative: an index selects a browser folder, a member
    // pointer selects a field. Settings is a template parameter so that read() gets a mirror it
    // can change and stored() a const one.
    std::visit(
        [&](auto target) {
            if constexpr (std::is_same_v<decltype(target), size_t>)
                use(settings.BrowserFolders[target]);
            else
                use(settings.*target);
        },
        row.target);
}

// Converts a value and puts it in the mirror. The branches on the field's type are resolved at
// compile time, as one body serves texts, flags and both widths of number; row.type is tested at
// run time within them.
void assign(const Row& row, const Variant& value, const std::string& languageFile, auto& mirror)
{
    using T = std::remove_reference_t<decltype(mirror)>;
    if constexpr (std::is_same_v<T, std::string>) {
        // Only an Empty variant takes the language text. A key name stored as an empty text is not
        // Empty, so it is kept as the user's value.
        if (row.missing == Missing::LanguageText && value.isEmpty()) {
            mirror = ModLanguage::GetLangString(row.fallback, languageFile);
            return;
        }
        std::string text = platform::core::CStr(value);
        if (row.type == Type::Folder) {
            // A folder that is gone leaves the mirror as it was. The registry still holds the old
            // path until the next write of this row replaces it with the mirror.
            if (ModFolderExits::FolderExists(text))
                mirror = std::move(text);
            return;
        }
        // Decoded in place, before the text moves to the mirror. The key must be the one stored()
        // encodes with, or saved passwords no longer read back.
        if (row.type == Type::Scrambled)
            ModScrambler::DecodeString(text, ModScrambler::ScrambleKey());
        mirror = std::move(text);
    } else if (row.type == Type::Flag) {
        if (equalsOne(value))
            mirror = static_cast<T>(1);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        mirror = platform::core::CLng(value);
    } else {
        mirror = static_cast<T>(platform::core::CInt(value));
    }
}

// Reads one row: decides first whether the value counts as missing, then either converts it or
// follows the row's rule.
void read(GlobalSettings& settings, const Row& row, clsRegistry& registry, const std::string& languageFile)
{
    const auto setting = registry.ReadSetting(HKCU, SettingsKey, row.name);
    const Variant value = setting ? setting->Setting() : Variant();
    const bool emptyIsMissing
        = row.missing == Missing::Fallback || row.missing == Missing::FallbackWrittenBack;
    // An absent value is missing for every row, an empty text only for the two fallback rules.
    // Under the other rules an empty text goes to assign() like any stored value.
    const bool missing = !setting || (emptyIsMissing && emptyText(value));
    withMirror(settings, row, [&](auto& mirror) {
        using T = std::remove_reference_t<decltype(mirror)>;
        if (!missing) {
            assign(row, value, languageFile, mirror);
            return;
        }
        switch (row.missing) {
        case Missing::Keep:
            return;
        case Missing::Empty:
        case Missing::LanguageText:
            // An Empty variant sends the missing value through the same conversions as a stored
            // one: numbers become 0 and texts empty, and a LanguageText row fetches its text.
            assign(row, Variant(), languageFile, mirror);
            return;
        case Missing::FallbackWrittenBack:
            // The registry is written before the mirror is set, and the result is not looked at:
            // the mirror gets the fallback even when the store refuses.
            registry.WriteSetting(HKCU, SettingsKey, row.name, Variant(static_cast<int16_t>(row.fallback)));
            [[fallthrough]];
        case Missing::Fallback:
            // Fallbacks are numbers, and the cast would not compile for a text field. A text row
            // given one of these rules would keep its mirror.
            if constexpr (!std::is_same_v<T, std::string>)
                mirror = static_cast<T>(row.fallback);
            return;
        }
    });
}

// The inverse of assign(): gives the variant to store for a row's mirror. The variant's type
// follows the field's, so an Integer and a Long reach the registry as the numbers they are.
Variant stored(const GlobalSettings& settings, const Row& row)
{
    Variant value;
    withMirror(settings, row, [&](const auto& mirror) {
        using T = std::remove_cvref_t<decltype(mirror)>;
        if constexpr (std::is_same_v<T, std::string>) {
            value = Variant(row.type == Type::Scrambled
                    ? ModScrambler::EncodeStr(mirror, ModScrambler::ScrambleKey())
                    : mirror);
        } else if constexpr (std::is_same_v<T, bool>) {
            // Written as the number 1, not as a Boolean: True is -1 in Visual Basic, which
            // equalsOne() would not accept on the next read.
            value = Variant(static_cast<int16_t>(mirror ? 1 : 0));
        } else {
            value = Variant(mirror);
        }
    });
    return value;
}

bool write(const GlobalSettings& settings, const Row& row, clsRegistry& registry)
{
    // WriteSetting answers with a number; anything but 0 counts as written.
    return registry.WriteSetting(HKCU, SettingsKey, row.name, stored(settings, row)) != 0;
}

// Creates the folder (and a missing parent when asked); a failure raises the
// file system's run-time error, naming the path.
void makeFolder(const std::string& path, bool withParents)
{
    // The error_code overloads keep the library from throwing its own exception, so callers meet
    // only the run-time error raised below. A folder that already exists is no error.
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
    // Trailing slashes go so that the join below gives just one: "a/b//" becomes
    // "a/b/Capsilo3Pro". The size test leaves a lone "/" in place and keeps back() off an empty
    // string.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string folder = base + "/Capsilo3Pro";
    if (!ModFolderExits::FolderExists(folder))
        makeFolder(folder, true);
    return folder;
}

} // namespace

void CreateDataFolder(GlobalSettings& settings)
{
    // DataFolder is filled here only; ReadSettings puts the same path in SettingsDataFolder, a
    // separate field.
    settings.DataFolder = dataFolder();
}

void ReadSettings(
    GlobalSettings& settings, const platform::core::DateTime& today, const std::string& languageFile)
{
    settings.SettingsDataFolder = dataFolder();
    const std::string captures = settings.SettingsDataFolder + "/AllCaptures";
    // The table fills slots 0 and 1 of BrowserFolders. Slot 2 is set here from the captures folder
    // and is never stored.
    if (ModFolderExits::FolderExists(captures)) {
        settings.BrowserFolders[2] = captures;
    } else {
        makeFolder(captures, false);
        settings.BrowserFolders[2] = captures + "/";
    }
    // Built from captures, which exists by now, so one level is enough and makeFolder needs no
    // parents.
    const std::string archive = captures + "/" + DateFolderName(today);
    if (!ModFolderExits::FolderExists(archive))
        makeFolder(archive, false);

    clsRegistry registry;
    for (const Row& row : rows())
        read(settings, row, registry, languageFile);
}

// Goes through all rows even when the store refuses one, and reports nothing; a caller that needs
// the result uses WriteSetting for the single value.
void WriteSettings(const GlobalSettings& settings)
{
    clsRegistry registry;
    for (const Row& row : rows())
        write(settings, row, registry);
}

bool WriteSetting(const GlobalSettings& settings, std::string_view name)
{
    // Names are compared exactly, case included. The registry is opened only once a row matches,
    // so an unknown name has no effect on it.
    for (const Row& row : rows())
        if (row.name == name) {
            clsRegistry registry;
            return write(settings, row, registry);
        }
    return false;
}

} // namespace ModGlobalSettings
