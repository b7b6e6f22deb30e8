#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <optional>
#include <span>

namespace platform::gdi {

// A DIB section of a packed device-independent bitmap (header, colour table,
// pixels) as bitmap files, bitmap resources and the clipboard carry it: a
// BITMAPINFOHEADER or a longer later header, 1, 4, 8, 16, 24 or 32 bits per
// pixel, BI_RGB, or BI_BITFIELDS with the masks that BI_RGB stands for. The
// section keeps the depth and the colour table and stores its rows bottom-up
// whatever the order of the data. The pixels start at bitsOffset when it is
// given (a file's pixel offset), else right behind the header, masks and
// colour table. 0 for any other data and for data that ends early.
HBITMAP CreateDIBSectionFromPacked(std::span<const uint8_t> dib, std::optional<std::size_t> bitsOffset = {});

// A bitmap file ("BM", the 14-byte file header, then a packed DIB) read in
// the same way, the file header's pixel offset honoured.
HBITMAP CreateDIBSectionFromFile(std::span<const uint8_t> file);

} // namespace platform::gdi
