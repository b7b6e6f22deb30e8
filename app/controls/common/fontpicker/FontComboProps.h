#pragma once

#include "platform/core/Variant.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The stored properties of the font picker; a new control has these values.
struct FontComboProps {
    bool Enabled = true;
    // A new control takes its name in the host.
    std::string PreviewText;
    int32_t BorderStyle = 10;
    int32_t ButtonBorderStyle = 5;
    bool ShowPreview = true;
    bool ShowFontName = true;
    int16_t PreviewSize = 36;
    bool Sorted = true;
    bool ShowFontInCombo = true;
    int16_t ComboFontCount = 20;
    int16_t ComboFontSize = 8;
    bool ComboFontBold = false;
    bool ComboFontItalic = false;
    // Pixels.
    double ComboWidth = 250;
    int16_t RecentMax = 4;
    uint32_t RecentBackColor = 0x80000005;
    uint32_t RecentForeColor = 0x80000008;
    uint32_t ForeColor = 0x80000008;
    uint32_t BackColor = 0x80000005;
    uint32_t ComboForeColor = 0x80000008;
    uint32_t ComboBackColor = 0x80000005;
    uint32_t ComboSelectColor = 0x8000000D;
    uint32_t ButtonBackColor = 0x8000000F;
    uint32_t ButtonForeColor = 0x80000012;
    uint32_t ButtonOverColor = 0xFF0000;
    bool UseMouseWheel = false;
    uint32_t UsedBackColor = 0x80000018;
    uint32_t UsedForeColor = 0x80000017;
    bool XPStyle = true;
    bool ShowFocus = true;
};

// The stored properties as rows in the order the host's bag is read and
// written; the by-name table, the setters and the bag walk them.
namespace FontComboProperties {

// What a let does after storing the value (in run mode, not while the bag
// is read).
enum class Effect {
    Store,
    Redraw,
    Layout,
    Rebuild,
    HostForeColor,
    HostBackColor,
    HostEnabled,
};

// A value outside low .. high is ignored, or becomes fallback.
enum class OutOfRange { None, Ignore, Fallback };

using Field = std::variant<bool FontComboProps::*, int16_t FontComboProps::*, int32_t FontComboProps::*,
    uint32_t FontComboProps::*, double FontComboProps::*, std::string FontComboProps::*>;

struct Row {
    const char* name;
    Field field;
    Effect effect = Effect::Store;
    OutOfRange range = OutOfRange::None;
    int16_t low = 0, high = 0, fallback = 0;
};

std::span<const Row> rows();
template <class T> const Row& byField(T FontComboProps::*field)
{
    for (const Row& row : rows())
        if (const auto* f = std::get_if<T FontComboProps::*>(&row.field); f && *f == field)
            return row;
    return rows().front();
}

platform::core::Variant get(const FontComboProps& props, const Field& field);
void set(FontComboProps& props, const Field& field, const platform::core::Variant& value);
// Whether the value passes the row's range: false when it is to be ignored;
// *value becomes the fallback where the row says so.
bool admit(const Row& row, platform::core::Variant& value);

} // namespace FontComboProperties
