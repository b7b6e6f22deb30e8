#pragma once

#include "platform/gdiplus/GpBrush.h"
#include "platform/gdiplus/GpFont.h"
#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::gdiplus {

class GpGraphics;

// Shapes and text drawn by QPainter on the pixels of the graphics' device
// context, in place when they are 32-bit (taken as premultiplied ARGB), within
// its clipping region, through the world transform and then half a pixel
// right and down: GDI+ puts pixel centres on whole coordinates, Qt between
// them. Antialiased in smoothing modes AntiAlias and HighQuality. The
// rectangle that may have changed goes to the device context.
GpStatus fillPath(GpGraphics& graphics, const GpBrush& brush, const GpPath& path);
// The pen's outline: dashes in its pattern, caps of its kinds at the open
// figures' ends and the dashes' ends, the arrow cap at the end, one area
// filled once, so a translucent pen does not darken where pieces overlap.
GpStatus strokePath(GpGraphics& graphics, const GpPen& pen, const GpPath& path);
// UTF-8 text in the layout rectangle: lines wrap at word boundaries (long
// words anywhere) within its width less a sixth of the em on either side,
// each line aligned as the format says, from its top, clipped to it. A width
// or height of 0 or less neither wraps nor clips in that direction.
GpStatus drawString(GpGraphics& graphics, std::string_view text, const GpFont& font, const RectF& layout,
    const GpStringFormat* format, const GpBrush& brush);

// How many gradient fills on this thread took their shape's coverage from an
// earlier fill of the same shape shifted by whole pixels. A graphics with
// pixelByPixel set draws every coverage afresh.
uint64_t reusedCoverage();

// The installed family that draws a face name, or empty when none does.
std::string installedFamily(std::string_view name);

} // namespace platform::gdiplus
