#include "app/canvas/Painters.h"

// Placeholders until the painters are there: they draw nothing.
void PaintLineObject(PainterCanvas&, float, float, float, float, int32_t, int32_t, bool, int32_t, bool,
    int32_t, int32_t, int32_t, int32_t)
{
}

void PaintArrowObject(PainterCanvas&, float, float, float, float, float, float, int32_t, bool, int32_t,
    int32_t, bool, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
}

void PaintBezierArrowObject(PainterCanvas&, float, float, float, float, float, float, float, float, float,
    float, int32_t, bool, int32_t, int32_t, int32_t, int32_t, int32_t, bool)
{
}

void PaintEllipseObject(PainterCanvas&, float, float, float, float, float, int32_t, int32_t, int32_t, int32_t,
    int32_t, int32_t, bool, int32_t, bool, int32_t, int32_t, int32_t, int32_t)
{
}

void DrawGripEllipse(PainterCanvas&, float, float, float, float, float, int32_t, int32_t, int32_t, int32_t,
    int32_t, int32_t, bool)
{
}
