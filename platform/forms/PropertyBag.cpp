/*
 * Keeps named values in a vector in the order first written and finds them by linear search,
 * ignoring case. Only values that differ from their default stay stored, so a reader must pass the
 * same default as the writer to get the value back.
 */
#include "platform/forms/PropertyBag.h"

#include "platform/core/Convert.h"

#include <algorithm>
#include <cctype>

namespace platform::forms {

namespace {

bool sameName(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isNumber(const core::Variant& v)
{
    return v.holds<int16_t>() || v.holds<int32_t>() || v.holds<uint8_t>() || v.holds<float>()
        || v.holds<double>() || v.holds<bool>();
}

} // namespace

bool samePropertyValue(const core::Variant& a, const core::Variant& b)
{
    // An Integer 5 and a Double 5.0 match here, though the comparison below would also look at
    // their types.
    if (isNumber(a) && isNumber(b))
        return core::CDbl(a) == core::CDbl(b);
    return a == b;
}

core::Variant PropertyBag::ReadProperty(std::string_view name, const core::Variant& defaultValue) const
{
    for (const auto& [key, value] : entries_)
        if (sameName(key, name))
            return value;
    return defaultValue;
}

void PropertyBag::WriteProperty(
    std::string_view name, const core::Variant& value, const core::Variant& defaultValue)
{
    auto it = std::find_if(
        entries_.begin(), entries_.end(), [name](const auto& e) { return sameName(e.first, name); });
    // With 7 stored, writing 5 with default 5 must erase the entry, or a later read would still
    // return 7.
    if (samePropertyValue(value, defaultValue)) {
        if (it != entries_.end())
            entries_.erase(it);
        return;
    }
    // Overwriting keeps the entry's place and the spelling under which it was first written.
    if (it != entries_.end())
        it->second = value;
    else
        entries_.emplace_back(std::string(name), value);
}

bool PropertyBag::Contains(std::string_view name) const
{
    return std::any_of(
        entries_.begin(), entries_.end(), [name](const auto& e) { return sameName(e.first, name); });
}

} // namespace platform::forms
