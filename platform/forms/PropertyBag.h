#pragma once

#include "platform/core/Variant.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::forms {

// Where a user control keeps its settings in its host: named values in the
// order first written. A value equal to its default is not kept, so a
// control reads its default back for it.
class PropertyBag {
public:
    // The stored value, or the default when none is stored.
    core::Variant ReadProperty(std::string_view name, const core::Variant& defaultValue = {}) const;
    // Stores the value; one equal to the default (numbers by value, whatever
    // their type) removes a stored one instead.
    void WriteProperty(
        std::string_view name, const core::Variant& value, const core::Variant& defaultValue = {});

    bool Contains(std::string_view name) const;
    const std::vector<std::pair<std::string, core::Variant>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, core::Variant>> entries_;
};

// Whether two values count as the same default: numbers and Booleans by
// their numeric value, everything else by type and value.
bool samePropertyValue(const core::Variant& a, const core::Variant& b);

} // namespace platform::forms
