#pragma once

#include <cstdint>
#include <string>

namespace platform::forms {
class Form;
}

// The skins: a skin file of the ribbon layer (it styles every ribbon and
// command bar) and five colours the program colours its windows with.
namespace ModSkin {

// The Settings value "Style".
enum SkinKind : int32_t {
    SkinBlack = 0,
    SkinBlue = 1,
    SkinSilver = 2,
    SkinAqua = 3,
};

// The current skin; the file name is relative to the program folder. Empty
// and 0 until the first ApplySkin.
struct SkinValues {
    std::string SkinFile;
    uint32_t SkinButtonColor = 0;
    uint32_t SkinBackColor = 0;
    uint32_t SkinGradientColor1 = 0;
    uint32_t SkinGradientColor2 = 0;
    uint32_t SkinTextColor = 0;
};

// Makes a skin current: for kinds 0 to 3 its file and colours (any other
// kind leaves them), then the program folder and the file go to the ribbon
// layer's global settings, whatever the kind; the layer's refusal is raised.
void ApplySkin(SkinValues& skin, int32_t& kind);

// Colours the form and, by control type in the order of its controls
// collection, its controls; the black column applies when `skin` is 0.
void ApplyColorScheme(const SkinValues& values, const int32_t& skin, platform::forms::Form& form);

} // namespace ModSkin
