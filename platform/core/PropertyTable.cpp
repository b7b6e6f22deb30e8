/*
 * Supplies the name comparison and the error that property tables share; the sizes are compared
 * first, so the walk cannot run past the shorter name.
 */
#include "platform/core/PropertyTable.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace platform::core {

bool samePropertyName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

void rejectSavedReadOnlyProperty(const std::string& name)
{
    throw std::logic_error("a read-only property cannot be kept in a property bag: " + name);
}

} // namespace platform::core
