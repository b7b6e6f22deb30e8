/*
 * Holds the built-in skins in one constant table and finds a skin by its lower-cased file name.
 */
#include "platform/ribbon/RibbonSkin.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::ribbon {

namespace {

const std::array<RibbonSkin, 4>& skins()
{
    static const std::array<RibbonSkin, 4> all = { {
        { "office2007black.dll", 0x404040, 0xFFFFFF, 0x202020 },
        { "office2007blue.dll", 0xADD1FF, 0x00156E, 0x7DA7E8 },
        { "office2007silver.dll", 0xD0D4DD, 0x000000, 0xA5ABB8 },
        { "office2007aqua.dll", 0xC4DDE8, 0x00156E, 0x6FB0C8 },
    } };
    return all;
}

} // namespace

std::optional<RibbonSkin> skinOfFile(std::string_view skinFile)
{
    // Both separators count, so "a\B.DLL" and "a/B.DLL" give "b.dll".
    const size_t slash = skinFile.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? skinFile : skinFile.substr(slash + 1));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The comparison is exact, so a name added to the table must be lower case.
    for (const RibbonSkin& skin : skins())
        if (skin.name == name)
            return skin;
    return std::nullopt;
}

const RibbonSkin& defaultSkin()
{
    // Tied to the table's order: index 2 is the silver entry.
    return skins()[2];
}

} // namespace platform::ribbon
