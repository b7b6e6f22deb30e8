/*
 * Describes the font picker's stored properties as a table and gives typed access to them through
 * variants. A row ties a name to a member pointer, the effect of a change and, for some numbers, a
 * permitted range. A caller finds a row, passes the new value through admit and then stores it
 * with set; get goes the other way.
 */
#include "app/controls/common/fontpicker/FontComboProps.h"

#include "platform/core/Convert.h"
#include "platform/core/PropertyTable.h"

#include <array>

namespace FontComboProperties {

using platform::core::Variant;
using P = FontComboProps;
using E = Effect;
using R = OutOfRange;

namespace {

// The range columns are low, high and fallback: a ComboFontCount of 60 becomes 20, while a
// PreviewSize of 200 is refused and the old size stays. A new property needs both a member in
// FontComboProps and a row here, at the place where the bag expects it.
const std::array<Row, 30> kRows { {
    { "Enabled", &P::Enabled, E::HostEnabled },
    { "PreviewText", &P::PreviewText },
    { "BorderStyle", &P::BorderStyle, E::Layout },
    { "ButtonBorderStyle", &P::ButtonBorderStyle, E::Redraw },
    { "ShowPreview", &P::ShowPreview },
    { "ShowFontName", &P::ShowFontName },
    { "PreviewSize", &P::PreviewSize, E::Store, R::Ignore, 11, 199 },
    { "Sorted", &P::Sorted, E::Rebuild },
    { "ShowFontInCombo", &P::ShowFontInCombo },
    { "ComboFontCount", &P::ComboFontCount, E::Store, R::Fallback, 5, 50, 20 },
    { "ComboFontSize", &P::ComboFontSize, E::Store, R::Fallback, 6, 50, 8 },
    { "ComboFontBold", &P::ComboFontBold },
    { "ComboFontItalic", &P::ComboFontItalic },
    { "ComboWidth", &P::ComboWidth },
    { "RecentMax", &P::RecentMax },
    { "RecentBackColor", &P::RecentBackColor },
    { "RecentForeColor", &P::RecentForeColor },
    { "ForeColor", &P::ForeColor, E::HostForeColor },
    { "BackColor", &P::BackColor, E::HostBackColor },
    { "ComboForeColor", &P::ComboForeColor },
    { "ComboBackColor", &P::ComboBackColor },
    { "ComboSelectColor", &P::ComboSelectColor },
    { "ButtonBackColor", &P::ButtonBackColor, E::Redraw },
    { "ButtonForeColor", &P::ButtonForeColor, E::Redraw },
    { "ButtonOverColor", &P::ButtonOverColor },
    { "UseMouseWheel", &P::UseMouseWheel },
    // The bag keeps "Font" here; the control holds it itself.
    { "UsedBackColor", &P::UsedBackColor },
    { "UsedForeColor", &P::UsedForeColor },
    { "XPStyle", &P::XPStyle, E::Layout },
    { "ShowFocus", &P::ShowFocus },
} };

} // namespace

std::span<const Row> rows()
{
    return kRows;
}

Variant get(const FontComboProps& props, const Field& field)
{
    // The member pointer held by the field fixes T at compile time, so each property is converted
    // by its own declared type.
    return std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(props.*member)>;
            return platform::core::PropertyValue<T>::toVariant(props.*member);
        },
        field);
}

// Stores without any range check, so admit has to run first.
void set(FontComboProps& props, const Field& field, const Variant& value)
{
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(props.*member)>;
            props.*member = platform::core::PropertyValue<T>::fromVariant(value);
        },
        field);
}

bool admit(const Row& row, Variant& value)
{
    if (row.range == R::None)
        return true;
    // Converted only for rows with a range, so text and colours never pass through CLng.
    const int32_t v = platform::core::CLng(value);
    if (v >= row.low && v <= row.high)
        return true;
    if (row.range == R::Ignore)
        return false;
    value = Variant(row.fallback);
    return true;
}

} // namespace FontComboProperties
