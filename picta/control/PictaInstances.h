#pragma once

#include <cstdint>

namespace picta {

class cPicta;

// The identities of the live display controls: non-zero 32-bit numbers, one
// per instance, by which the coordinator and the timers reach an instance
// (an address does not fit in 32 bits). An identity is not given again while
// its instance lives.
namespace PictaInstances {

int32_t enlist(cPicta& instance);
void remove(int32_t identity);
// Null once the instance has ended.
cPicta* find(int32_t identity);

} // namespace PictaInstances

} // namespace picta
