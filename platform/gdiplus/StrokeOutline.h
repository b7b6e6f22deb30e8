#pragma once

#include "platform/gdiplus/GpPath.h"
#include "platform/gdiplus/GpPen.h"

#include <QPainterPath>

#include <vector>

namespace platform::gdiplus {

// GDI+'s miter limit, in pen widths.
constexpr double kMiterLimit = 10;

// Dash and gap lengths in pen widths; none for a solid line.
std::vector<double> dashPattern(DashStyle style);

// Whether a Qt pen of flat caps and miter joins draws what strokeOutline
// gives: flat line and dash caps and no custom cap.
bool qtStrokesAlike(const GpPen& pen);

// The figures as Qt draws them; open figures stay open.
QPainterPath figuresOf(const GpPath& path);

// The area the pen covers along the path's figures, in the same coordinates,
// to be filled once: GDI+'s dash patterns, miter joins, the line caps at the
// ends of open figures, the dash cap at the inner ends of dashes, and the
// custom arrow cap with its tip on the end point (the line stops inside it).
QPainterPath strokeOutline(const GpPen& pen, const GpPath& path);

} // namespace platform::gdiplus
