#pragma once

#include "platform/gdi/ShapeRaster.h"
#include "platform/gdi/internal/BitmapObject.h"

#include <cstdint>

namespace platform::gdi {

// Stores value into the pixels of steps of a 32-bit bitmap, all of which
// must lie inside it: the pixels stepLine visits, written straight into
// memory. Gives the bounds of what it wrote, empty when nothing.
// count copies of value from at on, which need not be aligned.
void storeRun(std::uint8_t* at, long long count, std::uint32_t value);

RECT storeLine(BitmapObject& target, const LineSteps& steps, std::uint32_t value);

} // namespace platform::gdi
