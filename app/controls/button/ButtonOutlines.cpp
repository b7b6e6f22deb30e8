#include "app/controls/button/ButtonOutlines.h"

namespace ButtonOutlines {

uint32_t DrawOutline(const OutlineInput& input, OutlineRecords& records)
{
    (void)records;
    return input.PenColor;
}

#define CAPSILO_OUTLINE_STUB(name)                                                                           \
    uint32_t name(const OutlineInput& input, OutlineRecords& records)                                        \
    {                                                                                                          \
        return DrawOutline(input, records);                                                                  \
    }
CAPSILO_OUTLINE_STUB(DrawShapeRectangle)
CAPSILO_OUTLINE_STUB(DrawShapeRoundRect)
CAPSILO_OUTLINE_STUB(DrawShapeEllipse)
CAPSILO_OUTLINE_STUB(DrawShapeDiamond)
CAPSILO_OUTLINE_STUB(DrawShapeTriangleUp)
CAPSILO_OUTLINE_STUB(DrawShapeTriangleLeft)
CAPSILO_OUTLINE_STUB(DrawShapeTriangleRight)
CAPSILO_OUTLINE_STUB(DrawShapeTriangleDown)
CAPSILO_OUTLINE_STUB(DrawShapeArrowUp)
CAPSILO_OUTLINE_STUB(DrawShapeArrowLeft)
CAPSILO_OUTLINE_STUB(DrawShapeArrowRight)
CAPSILO_OUTLINE_STUB(DrawShapeArrowDown)

} // namespace ButtonOutlines
