#pragma once

#include "app/profiles/clsGroup.h"
#include "app/profiles/clsMakro.h"

#include <string>
#include <string_view>
#include <vector>

class clsRegistry;

// How one profile's or group's fields become registry values and back.
namespace MakroValues {

// The subkey of a profile and of a group.
std::string ProfileSection(const std::string& Index);
std::string GroupSection(const std::string& GroupGuid);

// The entries of a stored list: the pieces before each line feed; the text
// after the last line feed is no entry.
std::vector<std::string> ListEntries(const std::string& list);

// A stored value read as text; the empty text when it is missing or no text.
std::string ReadText(clsRegistry& registry, std::string_view section, std::string_view name);

// A margin as decimal text in the user's locale that reads back to the same number.
std::string MarginText(double value);

// What the savers pass to the settings store for a stored field: texts as held
// (passwords scrambled), whole numbers as 32-bit numbers, margins as text.
platform::core::Variant SavedValue(const clsMakro& makro, const MakroField& field);

// Reads every field the loader reads back from the profile's subkey. A missing
// value or one that does not convert leaves its field as it was.
void ReadProfile(clsRegistry& registry, std::string_view section, clsMakro& makro);
// Writes every stored field into the profile's subkey.
void WriteProfile(clsRegistry& registry, std::string_view section, const clsMakro& makro);

// Writes the first-run image of a default profile: the fixed values of the field list and
// the profile's own; its printer name only when the printer could be asked.
void WriteFirstRunProfile(
    clsRegistry& registry, std::string_view section, const clsMakro& makro, bool withPrinterName);

// Reads the four values of a group's subkey; false when one is missing or does
// not convert (the group is then damaged).
bool ReadGroup(clsRegistry& registry, std::string_view section, clsGroup& group);
void WriteGroup(clsRegistry& registry, std::string_view section, const clsGroup& group);

} // namespace MakroValues
