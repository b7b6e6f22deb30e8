/*
 * Reports where a device context can draw, letting the context cut its own size to the clip.
 */
#include "platform/gdi/ClipBox.h"

#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdi/internal/RegionObject.h"

namespace platform::gdi {

int GetClipBox(HDC hdc, RECT* box)
{
    auto dc = lookup<DcObject>(hdc);
    if (!dc || !box)
        return ERROR;
    const SIZE size = dc->size();
    *box = dc->visibleBounds(size.cx, size.cy);
    if (box->left >= box->right || box->top >= box->bottom)
        return NULLREGION;
    // A clip of several rectangles stays COMPLEXREGION even if only one lies inside the bitmap.
    return dc->clip && !dc->clip->isSingleRect() ? COMPLEXREGION : SIMPLEREGION;
}

} // namespace platform::gdi
