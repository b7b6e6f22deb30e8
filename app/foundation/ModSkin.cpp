/*
 * Copies one of four fixed skins into the caller's record, hands the skin file to the ribbon
 * settings, and paints a form and its controls from such a record. The current skin lives with the
 * caller, not here, so colouring uses whatever values it is given. ApplySkin therefore has to fill
 * the record first; a record still at its defaults paints with colour 0.
 */
#include "app/foundation/ModSkin.h"

#include "platform/core/ProgramInfo.h"
#include "platform/core/Variant.h"
#include "platform/forms/Form.h"
#include "platform/ribbon/GlobalSettings.h"

#include <array>

namespace ModSkin {

namespace {

// The kind is the index into this table, so the rows must stay in the order of SkinKind. Each file
// name begins with a slash because it is appended directly to the program folder.
const std::array<SkinValues, 4> kSkins = { {
    { "/Office2007black.dll", 0x404040, 0x404040, 0, 0x808080, 0xFFFFFF },
    { "/Office2007blue.dll", 0xFFD1AD, 0xFFD1AD, 0xFFD1AD, 0xFFFFFF, 0x800000 },
    { "/Office2007silver.dll", 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0 },
    { "/Office2007aqua.dll", 0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0x800000 },
} };

platform::core::Variant colour(uint32_t value)
{
    // Colours travel as signed 32-bit variants; the values used here lie below 0x80000000, so the
    // cast keeps them unchanged.
    return platform::core::Variant(static_cast<int32_t>(value));
}

} // namespace

void ApplySkin(SkinValues& skin, int32_t& kind)
{
    // The range check guards the table index: kind 2 copies the silver row, while kind 7 leaves
    // the record alone and sends its present file again.
    if (kind >= SkinBlack && kind <= SkinAqua)
        skin = kSkins[static_cast<size_t>(kind)];
    platform::ribbon::CommandBarsGlobalSettings().SkinFile(platform::core::programFolder() + skin.SkinFile);
}

void ApplyColorScheme(const SkinValues& v, const int32_t& skin, platform::forms::Form& form)
{
    const bool black = skin == SkinBlack;
    form.BackColor(v.SkinBackColor);
    for (platform::forms::Control& control : form.Controls()) {
        const std::string type = control.TypeName();
        if (type == "CkBx") {
            control.letProperty("CheckColor", platform::core::Variant(int16_t(black ? 2 : 0)));
            control.letProperty("ForeColor", colour(v.SkinTextColor));
        } else if (type == "rxbutton") {
            control.letProperty("BackColor", colour(v.SkinButtonColor));
            control.letProperty("ForeColor", colour(v.SkinTextColor));
            control.letProperty("ForeColorHover", colour(black ? 0xFFFF80 : 0x80));
        } else if (type == "ComboBox") {
            // The black skin's text is 0xFFFFFF and would vanish on a white background, so that
            // skin uses the form's colour here.
            control.letProperty("BackColor", colour(black ? v.SkinBackColor : 0xFFFFFF));
            control.letProperty("ForeColor", colour(v.SkinTextColor));
        } else if (type == "Peekbox" || type == "PictureBox" || type == "MVSplitter") {
            control.letProperty("BackColor", colour(v.SkinBackColor));
        } else if (type == "Label") {
            control.letProperty("ForeColor", colour(v.SkinTextColor));
        } else if (type == "JamShellTree" || type == "JamShellList") {
            control.letProperty("FontColor", colour(v.SkinTextColor));
            control.letProperty("Color", colour(black ? v.SkinBackColor : 0xFFFFFF));
        }
    }
}

} // namespace ModSkin
