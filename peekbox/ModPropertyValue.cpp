/*
 * Converts the raw bytes of a GDI+ property item into a typed value. The item's type tag selects
 * the element type, and the bytes are copied into arrays or text of their own, so the result does
 * not depend on the item's buffer.
 */
#include "peekbox/ModPropertyValue.h"

#include "platform/core/Convert.h"
#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"

#include <algorithm>
#include <cstring>

namespace ModPropertyValue {

using namespace platform;

namespace {

constexpr const char* kSource = "GetPropertyValue";

template <class Element> std::vector<Element> elementsOf(const uint8_t* value, uint32_t length)
{
    // Halves round to even: 6 bytes of 4-byte elements are 1.5, so 2 elements, the second half
    // filled; 10 bytes are 2.5, so also 2, and the last 2 bytes are dropped.
    const auto count = static_cast<size_t>(core::roundHalfEven(double(length) / double(sizeof(Element))));
    std::vector<Element> elements(count);
    // The smaller size bounds both the read and the write. Elements start as zero, so bytes the
    // value lacks stay 0.
    if (count > 0)
        std::memcpy(elements.data(), value, std::min<size_t>(length, count * sizeof(Element)));
    return elements;
}

} // namespace

std::string PtrToStringA(const char* text, size_t limit)
{
    return core::fromAnsi(std::string_view(text, strnlen(text, limit)));
}

PropertyValue GetPropertyValue(const gdiplus::PropertyItem& item)
{
    const uint8_t* value = gdiplus::propertyValue(item);
    if (!value || item.length == 0)
        core::raise(core::vbErrInvalidCall, kSource);
    switch (item.type) {
    case gdiplus::PropertyTagTypeByte:
    case gdiplus::PropertyTagTypeUndefined:
        return elementsOf<uint8_t>(value, item.length);
    case gdiplus::PropertyTagTypeASCII:
        return PtrToStringA(reinterpret_cast<const char*>(value), item.length);
    case gdiplus::PropertyTagTypeShort:
        return elementsOf<int16_t>(value, item.length);
    case gdiplus::PropertyTagTypeLong:
    case gdiplus::PropertyTagTypeSLong:
        // Unsigned longs share the signed type: 0xFFFFFFFF comes out as -1.
        return elementsOf<int32_t>(value, item.length);
    case gdiplus::PropertyTagTypeRational:
    case gdiplus::PropertyTagTypeSRational:
        return elementsOf<Rational>(value, item.length);
    default:
        core::raise(461, kSource);
    }
}

} // namespace ModPropertyValue
