#include "app/canvas/Painters.h"

// Placeholders until the painters are there: they draw nothing.
void PaintImageObject(PainterCanvas&, const platform::ole::Picture&, float, float, float, float, float,
    const std::string&, int32_t, bool, int16_t, int32_t, int32_t, bool)
{
}
