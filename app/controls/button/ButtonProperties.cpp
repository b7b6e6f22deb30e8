/*
 * Holds the button's property table and the lookups and conversions built on it. A row ties a
 * public name to a bag key, a kind of setter, a member pointer into ButtonProps and a bag default,
 * so a caller finds a row by name or key and passes its field to toVariant or fromVariant to read
 * or write the value. Two separate key lists fix the order in which the bag is read and written;
 * their strings have to match the rows' bag keys exactly.
 */
#include "app/controls/button/ButtonProperties.h"

#include "platform/core/PropertyTable.h"

#include <array>

namespace ButtonProperties {

using platform::core::Variant;
using P = ButtonProps;
using S = Setter;

namespace {

// An object variant holding a null pointer, the default for the picture rows and MouseIcon. It
// must stay above kRows, which copies it during static initialization in order of definition.
const Variant kNothing = Variant(platform::core::Object { nullptr, "Nothing" });

// Turns an unsigned colour into the signed 32-bit value that a Long holds, keeping the bits:
// ButtonFace, 0x8000000F, becomes -2147483633, while white, 0x00FFFFFF, stays 16777215.
Variant lng(uint32_t v)
{
    return Variant(static_cast<int32_t>(v));
}

// The count is part of the type: an extra row does not compile until 43 is raised, but a removed
// row leaves a blank one at the end whose null name byName would still compare. Rows with {} as
// their field hold no member of ButtonProps. HotKey is the one row whose bag key, "Hotkey", is
// spelled differently from its name.
const std::array<Row, 43> kRows { {
    { "hDC", nullptr, S::Surface, {}, {}, true },
    { "hwnd", nullptr, S::Surface, {}, {}, true },
    { "ButtonShape", "ButtonShape", S::Repaint, &P::ButtonShape, Variant(0) },
    { "ButtonStyle", "ButtonStyle", S::StylePreset, &P::ButtonStyle, Variant(1) },
    { "ButtonStyleColors", "ButtonStyleColors", S::Repaint, &P::ButtonStyleColors, Variant(1) },
    { "ButtonTheme", "ButtonTheme", S::ThemePreset, &P::ButtonTheme, Variant(0) },
    { "Quelle", "Quelle", S::StoreOnly, &P::Quelle, Variant(int16_t(0)) },
    { "HotKey", "Hotkey", S::StoreOnly, &P::HotKey, Variant(std::string()) },
    { "IsMakroButton", "IsMakroButton", S::StoreOnly, &P::IsMakroButton, Variant(false) },
    { "Ziel", "Ziel", S::StoreOnly, &P::Ziel, Variant(int16_t(1)) },
    { "Group", "Group", S::StoreOnly, &P::Group, Variant(std::string()) },
    { "MakroIndex", "MakroIndex", S::StoreOnly, &P::MakroIndex, Variant(std::string()) },
    { "ButtonType", "ButtonType", S::Repaint, &P::ButtonType, Variant(0) },
    { "CaptionAlignment", "CaptionAlignment", S::Repaint, &P::CaptionAlignment, Variant(2) },
    { "CaptionEffect", "CaptionEffect", S::Repaint, &P::CaptionEffect, Variant(0) },
    { "CaptionStyle", "CaptionStyle", S::Repaint, &P::CaptionStyle, Variant(0) },
    { "DropDown", "DropDown", S::Repaint, &P::DropDown, Variant(0) },
    { "PictureAlignment", "PictureAlignment", S::Repaint, &P::PictureAlignment, Variant(2) },
    { "BackColor", "BackColor", S::Repaint, &P::BackColor, lng(ButtonColors::ButtonFace) },
    { "Description", "Description", S::StoreOnly, &P::Description, Variant(std::string()) },
    { "BackColorPressed", "BackColorPressed", S::Repaint, &P::BackColorPressed,
        lng(ButtonColors::ButtonFace) },
    { "BackColorHover", "BackColorHover", S::Repaint, &P::BackColorHover, lng(ButtonColors::ButtonFace) },
    { "BorderColor", "BorderColor", S::Repaint, &P::BorderColor, Variant(0) },
    { "BorderColorPressed", "BorderColorPressed", S::Repaint, &P::BorderColorPressed, Variant(0) },
    { "BorderColorHover", "BorderColorHover", S::Repaint, &P::BorderColorHover, Variant(0) },
    { "ForeColor", "ForeColor", S::Repaint, &P::ForeColor, Variant(0) },
    { "ForeColorPressed", "ForeColorPressed", S::Repaint, &P::ForeColorPressed,
        lng(ButtonColors::rgb(255, 0, 0)) },
    { "ForeColorHover", "ForeColorHover", S::Repaint, &P::ForeColorHover, lng(ButtonColors::rgb(0, 0, 255)) },
    { "EffectColor", "EffectColor", S::Repaint, &P::EffectColor, lng(ButtonColors::rgb(255, 255, 255)) },
    { "Caption", "Caption", S::Repaint, &P::Caption, Variant(std::string("Button")) },
    { "FocusRect", "FocusRect", S::Repaint, &P::FocusRect, Variant(true) },
    { "Value", "Value", S::Repaint, &P::Value, Variant(false) },
    { "HandPointer", "HandPointer", S::Repaint, &P::HandPointer, Variant(false) },
    { "Picture", "Picture", S::Repaint, &P::Picture, kNothing },
    { "Picture1", "Picture1", S::Repaint, &P::Picture1, kNothing },
    { "Picture2", "Picture2", S::Repaint, &P::Picture2, kNothing },
    { "Picture3", "Picture3", S::Repaint, &P::Picture3, kNothing },
    { "Picture4", "Picture4", S::Repaint, &P::Picture4, kNothing },
    { "PictureGray", "PictureGray", S::Repaint, &P::PictureGray, Variant(false) },
    { "Enabled", "Enabled", S::Surface, {}, Variant(true) },
    // Its bag default is the host's ambient font.
    { "Font", "Font", S::Surface, {}, {} },
    { "MousePointer", "MousePointer", S::Surface, {}, Variant(int16_t(0)) },
    { "MouseIcon", "MouseIcon", S::Surface, {}, kNothing },
} };

// Holds the 41 keys of the rows that have one; hDC and hwnd have none. A new persistent property
// needs its key here, in kSaveOrder and in its row, with both counts raised.
constexpr std::array<const char*, 41> kRestoreOrder { "ButtonShape", "ButtonStyle", "ButtonStyleColors",
    "ButtonTheme", "ButtonType", "CaptionAlignment", "CaptionEffect", "CaptionStyle", "DropDown",
    "PictureAlignment", "Quelle", "Hotkey", "Ziel", "BackColor", "BackColorPressed", "BackColorHover",
    "Group", "MakroIndex", "BorderColor", "BorderColorPressed", "BorderColorHover", "IsMakroButton",
    "ForeColor", "ForeColorPressed", "ForeColorHover", "EffectColor", "Caption", "FocusRect", "Value",
    "HandPointer", "Picture", "Picture1", "Picture2", "Picture3", "Picture4", "PictureGray", "Description",
    "Enabled", "Font", "MouseIcon", "MousePointer" };

// The same 41 keys as kRestoreOrder in another sequence: here Group and MakroIndex come before
// BackColor and Description follows ForeColorHover, while restoring takes Description after
// PictureGray.
constexpr std::array<const char*, 41> kSaveOrder { "ButtonShape", "ButtonStyle", "ButtonStyleColors",
    "ButtonTheme", "ButtonType", "CaptionAlignment", "CaptionEffect", "CaptionStyle", "DropDown",
    "PictureAlignment", "Quelle", "Hotkey", "Ziel", "Group", "MakroIndex", "BackColor", "BackColorPressed",
    "BackColorHover", "IsMakroButton", "BorderColor", "BorderColorPressed", "BorderColorHover", "ForeColor",
    "ForeColorPressed", "ForeColorHover", "Description", "EffectColor", "Caption", "FocusRect", "Value",
    "HandPointer", "Picture", "Picture1", "Picture2", "Picture3", "Picture4", "PictureGray", "Enabled",
    "Font", "MouseIcon", "MousePointer" };

} // namespace

std::span<const Row> rows()
{
    return kRows;
}

// Scans the rows in order and returns the first match, or null for an unknown name. The pointer
// leads into kRows, so callers need not free it.
const Row* byName(std::string_view name)
{
    for (const Row& row : kRows)
        if (platform::core::samePropertyName(row.name, name))
            return &row;
    return nullptr;
}

const Row* byBagKey(std::string_view key)
{
    // The null test has to come first, because comparing a string_view with a null char pointer is
    // undefined. The match is exact: "Hotkey" finds its row, "HotKey" gives null.
    for (const Row& row : kRows)
        if (row.bagKey && key == row.bagKey)
            return &row;
    return nullptr;
}

std::span<const char* const> restoreOrder()
{
    return kRestoreOrder;
}

std::span<const char* const> saveOrder()
{
    return kSaveOrder;
}

Variant toVariant(const ButtonProps& props, const Field& field)
{
    // The lambda is compiled once per alternative of Field, and the member's own type, stripped of
    // const and reference, picks the PropertyValue conversion.
    return std::visit(
        [&](auto member) -> Variant {
            using M = decltype(member);
            // This must be decided at compile time, since a monostate cannot be applied to props.
            // A row without a field yields an empty Variant.
            if constexpr (std::is_same_v<M, std::monostate>)
                return Variant();
            else
                return platform::core::PropertyValue<std::remove_cvref_t<decltype(props.*member)>>::toVariant(
                    props.*member);
        },
        field);
}

void fromVariant(ButtonProps& props, const Field& field, const Variant& value)
{
    // Only assigns the member: the row's setter kind and readOnly flag are not looked at, so
    // repainting or applying a preset is up to the caller. With an empty field the value is
    // ignored.
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (!std::is_same_v<M, std::monostate>)
                props.*member = platform::core::PropertyValue<
                    std::remove_cvref_t<decltype(props.*member)>>::fromVariant(value);
        },
        field);
}

} // namespace ButtonProperties
