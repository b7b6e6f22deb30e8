/*
 * Derives stored button properties from the style number and answers small questions about theming
 * and picture depth. ApplyStyleScheme chooses ColorScheme from ButtonStyle, and ApplySchemeColors
 * reads both to set the colours, so the scheme has to be settled before the colours are derived.
 * The results are written straight into the model, without a redraw or notification from here.
 */
#include "app/controls/common/imagebutton/rxbuttonPaint.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/ole/OleColor.h"

#include <array>
#include <optional>

namespace rxbuttonPaint {

namespace {

// The back colour of a style in schemes 0..2 (&HBBGGRR). The two silver
// entries of styles 3 and 5 are ShiftColor(&HD4D4D4, 0.06) and
// ShiftColor(&HBA9EA0, 0.15), worked out.
struct SchemeRow {
    int32_t style;
    std::array<uint32_t, 3> back;
};

constexpr std::array<SchemeRow, 6> kSchemeRows { {
    { 2, { 0xE7EBEC, 0xDBEEF3, 0xFCF1F0 } },
    { 3, { 0xFDECE0, 0xDEEDE8, 0xE3E3E3 } },
    { 5, { 0xFCE1CA, 0xBAD6D4, 0xE0C4C6 } },
    { 8, { 0xFFD1AD, 0xBAD6D4, 0xE3DFE0 } },
    { 9, { 0xFFD1AD, 0xBAD6D4, 0xE1D6D5 } },
    { 10, { 0xFFD1AD, 0xBAD6D4, 0xE3DFE0 } },
} };

// These styles take the system's button face colour, so their back colour does not depend on the
// scheme at all.
bool usesButtonFace(int32_t style)
{
    switch (style) {
    case 0:
    case 1:
    case 4:
    case 6:
    case 7:
    case 11:
    case 12:
        return true;
    default:
        return false;
    }
}

// Tests the button-face styles first, so they get a colour even when the scheme is out of range.
// Style 3 with scheme 2 gives 0xE3E3E3; scheme 3, or a style in neither list, gives nullopt.
std::optional<uint32_t> schemeBack(int32_t style, int32_t scheme)
{
    if (usesButtonFace(style))
        return platform::ole::GetSysColor(platform::ole::COLOR_BTNFACE);
    if (scheme < 0 || scheme > 2)
        return std::nullopt;
    for (const SchemeRow& row : kSchemeRows)
        if (row.style == style)
            return static_cast<uint32_t>(TranslateColor(row.back[static_cast<size_t>(scheme)]));
    return std::nullopt;
}

} // namespace

void ApplyStyleScheme(rxbuttonModel& button)
{
    switch (button.ButtonStyle) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 8:
    case 10:
        button.ColorScheme = SchemeBlue;
        break;
    case 3:
    case 9:
        button.ColorScheme = SchemeSilver;
        break;
    // Styles 5, 11 and 12 arrive here and keep the scheme they already had.
    default:
        break;
    }
}

void ApplySchemeColors(rxbuttonModel& button)
{
    const int32_t style = button.ButtonStyle;
    // Without a table colour the button keeps its present BackColor, while ForeColor and
    // ShowFocusRect below are still reset.
    if (const std::optional<uint32_t> back = schemeBack(style, button.ColorScheme))
        button.BackColor = *back;
    button.ForeColor = static_cast<uint32_t>(TranslateColor(0x80000012));
    button.ShowFocusRect = style == 0 || style == 1 || style == 9;
    if (style == 4)
        button.PicturePushOnHover = true;
}

bool IsThemeLibraryPresent(rxbuttonModel& button)
{
    // The first call settles the answer as false; later calls return the stored flag without
    // touching it.
    if (!button.ThemeLibraryAsked) {
        button.ThemeLibraryFlag = false;
        button.ThemeLibraryAsked = true;
    }
    return button.ThemeLibraryFlag;
}

bool IsThemed(rxbuttonModel& button)
{
    // Without the theme library the system is never asked whether the
    // application is themed.
    IsThemeLibraryPresent(button);
    return button.ThemedFlag;
}

bool IsAlphaBitmap(const platform::ole::Picture& picture)
{
    if (!picture || picture->Type() != platform::ole::PICTYPE_BITMAP)
        return false;
    // A bitmap counts as alpha by its 32 bits per pixel alone; its pixels are not looked at. A
    // failed GetObject also gives false.
    platform::gdi::BITMAP description {};
    return platform::gdi::GetObject(picture->Handle(), description) && description.bmBitsPixel == 32;
}

} // namespace rxbuttonPaint
