/*
 * Moves profile and group fields between their objects and registry values under the current
 * user's key, driven by the field lists of clsMakro and clsGroup instead of code per field. Reads
 * go through readValue, which turns a missing or unconvertible value into false. Profile values
 * pass through SavedValue on their way out, and the writers follow the positions that inOrder
 * sorts by. Scrambled fields use the same ModScrambler key in both directions, so a save and a
 * later load must agree on it.
 */
#include "app/profiles/MakroValues.h"

#include "app/foundation/ModScrambler.h"
#include "app/foundation/RegistryLayout.h"
#include "app/foundation/clsRegistry.h"
#include "platform/core/Convert.h"
#include "platform/core/Locale.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace platform::core;

namespace MakroValues {

namespace {

using platform::registry::HKEY_CURRENT_USER;

std::optional<Variant> readSetting(clsRegistry& registry, std::string_view section, std::string_view name)
{
    auto setting = registry.ReadSetting(HKEY_CURRENT_USER, section, name);
    if (!setting)
        return std::nullopt;
    return setting->Setting();
}

void writeSetting(
    clsRegistry& registry, std::string_view section, std::string_view name, const Variant& value)
{
    registry.WriteSetting(HKEY_CURRENT_USER, section, name, value);
}

// The rows of a field list that have a position, in the order of their positions.
template <class Field, class Position>
std::vector<const Field*> inOrder(std::span<const Field> fields, Position position)
{
    // The result points into the caller's field list, so that list must outlive it. Positions 3, 0
    // and 1 give the third row, then the first; the second is left out.
    std::vector<const Field*> list;
    for (const Field& field : fields)
        if (std::invoke(position, field) > 0)
            list.push_back(&field);
    // The sort is not stable, so two fields sharing a position have no guaranteed order between
    // them.
    std::ranges::sort(list, {}, [&](const Field* field) { return std::invoke(position, *field); });
    return list;
}

// Hands a stored value to assign, which converts it to its field's type. A value
// that is missing or does not convert leaves the field as it was.
template <class Assign>
bool readValue(clsRegistry& registry, std::string_view section, std::string_view name, Assign&& assign)
{
    const std::optional<Variant> value = readSetting(registry, section, name);
    if (!value)
        return false;
    // Only VbError counts as "does not convert"; other exceptions go on to the caller. The field
    // survives a failure only if assign finishes converting before it stores anything, as the
    // letValue overloads do.
    try {
        assign(*value);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

} // namespace

std::string ProfileSection(const std::string& Index)
{
    return std::string(RegistryLayout::MakrosKey) + "\\" + Index;
}
std::string GroupSection(const std::string& GroupGuid)
{
    return std::string(RegistryLayout::GruppenKey) + "\\" + GroupGuid;
}

std::vector<std::string> ListEntries(const std::string& list)
{
    std::vector<std::string> entries;
    size_t start = 0;
    // "A\nB\nC" gives A and B. Two line feeds in a row give an empty entry, which is kept.
    for (size_t lf = list.find('\n'); lf != std::string::npos; lf = list.find('\n', start)) {
        entries.push_back(list.substr(start, lf - start));
        start = lf + 1;
    }
    return entries;
}

std::string ReadText(clsRegistry& registry, std::string_view section, std::string_view name)
{
    std::string text;
    readValue(registry, section, name, [&](const Variant& value) { letValue(text, value); });
    return text;
}

std::string MarginText(double value)
{
    // The short form is kept only if it parses back to exactly the same double. Otherwise 17
    // significant digits are written, which is enough to tell any two doubles apart: 0.1 + 0.2
    // becomes 0.30000000000000004.
    std::string text = formatDouble(value);
    if (parseLocaleNumber(text) == value)
        return text;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17G", value);
    text = buffer;
    // The user's decimal separator replaces the point, so that the text parses under the same
    // locale as the short form.
    std::ranges::replace(text, '.', userLocale().decimalSeparator);
    return text;
}

Variant SavedValue(const clsMakro& makro, const MakroField& field)
{
    const Variant value = fieldValue(makro, field.member);
    switch (field.type()) {
    case FieldType::Integer:
        return Variant(static_cast<int32_t>(value.get<int16_t>()));
    case FieldType::Double:
        return Variant(MarginText(value.get<double>()));
    case FieldType::String:
        if (field.storage == Storage::Scrambled)
            return Variant(ModScrambler::EncodeStr(value.get<std::string>(), ModScrambler::ScrambleKey()));
        return value;
    default:
        return value;
    }
}

void ReadProfile(clsRegistry& registry, std::string_view section, clsMakro& makro)
{
    for (const MakroField& field : clsMakro::Fields()) {
        if (!field.loaded())
            continue;
        readValue(registry, section, field.storedAs, [&](const Variant& value) {
            if (field.storage != Storage::Scrambled)
                return letField(makro, field.member, value);
            // The text is decoded in a local first, so a failed conversion cannot leave a
            // half-decoded value in the field. A scrambled field must be a std::string member, or
            // std::get throws an exception that readValue does not catch.
            std::string text;
            letValue(text, value);
            ModScrambler::DecodeString(text, ModScrambler::ScrambleKey());
            makro.*std::get<std::string clsMakro::*>(field.member) = std::move(text);
        });
    }
}

void WriteProfile(clsRegistry& registry, std::string_view section, const clsMakro& makro)
{
    // Sorted once, on the first call, and reused for each later profile.
    static const auto fields = inOrder(clsMakro::Fields(), &MakroField::savePosition);
    for (const MakroField* field : fields)
        writeSetting(registry, section, field->storedAs, SavedValue(makro, *field));
}

bool ReadGroup(clsRegistry& registry, std::string_view section, clsGroup& group)
{
    // Stops at the first bad value. Fields read before it have already changed, so a caller that
    // gets false should drop the group, as ReadGroups does.
    for (const GroupField& field : clsGroup::Fields())
        if (!readValue(registry, section, field.storedAs,
                [&](const Variant& value) { letField(group, field.member, value); }))
            return false;
    return true;
}

void WriteGroup(clsRegistry& registry, std::string_view section, const clsGroup& group)
{
    for (const GroupField* field : inOrder(clsGroup::Fields(), &GroupField::writePosition))
        writeSetting(registry, section, field->storedAs, fieldValue(group, field->member));
}

void WriteFirstRunProfile(
    clsRegistry& registry, std::string_view section, const clsMakro& makro, bool withPrinterName)
{
    static const auto fields = inOrder(clsMakro::Fields(), &MakroField::firstRunPosition);
    for (const MakroField* field : fields) {
        if (field->member == FieldMember<clsMakro>(&clsMakro::PrinterName) && !withPrinterName)
            continue;
        // A fixed value is written just as the field list holds it, without the conversions of
        // SavedValue. The value name comes from firstRunName(), not directly from storedAs.
        const FirstRunValue& value = field->firstRun;
        writeSetting(registry, section, field->firstRunName(),
            value.kind == FirstRunValue::Kind::Fixed ? value.value : SavedValue(makro, *field));
    }
}

} // namespace MakroValues
