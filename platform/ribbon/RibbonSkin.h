#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ribbon {

// A look of the ribbon and command bars. The skin files the program names
// are styles of this layer; they need no file.
struct RibbonSkin {
    std::string name;
    uint32_t barColor; // 0x00RRGGBB
    uint32_t textColor;
    uint32_t accentColor; // the application button
};

// The style of a skin file ("…/Office2007blue.dll", by its file name and
// without regard to case); none for a name that is not one.
std::optional<RibbonSkin> skinOfFile(std::string_view skinFile);
// The look before any skin is set.
const RibbonSkin& defaultSkin();

} // namespace platform::ribbon
