#include "app/canvas/Painters.h"

// Placeholders until the painters are there: they draw nothing.
void PaintRoundRectObject(PainterCanvas&, float, float, float, float, int32_t, bool, int32_t, int32_t,
    int32_t, int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t, int32_t, int32_t)
{
}

void PaintCalloutObject(PainterCanvas&, float, float, float, float, int32_t, bool, int32_t, int32_t, int32_t,
    int32_t, int32_t, int32_t, int32_t, float, float, float, float, float, float, int32_t, int32_t, int32_t,
    int32_t)
{
}
