#pragma once

#include <cstdint>
#include <string>

namespace ModHelperFuctions {

// The number with leading zeros up to the number of digits (1 to 9; 10 pads
// to nine only); a longer number keeps all its digits, and any other number of
// digits gives the plain decimal text.
std::string ZeroPad(int32_t number, int16_t digits);

} // namespace ModHelperFuctions
