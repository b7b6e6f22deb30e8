/*
 * Both functions index a constant table with the active alternative of value_, so the tables must
 * keep the exact order of Variant::Value.
 */
#include "platform/core/Variant.h"

namespace platform::core {

int Variant::varType() const
{
    static constexpr int kCodes[] = { vbEmpty, vbNull, vbInteger, vbLong, vbSingle, vbDouble, vbDate,
        vbString, vbObject, vbBoolean, vbByte, vbArray + vbByte, vbArray + vbString };
    return kCodes[value_.index()];
}

std::string Variant::typeName() const
{
    // An Object with a null ptr reports "Nothing", whatever its typeName holds.
    if (const auto* o = std::get_if<Object>(&value_))
        return o->ptr ? o->typeName : "Nothing";
    static const char* const kNames[] = { "Empty", "Null", "Integer", "Long", "Single", "Double", "Date",
        "String", "Object", "Boolean", "Byte", "Byte()", "String()" };
    return kNames[value_.index()];
}

} // namespace platform::core
