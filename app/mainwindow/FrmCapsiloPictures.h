#pragma once

#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <span>
#include <string_view>

// The design pictures of the main window's buttons, of its colour swatch and
// of the tooltips' background: which control shows which file of
// <program folder>/res/ in which of its picture properties. FrmCapsilo lets
// them once, with its other design values.
namespace FrmCapsiloPictures {

struct Row {
    std::string_view control;
    // The element of a control array; -1 for a single control.
    int16_t index;
    std::string_view property;
    // Below res/.
    std::string_view file;
    // Pixels, as wide as high.
    int32_t size;
};

std::span<const Row> rows();

// The row's picture, or none when its file cannot be read; the failure stays
// out of Err(), which belongs to the code that loads the window.
platform::ole::Picture Load(const Row& row);

} // namespace FrmCapsiloPictures
