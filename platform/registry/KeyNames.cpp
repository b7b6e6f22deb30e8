/*
 * Makes the two forms of a registry name, one to store and one to compare, and cuts key paths into
 * such names. Pure ASCII names are folded in place; a name with a byte of 0x80 or more goes to
 * Windows-1252 and back, which makes letters such as é fold as well.
 */
#include "platform/registry/KeyNames.h"

#include "platform/core/Cp1252.h"

namespace platform::registry {

namespace {

unsigned char foldAnsi(unsigned char c)
{
    // In these ranges the two cases lie 0x20 apart: é is 0xE9 and becomes 0xC9. 0xF7 is the
    // division sign and has no case.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    default:
        return c;
    }
}

} // namespace

// ASCII is its own Windows-1252 and UTF-8, and only its letters a-z fold.
KeyName keyName(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return keyNameThroughAnsi(text);
    KeyName result { std::string(text), std::string(text) };
    for (char& c : result.folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    return result;
}

KeyName keyNameThroughAnsi(std::string_view text)
{
    std::string ansi = core::toAnsi(text.substr(0, text.find('\0')));
    KeyName result;
    result.name = core::fromAnsi(ansi);
    for (char& c : ansi)
        c = static_cast<char>(foldAnsi(static_cast<unsigned char>(c)));
    result.folded = core::fromAnsi(ansi);
    return result;
}

uint32_t nameLength(std::string_view name)
{
    uint32_t count = 0;
    // Counts every byte but UTF-8 continuation bytes: é is 0xC3 0xA9 and counts once.
    for (char c : name)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool splitKeyPath(std::string_view path, std::vector<KeyName>& names)
{
    names.clear();
    path = path.substr(0, path.find('\0'));
    if (!path.empty() && path.back() == '\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('\\', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // Only one trailing backslash was removed, so a path ending in two still has an empty last
        // part and fails here.
        if (part.empty())
            return false;
        names.push_back(keyName(part));
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

} // namespace platform::registry
