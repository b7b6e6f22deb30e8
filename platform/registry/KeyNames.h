#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// A key or value name as the ANSI registry calls see it: the text up to its
// first NUL, every character one of Windows-1252 (others become '?'), in UTF-8.
// Names compare without regard to the case of ASCII and Windows-1252 letters;
// `folded` is the form they are compared in.
struct KeyName {
    std::string name;
    std::string folded;
};

KeyName keyName(std::string_view text);
// The same through Windows-1252 for every name; keyName() takes a shorter
// way for names of ASCII only.
KeyName keyNameThroughAnsi(std::string_view text);

// Characters of a name that keyName() made (one ANSI byte each).
uint32_t nameLength(std::string_view name);

// Splits a key path below a root key at "\". An empty path is the root itself
// and a trailing "\" is ignored; an empty name inside ("\a", "a\\b") makes the
// path invalid (false).
bool splitKeyPath(std::string_view path, std::vector<KeyName>& names);

} // namespace platform::registry
