#pragma once

#include <cstdint>

// The canvas's check of a GDI+ status: success (0) whatever the status, so
// that a failing GDI+ call never stops its caller.
int32_t GdipStatusCheck(int32_t status);
