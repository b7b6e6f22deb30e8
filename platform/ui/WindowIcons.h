#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <string_view>

namespace platform::ui {

// The icon sizes of the system, 32 and 16 pixels; 0 for another index.
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetIconMetric(int index);

constexpr uint32_t IMAGE_ICON = 1;
constexpr uint32_t LR_SHARED = 0x8000;
// An icon group of the program, the file res/<name>.ico of the program folder,
// at cx x cy pixels (its image nearest that size, scaled). With LR_SHARED one
// name and size always give the same icon, which nobody destroys; without it
// the caller destroys the icon. 0 for another type or a name that the
// program's resources do not hold.
gdi::HICON LoadImage(std::string_view name, uint32_t type, int cx, int cy, uint32_t flags);

constexpr int ICON_SMALL = 0;
constexpr int ICON_BIG = 1;
// The program's own icon as the task switcher and every window without an
// icon of its own show it; 0 removes it. Returns the previous one.
gdi::HICON SetApplicationIcon(int kind, gdi::HICON icon);

} // namespace platform::ui
