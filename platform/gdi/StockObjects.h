#pragma once

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/BrushObject.h"
#include "platform/gdi/DcObject.h"
#include "platform/gdi/HandleTable.h"
#include "platform/gdi/PenObject.h"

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
