/*
 * Stores a Variant in a typed field through the matching conversion function, and compares member
 * names without regard to case. The conversion finishes before the assignment, so a value that
 * fails to convert leaves the field unchanged.
 */
#include "app/profiles/RecordField.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cctype>

using namespace platform::core;

void letValue(int16_t& field, const Variant& value)
{
    field = CInt(value);
}
void letValue(int32_t& field, const Variant& value)
{
    field = CLng(value);
}
void letValue(double& field, const Variant& value)
{
    field = CDbl(value);
}
void letValue(bool& field, const Variant& value)
{
    field = CBool(value);
}

void letValue(std::string& field, const Variant& value)
{
    // Arrays are refused before CStr sees them; ReadText turns this error into an empty text.
    if (value.holds<ByteArray>() || value.holds<StringArray>())
        raise(vbErrTypeMismatch);
    field = CStr(value);
}

bool sameName(std::string_view a, std::string_view b)
{
    // The size test comes first so that equal cannot run past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void raiseNoSuchMember(std::string_view name)
{
    raise(438, {}, "Object doesn't support this property or method: " + std::string(name));
}
