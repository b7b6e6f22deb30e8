#pragma once

#include <cstdint>

// RGB(255, 0, 255): the colour of transparent and cut-off pixels of a capture.
inline constexpr int32_t KeyColor = 0xFF00FF;
