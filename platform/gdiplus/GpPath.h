#pragma once

#include "platform/gdiplus/VectorTypes.h"

#include <vector>

namespace platform::gdiplus {

// Figures of lines and cubic beziers. A piece added to an open figure goes on
// from its last point, joined by a straight line where it starts elsewhere;
// a closed figure ends the figure. Filling treats every figure as closed.
class GpPath {
public:
    enum class Piece { Line, Bezier };
    struct Segment {
        Piece piece;
        PointF to;
        PointF control1 {}, control2 {}; // beziers only
    };
    struct Figure {
        PointF start;
        std::vector<Segment> segments;
        bool closed = false;
    };

    explicit GpPath(FillMode fillMode = FillModeAlternate)
        : fillMode(fillMode)
    {
    }

    FillMode fillMode;
    std::vector<Figure> figures;

    void addLine(PointF from, PointF to);
    void addBezier(PointF from, PointF control1, PointF control2, PointF to);
    // Closed figures of their own: the four sides clockwise from the top-left
    // corner; the ellipse as four quarter beziers clockwise from its right end.
    void addRectangle(const RectF& rect);
    void addEllipse(const RectF& rect);

private:
    Figure& continueAt(PointF from);
};

} // namespace platform::gdiplus
