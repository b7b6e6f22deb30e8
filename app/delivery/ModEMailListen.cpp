#include "app/delivery/ModEMailListen.h"

#include "app/foundation/ModLanguage.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileBytes.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/ui/MsgBox.h"

namespace ModEMailListen {

namespace {

// More than any list of addresses a person keeps.
constexpr size_t kMaxBookBytes = 16 * 1024 * 1024;
constexpr int32_t kBookNotSaved = 658;

} // namespace

std::string AddressBookPath(const std::string& DataFolder)
{
    return DataFolder + "/EMAIL.txt";
}

void LoadAddressBook(platform::forms::ComboBox& combo, const std::string& DataFolder)
{
    const std::string kept = combo.Text();
    combo.Clear();
    if (const auto bytes = platform::core::readFileStart(AddressBookPath(DataFolder), kMaxBookBytes)) {
        const std::string text = platform::core::fromAnsi(*bytes);
        // What follows the last ";" (the line end) is no address.
        size_t start = 0;
        for (size_t at; (at = text.find(';', start)) != std::string::npos; start = at + 1)
            platform::core::resumeNext([&] { combo.AddItem(text.substr(start, at - start)); });
    }
    platform::core::resumeNext([&] { combo.Text(kept); });
}

void SaveAddressBook(platform::forms::ComboBox& combo, const std::string& DataFolder)
{
    std::string text;
    for (int16_t i = 0; i < combo.ListCount(); ++i)
        text += combo.List(i) + ";";
    const std::string bytes = platform::core::toAnsi(text) + "\r\n";
    const std::string path = AddressBookPath(DataFolder);
    if (const int error = platform::core::replaceFile(path, bytes.data(), bytes.size()))
        platform::core::raiseSystemError(error, path);
    if (combo.ListCount() > 0)
        combo.ListIndex(0);
}

bool AddressInList(const platform::forms::ComboBox& combo, const std::string& address)
{
    bool found = false;
    for (int16_t i = 0; i < combo.ListCount(); ++i)
        if (combo.List(i) == address)
            found = true;
    return found;
}

bool SaveAddressBookOrTell(
    platform::forms::ComboBox& combo, const std::string& DataFolder, const std::string& LanguageFile)
{
    try {
        SaveAddressBook(combo, DataFolder);
        return true;
    } catch (const platform::core::VbError& failure) {
        platform::ui::MsgBox(ModLanguage::GetLangString(kBookNotSaved, LanguageFile) + "\n"
                + AddressBookPath(DataFolder) + "\n" + failure.description(),
            platform::ui::vbExclamation);
        return false;
    }
}

} // namespace ModEMailListen
