#pragma once

#include <string_view>

namespace platform::core {

// The Like operator with binary comparison: "*" any run of characters, "?"
// one character, "#" one digit, "[abc]", "[a-z]" and "[!a-z]" one character
// of (or not of) the class; "[[]", "[*]" match those characters themselves.
// Characters are compared by code point, case and all. A class without its
// "]" raises 93 (invalid pattern string).
bool Like(std::string_view text, std::string_view pattern);

} // namespace platform::core
