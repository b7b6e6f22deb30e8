/*
 * Expands percent-delimited variable names in a single pass from left to right; substituted values
 * are not scanned again.
 */
#include "platform/registry/Environment.h"

#include <cstdlib>

namespace platform::registry {

std::string ExpandEnvironmentStrings(std::string_view source)
{
    source = source.substr(0, source.find('\0'));
    std::string out;
    size_t pos = 0;
    while (pos < source.size()) {
        const size_t open = source.find('%', pos);
        const size_t close = open == std::string_view::npos ? open : source.find('%', open + 1);
        if (close == std::string_view::npos) {
            out.append(source.substr(pos));
            break;
        }
        out.append(source.substr(pos, open - pos));
        const std::string name(source.substr(open + 1, close - open - 1));
        // An empty name is never looked up, so "%%" comes out unchanged.
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) {
            out += value;
            pos = close + 1;
        } else {
            // The closing percent is left for the next round: with A set to 1 and NONE undefined,
            // "%NONE%A%" gives "%NONE1".
            out.append(source.substr(open, close - open));
            pos = close;
        }
    }
    return out;
}

} // namespace platform::registry
