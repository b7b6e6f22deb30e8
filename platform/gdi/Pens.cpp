/*
 * Creates pens as objects in the shared handle table and copies their descriptions back out, with
 * both creators passing through the checks in CreatePenIndirect.
 */
#include "platform/gdi/Pens.h"

#include "platform/gdi/internal/HandleTable.h"

namespace platform::gdi {

HPEN CreatePen(int style, int width, COLORREF color)
{
    return CreatePenIndirect({ static_cast<UINT>(style), { width, 0 }, color });
}

HPEN CreatePenIndirect(const LOGPEN& pen)
{
    // A negative style given to CreatePen arrives here as a huge unsigned value, so this
    // comparison rejects it too.
    if (pen.lopnStyle > PS_INSIDEFRAME || pen.lopnWidth.x < 0)
        return 0;
    LOGPEN stored = pen;
    stored.lopnColor &= 0xFFFFFF;
    return HandleTable::instance().add(std::make_shared<PenObject>(stored));
}

int GetObject(HGDIOBJ pen, LOGPEN& out)
{
    return copyLogical<PenObject>(pen, out);
}

} // namespace platform::gdi
