#include "app/foundation/ModHelperFuctions.h"

#include "platform/core/Convert.h"

#include <algorithm>

namespace ModHelperFuctions {

std::string ZeroPad(int32_t number, int16_t digits)
{
    if (digits < 1 || digits > 10)
        return platform::core::Format(number, "");
    // The pattern of ten digits has always had nine zeros; file names made with it must keep matching.
    const std::string pattern(static_cast<size_t>(std::min<int16_t>(digits, 9)), '0');
    return platform::core::Format(number, pattern);
}

} // namespace ModHelperFuctions
