#pragma once

// A GDI+ property item as a value the control can work with.
#include "platform/core/Variant.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace ModPropertyValue {

// Rational items: numerator, then denominator.
using Rational = std::array<int32_t, 2>;
using PropertyValue = std::variant<platform::core::ByteArray, std::string, std::vector<int16_t>,
    std::vector<int32_t>, std::vector<Rational>>;

// The item's value by its type: bytes (byte, undefined), text (ASCII),
// 16-bit values (short), 32-bit values (long, signed long) or pairs
// (rational, signed rational). Each array has the item's length divided by
// the element size, taken as a Long, elements; its bytes come from the value
// in order, never more than it holds nor more than the item's length. An item
// without value raises 5, one of another type 461, both from
// "GetPropertyValue".
PropertyValue GetPropertyValue(const platform::gdiplus::PropertyItem& item);

// The zero-terminated ANSI text at text, read no further than limit bytes
// (the item's own length: the value need not be terminated inside it).
std::string PtrToStringA(const char* text, size_t limit);

} // namespace ModPropertyValue
