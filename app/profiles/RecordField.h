#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The field types of the program's record classes, by their run-time names.
namespace record_types {
using Integer = int16_t;
using Long = int32_t;
using Double = double;
using String = std::string;
using Boolean = bool;
} // namespace record_types

enum class FieldType { Integer, Long, Double, String, Boolean };

// How a field lives in the registry.
enum class Storage {
    Memory, // never written nor read: held for the run of the program only
    Stored, // written by the savers and read back by the loader
    Scrambled, // a password: written through EncodeStr, read back through DecodeString
    WriteOnly, // written by the savers, never read back
};

// A pointer to one field of a record; the alternative says the field's type
// (its index is the FieldType).
template <class Record>
using FieldMember = std::variant<int16_t Record::*, int32_t Record::*, double Record::*,
    std::string Record::*, bool Record::*>;

template <class Record> FieldType fieldType(const FieldMember<Record>& member)
{
    return static_cast<FieldType>(member.index());
}

// The field's value as a variant of its own type.
template <class Record>
platform::core::Variant fieldValue(const Record& record, const FieldMember<Record>& member)
{
    return std::visit([&](auto m) { return platform::core::Variant(record.*m); }, member);
}

// Assigns a value to a field with the run-time's conversion to the field's type
// (CInt, CLng, CDbl under the user's locale, CStr, CBool). A value that does not
// convert raises the conversion's error and leaves the field as it was. Text
// fields take texts and numbers only: bytes and text lists raise 13.
void letValue(int16_t& field, const platform::core::Variant& value);
void letValue(int32_t& field, const platform::core::Variant& value);
void letValue(double& field, const platform::core::Variant& value);
void letValue(std::string& field, const platform::core::Variant& value);
void letValue(bool& field, const platform::core::Variant& value);

template <class Record>
void letField(Record& record, const FieldMember<Record>& member, const platform::core::Variant& value)
{
    std::visit([&](auto m) { letValue(record.*m, value); }, member);
}

template <class Record> void copyField(Record& to, const Record& from, const FieldMember<Record>& member)
{
    std::visit([&](auto m) { to.*m = from.*m; }, member);
}

// Member names compare as the run-time compares them: without regard to case.
bool sameName(std::string_view a, std::string_view b);

// Raises 438 for a member name the record does not have.
[[noreturn]] void raiseNoSuchMember(std::string_view name);

// The row of a field list that has this member name, or nullptr.
template <class Field> const Field* findField(std::span<const Field> fields, std::string_view name)
{
    for (const Field& field : fields)
        if (sameName(field.name, name))
            return &field;
    return nullptr;
}

template <class Field> const Field& fieldOrRaise(std::span<const Field> fields, std::string_view name)
{
    if (const Field* field = findField(fields, name))
        return *field;
    raiseNoSuchMember(name);
}

// Access by member name (without regard to case) for a record class whose
// static Fields() lists its fields; an unknown name raises 438.
template <class Record, class Field> class FieldAccess {
public:
    platform::core::Variant Get(std::string_view name) const
    {
        return fieldValue(static_cast<const Record&>(*this), fieldOrRaise(Record::Fields(), name).member);
    }
    void Let(std::string_view name, const platform::core::Variant& value)
    {
        letField(static_cast<Record&>(*this), fieldOrRaise(Record::Fields(), name).member, value);
    }
    // The field of that member name, or nullptr.
    static const Field* FindField(std::string_view name) { return findField(Record::Fields(), name); }
};
