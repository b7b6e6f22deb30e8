#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform::core {

// An INI file read the way the profile-string functions read one: Windows-1252
// text in lines of "[section]" and "key=value"; lines starting with ";" are
// comments. Section and key names compare without regard to case; the first
// section of a name and the first key of a name within it count. Names and
// values are UTF-8 at this interface.
class IniFile {
public:
    // The file is read once, here; a missing or unreadable file reads as empty.
    explicit IniFile(const std::string& path);

    // The value of `key` in `section`, trimmed of blanks and stripped of one
    // pair of enclosing quotes, at most kMaxValueLength characters; "" when the
    // file, the section or the key is missing.
    std::string value(std::string_view section, std::string_view key) const;

    static constexpr size_t kMaxValueLength = 1023;

private:
    // Folded Windows-1252 names to Windows-1252 values.
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

} // namespace platform::core
