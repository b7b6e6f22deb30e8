/*
 * Loads an INI file once into sections of keys and values, then answers look-ups from memory. The
 * constructor keeps the file's Windows-1252 bytes and folds section names and keys to lower case.
 * value() brings the caller's UTF-8 names into the same form, so case does not matter, and returns
 * the value as UTF-8.
 */
#include "platform/core/IniFile.h"

#include "platform/core/Cp1252.h"
#include "platform/core/FileBytes.h"

#include <limits>

namespace platform::core {

namespace {

// Case folding of Windows-1252 letters: ASCII, the Latin-1 block and the
// letter pairs among 0x80..0x9F.
char foldAnsi(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 0x20);
    // 0xD7 is the multiplication sign, not a letter, and must stay as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char>(c + 0x20);
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<char>(c + 0x10);
    // The lower case of this letter lies outside the block, at 0xFF.
    case 0x9F:
        return static_cast<char>(0xFF);
    default:
        return static_cast<char>(c);
    }
}

std::string folded(std::string_view ansi)
{
    std::string out(ansi);
    for (char& c : out)
        c = foldAnsi(static_cast<unsigned char>(c));
    return out;
}

std::string_view trimmed(std::string_view s)
{
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

} // namespace

IniFile::IniFile(const std::string& path)
{
    // A file that cannot be read counts as empty, so each look-up then gives "".
    const std::string bytes = readFileStart(path, std::numeric_limits<size_t>::max()).value_or(std::string());
    std::map<std::string, std::string>* current = nullptr;
    std::map<std::string, std::string> repeated; // keys of a section seen before, never looked up
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line = std::string_view(bytes).substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name starts at 1, so close - 1 is its length. Without a ']' it runs to the
            // line's end: "[Main" is section "main".
            const std::string name
                = folded(trimmed(line.substr(1, close == std::string_view::npos ? line.npos : close - 1)));
            const auto [it, isNew] = sections_.try_emplace(name);
            repeated.clear();
            current = isNew ? &it->second : &repeated;
            continue;
        }
        const size_t equals = line.find('=');
        // Lines before the first section header, or without '=', are dropped.
        if (!current || equals == std::string_view::npos)
            continue;
        // The first '=' splits the line, so "a=b=c" gives "a" the value "b=c". try_emplace keeps
        // the first of equal keys.
        current->try_emplace(
            folded(trimmed(line.substr(0, equals))), std::string(trimmed(line.substr(equals + 1))));
    }
}

std::string IniFile::value(std::string_view section, std::string_view key) const
{
    const auto s = sections_.find(folded(toAnsi(section)));
    if (s == sections_.end())
        return {};
    const auto k = s->second.find(folded(toAnsi(key)));
    if (k == s->second.end())
        return {};
    std::string_view v = k->second;
    // Quotes come off only as a matching pair; the size test keeps a lone quote from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // The limit counts Windows-1252 bytes, so the UTF-8 result can be longer.
    v = trimmed(v.substr(0, kMaxValueLength));
    return fromAnsi(v);
}

} // namespace platform::core
