#pragma once

#include <string>
#include <string_view>

namespace platform::core {

// UTF-8 text as the wide-character (UTF-16) form that the W messages take.
std::u16string toUtf16(std::string_view utf8);

} // namespace platform::core
