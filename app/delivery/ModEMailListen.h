#pragma once

#include <string>

namespace platform::forms {
class ComboBox;
}

// The address book: the file EMAIL.txt in the data folder, one line of
// addresses each followed by ";" (Windows-1252), ended by CR LF.
namespace ModEMailListen {

std::string AddressBookPath(const std::string& DataFolder);

// Fills the list from the file, keeping the box's text; a missing or
// unreadable file gives an empty list.
void LoadAddressBook(platform::forms::ComboBox& combo, const std::string& DataFolder);

// Writes the list to the file, beside it first and then renamed into its
// place, and selects the first entry. A write that fails raises the file
// system's run-time error and leaves the file as it was.
void SaveAddressBook(platform::forms::ComboBox& combo, const std::string& DataFolder);

// Whether an entry equals the address exactly (letter case counts).
bool AddressInList(const platform::forms::ComboBox& combo, const std::string& address);

// SaveAddressBook, a failure told in a message that names the file and the
// cause; false then.
bool SaveAddressBookOrTell(
    platform::forms::ComboBox& combo, const std::string& DataFolder, const std::string& LanguageFile);

} // namespace ModEMailListen
