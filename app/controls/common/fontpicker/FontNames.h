#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The font list of the font picker: the installed names, their order and
// the searches in them. Indexes are those of the list (0 .. size - 1).
namespace FontNames {

// The screen's fonts in the order the platform reports them.
std::vector<std::string> BuildFontList();
// Ascending by the character codes of the lower-cased names; names equal
// apart from case end up next to each other. Moves names, never copies them.
void SortFontList(std::vector<std::string>& fonts);

// The first index from start whose lower-cased name matches the lower-cased
// pattern with Like; -1 when none does, when start lies past the end, or when
// the pattern is not a valid one.
int16_t FontExist(const std::vector<std::string>& fonts, std::string_view pattern, int32_t start);
// The first index from start whose name equals name ignoring case; -1 when
// none does.
int16_t FindFont(const std::vector<std::string>& fonts, std::string_view name, int32_t start);

std::string lowerCase(std::string_view text);
bool sameIgnoringCase(std::string_view a, std::string_view b);

} // namespace FontNames
