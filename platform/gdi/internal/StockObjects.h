#pragma once

#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/BrushObject.h"
#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdi/internal/PenObject.h"

namespace platform::gdi {

// The stock objects, made on first use and never deleted.
HGDIOBJ stockHandle(int index);
// The 1 x 1 monochrome bitmap that a new memory device context holds.
Selected<BitmapObject> stockBitmap();

template <class T> Selected<T> stockSelected(int index)
{
    const HGDIOBJ handle = stockHandle(index);
    return { handle, lookup<T>(handle) };
}

} // namespace platform::gdi
