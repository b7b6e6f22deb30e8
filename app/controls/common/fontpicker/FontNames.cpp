/*
 * Builds, sorts and searches the list of font names. Comparisons work on lower-cased copies, while
 * the list keeps the names as reported. The searches return positions in the current order, so
 * sorting makes earlier results invalid.
 */
#include "app/controls/common/fontpicker/FontNames.h"

#include "platform/core/Like.h"
#include "platform/core/VbError.h"
#include "platform/forms/ScreenObject.h"

#include <algorithm>

namespace FontNames {

std::vector<std::string> BuildFontList()
{
    platform::forms::ScreenObject& screen = platform::forms::Screen();
    std::vector<std::string> fonts;
    const int16_t count = screen.FontCount();
    fonts.reserve(static_cast<size_t>(std::max<int16_t>(count, 0)));
    for (int16_t i = 0; i < count; ++i)
        fonts.push_back(screen.Fonts(i));
    return fonts;
}

std::string lowerCase(std::string_view text)
{
    // Only A to Z change; accented letters keep their codes, whatever the locale.
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && lowerCase(a) == lowerCase(b);
}

void SortFontList(std::vector<std::string>& fonts)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(fonts.size());
    for (std::string& name : fonts) {
        // The key is made before the name is moved away, and once per name instead of at each
        // comparison.
        std::string key = lowerCase(name);
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < fonts.size(); ++i)
        fonts[i] = std::move(keyed[i].second);
}

int16_t FontExist(const std::vector<std::string>& fonts, std::string_view pattern, int32_t start)
{
    // A negative start finds nothing here, whereas FindFont treats it as 0.
    if (start < 0)
        return -1;
    const std::string lowered = lowerCase(pattern);
    // Like throws on a malformed pattern; the caller gets -1, as for no match.
    try {
        for (size_t i = static_cast<size_t>(start); i < fonts.size(); ++i)
            if (platform::core::Like(lowerCase(fonts[i]), lowered))
                return static_cast<int16_t>(i);
    } catch (const platform::core::VbError&) {
    }
    return -1;
}

int16_t FindFont(const std::vector<std::string>& fonts, std::string_view name, int32_t start)
{
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < fonts.size(); ++i)
        if (sameIgnoringCase(fonts[i], name))
            return static_cast<int16_t>(i);
    return -1;
}

} // namespace FontNames
