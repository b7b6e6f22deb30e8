#pragma once

#include "platform/ole/ObjectVariants.h"

#include "app/controls/button/ButtonProps.h"
#include "platform/core/Variant.h"

#include <span>
#include <string_view>
#include <variant>

class Button;

// The button's 43 properties in interface order, declared once: the by-name
// table, the typed setters, restoring and saving all walk these rows.
namespace ButtonProperties {

enum class Setter {
    StoreOnly,
    Repaint,
    StylePreset,
    ThemePreset,
    // The value belongs to the control surface.
    Surface,
};

using Field
    = std::variant<std::monostate, int32_t ButtonProps::*, int16_t ButtonProps::*, bool ButtonProps::*,
        uint32_t ButtonProps::*, std::string ButtonProps::*, platform::ole::Picture ButtonProps::*>;

struct Row {
    const char* name;
    // Kept in the property bag under this key with bagDefault; null: never.
    const char* bagKey;
    Setter setter;
    // The stored value; none for the members the surface holds.
    Field field;
    platform::core::Variant bagDefault;
    bool readOnly = false;
};

std::span<const Row> rows();
const Row* byName(std::string_view name);
const Row* byBagKey(std::string_view key);
template <class T> const Row* byField(T ButtonProps::*field)
{
    for (const Row& row : rows())
        if (const auto* f = std::get_if<T ButtonProps::*>(&row.field); f && *f == field)
            return &row;
    return nullptr;
}

// The keys in the orders the host's bag is read and written.
std::span<const char* const> restoreOrder();
std::span<const char* const> saveOrder();

// A stored value to and from the by-name interface and the bag: colours as
// Long, pictures as objects.
platform::core::Variant toVariant(const ButtonProps& props, const Field& field);
void fromVariant(ButtonProps& props, const Field& field, const platform::core::Variant& value);

using platform::ole::pictureOf;
using platform::ole::pictureVariant;

} // namespace ButtonProperties
