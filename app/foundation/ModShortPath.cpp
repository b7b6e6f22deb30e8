#include "app/foundation/ModShortPath.h"

#include "platform/core/Cp1252.h"

#include <string_view>
#include <vector>

namespace ModShortPath {

namespace {

// The characters of a UTF-8 text, each as the bytes it takes.
std::vector<std::string_view> characters(std::string_view text)
{
    const auto at = platform::core::characterOffsets(text);
    std::vector<std::string_view> chars;
    chars.reserve(at.size() - 1);
    for (size_t i = 0; i + 1 < at.size(); ++i)
        chars.push_back(text.substr(at[i], at[i + 1] - at[i]));
    return chars;
}

} // namespace

std::string ShortenPath(const std::string& path, int16_t maxLength, bool isFile, int16_t levels)
{
    std::string full = path;
    std::vector<std::string_view> chars = characters(full);
    const long length = static_cast<long>(chars.size());
    if (path.empty() || length <= maxLength)
        return path;
    if (maxLength < 10) {
        const long tail = (maxLength < 3 ? 3 : maxLength) - 3;
        std::string result = "...";
        for (long i = length - tail; i < length; ++i)
            result += chars[static_cast<size_t>(i)];
        return result;
    }

    // A folder path gets a closing "/" so that its last folder counts as a
    // level; the slot it takes lies beyond the result.
    long slotCount = maxLength;
    if (!isFile && !path.ends_with('/')) {
        full += '/';
        chars = characters(full);
        slotCount = maxLength + 1;
    }
    const long fullLength = static_cast<long>(chars.size());
    std::vector<std::string_view> slots(static_cast<size_t>(slotCount) + 1); // slot 0 unused
    const auto pathChar = [&](long position) { return chars[static_cast<size_t>(position - 1)]; };

    // The tail, aligned to the path's end: up to the "/" that begins the
    // (levels + 1)-th element from the end, never below slot 7.
    long separators = 0;
    long p = slotCount;
    for (; p > 6 && separators != levels + 1; --p) {
        slots[static_cast<size_t>(p)] = pathChar(fullLength - slotCount + p);
        if (slots[static_cast<size_t>(p)] == "/")
            ++separators;
    }
    const long lowest = p + 1;
    for (long s = lowest - 3; s < lowest; ++s)
        slots[static_cast<size_t>(s)] = ".";
    for (long s = 1; s <= lowest - 4; ++s)
        slots[static_cast<size_t>(s)] = pathChar(s);

    std::string result;
    for (long s = 1; s <= maxLength; ++s)
        result += slots[static_cast<size_t>(s)];
    return result;
}

} // namespace ModShortPath
