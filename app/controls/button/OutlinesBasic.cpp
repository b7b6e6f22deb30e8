/*
 * Supplies the outline data for the four shapes that are not triangles or arrows. Each function
 * fills one static table on its first call and hands out the same reference from then on, so
 * callers share it and must not expect a copy. The rows mix straight paths, arcs and rounded
 * frames, and their fixed offsets are pixels that do not grow with the button. Lit rows follow the
 * upper left and shadow rows the lower right, one or more pixels further in.
 */
#include "app/controls/button/OutlineTable.h"

// The frame, the rectangle, the rounded rectangle, the ellipse and the
// diamond.
namespace ButtonOutlines {

const ShapeTable& rectangleShape()
{
    // The region kind is Removed and needs no values, as the shape fills the window. The top and
    // left edge is written out four times, as dark, light and both style 2 and 3 rows, so a change
    // to that edge has to be made in each. At 30 by 20 the base goes round (0,0), (0,19), (29,19),
    // (29,0), and the shadow runs one pixel inside it at x 28 and y 18.
    static const ShapeTable shape {
        .region = { RegionKind::Removed, {} },
        .base = { path({ { 0, 0 }, { 0, H - 1 }, { W - 1, H - 1 }, { W - 1, 0 }, { 0, 0 } }) },
        .dark = { path({ { W - 1, 0 }, { 0, 0 }, { 0, H - 1 } }) },
        .sunken = { path({ { W - 1, 1 }, { 1, 1 }, { 1, H - 1 } }) },
        .shadow = { path({ { W - 2, 0 }, { W - 2, H - 2 }, { 0, H - 2 } }) },
        .light = { path({ { W - 1, 0 }, { 0, 0 }, { 0, H - 1 } }) },
        .style23Dark = { path({ { W - 1, 0 }, { 0, 0 }, { 0, H - 1 } }) },
        .style23Light = { path({ { W - 1, 0 }, { 0, 0 }, { 0, H - 1 } }) },
        .etchShadow = { path({ { W - 2, 1 }, { W - 2, H - 2 }, { 2, H - 2 } }) },
        .etchLight = { path({ { W - 1, 1 }, { 1, 1 }, { 1, H - 1 }, { W - 1, H - 1 }, { W - 1, 1 } }) },
        .pressed = { path({ { 2, H - 3 }, { W - 3, H - 3 }, { W - 3, 2 } }) },
        .segment1 = { path({ { W - 2, H - 2 }, { 0, H - 2 } }) },
        .segment2 = { path({ { 1, 1 }, { 1, H - 3 }, { W - 2, H - 3 }, { W - 2, 1 } }) },
        .segment3 = { path({ { 2, 2 }, { 2, H - 3 } }), path({ { W - 3, H - 4 }, { W - 3, 2 } }) },
        .segment4 = { path({ { 1, 1 }, { W - 1, 1 } }) },
        .segment5 = { path({ { 2, 2 }, { W - 2, 2 } }) },
        .inner = { path({ { 1, 1 }, { 1, H - 2 }, { W - 2, H - 2 }, { W - 2, 1 }, { 1, 1 } }) },
        .focus = { path({ { 4, 4 }, { 4, H - 5 }, { W - 5, H - 5 }, { W - 5, 4 }, { 4, 4 } }) },
    };
    return shape;
}

const ShapeTable& roundRectShape()
{
    // Top line, upper left corner, left line, lower left corner. The arcs give their bounds with
    // the corners swapped, from (17,17) to (0,0), and the last one starts at x -16, outside its
    // bounds, so start and end act as directions from the centre and not as points on the curve.
    // The dark and light rows draw the lower left corner with two arcs instead of one, so they
    // cannot share this row.
    static const Row style23 = { path({ { 10, 0 }, { W - 8, 0 } }), arc(17, 17, 0, 0, { 10, 0 }, { 0, 10 }),
        path({ { 0, 10 }, { 0, H - 10 } }), arc(17, H - 17, 0, H - 1, { -16, H - 16 }, { 9, H - 1 }) };
    // Corner sizes are constants, so only the positions of the right and bottom corners follow W
    // and H. In segment2 the first two arcs have the same bounds and start and differ only in the
    // end point, H - 1 under the hover rule and H under the focus rule; the row's other figures
    // are drawn in both cases.
    static const ShapeTable shape {
        .region = { RegionKind::RoundRect, { 0, 0, W, H, 15, 15 } },
        .base = { roundFrame(0, 0, W - 1, H - 1, 16, 16) },
        .dark = { path({ { 10, 0 }, { W - 8, 0 } }), arc(17, 17, 0, 0, { 10, 0 }, { 0, 10 }),
            path({ { 0, 10 }, { 0, H - 10 } }), arc(17, H - 17, 0, H - 1, { -16, H - 16 }, { 9, H }),
            arc(16, H - 16, 0, H - 2, { -16, H - 16 }, { 8, H }) },
        .sunken = { path({ { 10, 1 }, { W - 8, 1 } }), arc(17, 17, 1, 1, { 10, 1 }, { 1, 10 }),
            path({ { 1, 10 }, { 1, H - 10 } }), arc(17, H - 16, 1, H - 2, { -16, H - 16 }, { 9, H - 1 }) },
        .shadow = { roundFrame(0, 0, W - 2, H - 2, 15, 15) },
        .light = { path({ { 10, 0 }, { W - 8, 0 } }), arc(17, 17, 0, 0, { 10, 0 }, { 0, 10 }),
            path({ { 0, 10 }, { 0, H - 10 } }), arc(17, H - 17, 0, H - 2, { -16, H - 16 }, { 9, H - 1 }),
            arc(17, H - 17, 0, H - 1, { -16, H - 16 }, { 9, H - 1 }) },
        .style23Dark = style23,
        .style23Light = style23,
        .etchShadow = { roundFrame(0, 0, W - 2, H - 2, 16, 16) },
        .etchLight = { roundFrame(1, 1, W - 1, H - 1, 16, 16) },
        .pressed = { arc(W - 17, H - 17, W - 3, H - 3, { W - 10, H - 3 }, { W - 2, H - 10 }),
            path({ { W - 9, H - 4 }, { 8, H - 4 } }), path({ { W - 4, 4 }, { W - 4, H - 9 } }) },
        .segment1
        = { arc(16, H - 17, 1, H - 2, { -17, H }, { 8, H - 1 }), path({ { W - 8, H - 3 }, { 8, H - 3 } }),
            arc(W - 17, H - 17, W - 2, H - 2, { W - 10, H - 2 }, { W - 1, H - 10 }) },
        .segment2 = { arc(17, H - 18, 1, H - 3, { -18, H }, { 10, H - 1 }, When::Hover),
            arc(17, H - 18, 1, H - 3, { -18, H }, { 10, H }, When::Focused), path({ { 1, 6 }, { 1, H - 8 } }),
            path({ { W - 8, H - 4 }, { 8, H - 4 } }),
            arc(W - 17, H - 17, W - 3, H - 3, { W - 10, H - 2 }, { W - 1, H - 10 }),
            path({ { W - 3, 6 }, { W - 3, H - 8 } }) },
        .segment3 = { path({ { 2, 7 }, { 2, H - 7 } }), path({ { W - 4, 7 }, { W - 4, H - 7 } }),
            arc(17, 17, 1, 1, { 8, 0 }, { 0, 8 }), arc(W - 17, 17, W - 2, 1, { W - 1, 8 }, { W - 12, 1 }),
            arc(W - 17, 17, W - 3, 2, { W - 1, 8 }, { W - 12, 1 }), arc(17, 17, 2, 2, { 8, 0 }, { 0, 8 }) },
        .segment4 = { path({ { 10, 1 }, { W - 7, 1 } }) },
        .segment5 = { path({ { 10, 2 }, { W - 8, 2 } }) },
        .inner = { roundFrame(1, 1, W - 2, H - 2, 14, 14) },
        .focus = { roundFrame(4, 4, W - 5, H - 5, 15, 15) },
    };
    return shape;
}

const ShapeTable& ellipseShape()
{
    // Start and end are the upper right and lower left corners of the bounds, which lie off the
    // curve and only mark where to cut it, leaving the upper left half. At 40 by 30 the bounds are
    // 1 to 38 by 1 to 28, cut towards (38,1) and (1,28).
    static const Row upperLeft = { arc(W - 2, H - 2, 1, 1, { W - 2, 1 }, { 1, H - 2 }) };
    // There is no ellipse among the figure kinds, so the full outlines are rounded frames whose
    // corners are at least as large as the frame: at 40 by 30 the base spans 37 by 27 with corners
    // of 38 by 28, leaving no straight side. The etched shadow and the first etched light arc
    // share their bounds but swap start and end, which selects opposite halves; do not reorder
    // those points.
    static const ShapeTable shape {
        .region = { RegionKind::Ellipse, { 0, 0, W, H } },
        .base = { roundFrame(1, 1, W - 2, H - 2, W - 2, H - 2) },
        .dark = upperLeft,
        .sunken = { arc(W - 3, H - 3, 2, 2, { W - 3, 2 }, { 2, H - 3 }) },
        .shadow = { arc(1, 1, W - 3, H - 3, { W / 3, H / 2 }, { W - 3, 1 }) },
        .light = upperLeft,
        .style23Dark = upperLeft,
        .style23Light = upperLeft,
        .etchShadow = { arc(W - 3, H - 3, 2, 2, { W / 2, H - 3 }, { W / 2, 3 }) },
        .etchLight = { arc(W - 3, H - 3, 2, 2, { W / 2, 2 }, { W / 2, H - 2 }),
            arc(W - 2, H - 2, 1, 1, { W / 2, H - 2 }, { W / 2, 2 }) },
        .pressed = { arc(W - 4, H - 4, 3, 3, { W / 2, H - 2 }, { W / 2, 3 }) },
        .segment1 = { arc(2, 2, W - 3, H - 3, { 2, H - 3 }, { W - 3, H - 3 }) },
        .segment2 = { arc(2, 2, W - 3, H - 4, { 3, 3 }, { W - 2, 4 }) },
        .segment3 = { arc(3, 3, W - 4, H - 3, { 2, 3 }, { W - 2, 3 }) },
        .segment4 = { arc(W - 3, H - 2, 2, 2, { W - 3, 3 }, { 3, 3 }) },
        .segment5 = { arc(W - 3, H - 3, 3, 3, { W - 3, 4 }, { 4, 4 }) },
        .inner = { roundFrame(2, 2, W - 3, H - 3, W - 3, H - 3) },
        .focus = { roundFrame(4, 4, W - 5, H - 5, W - 5, H - 5) },
    };
    return shape;
}

const ShapeTable& diamondShape()
{
    // Covers both left sides, from the top tip through the left corner to the bottom tip: (20,0),
    // (0,15), (20,29) at 40 by 30.
    static const Row upperLeft = { path({ { W / 2, 0 }, { 0, H / 2 }, { W / 2, H - 1 } }) };
    // The base closes its path and adds a short stroke from (W / 2, 1) to the top tip, drawn only
    // on a filled background. The flag at the end turns on the tip pixel and the dotted focus mark
    // of border style 6, which the other shapes here leave off. The focus row is a polygon, so its
    // points are also kept as outline points; at 40 by 30 they are (34,15), (20,5), (5,15) and
    // (20,24).
    static const ShapeTable shape {
        .region = polygonRegion({ { W, H / 2 }, { W / 2, 0 }, { 0, H / 2 }, { W / 2, H } }),
        .base = { path({ { 0, H / 2 }, { W / 2, H - 1 }, { W - 1, H / 2 }, { W / 2, 0 }, { 0, H / 2 } }),
            path({ { W / 2, 1 }, { W / 2, 0 } }, When::Filled) },
        .dark = upperLeft,
        .sunken = { path({ { W / 2, 1 }, { 1, H / 2 }, { W / 2, H - 2 } }) },
        .shadow = { path({ { W / 2, H - 2 }, { W - 2, H / 2 }, { W / 2, 1 } }) },
        .light = upperLeft,
        .style23Dark = upperLeft,
        .style23Light = upperLeft,
        .etchShadow = { path({ { W / 2, 1 }, { W - 2, H / 2 }, { W / 2, H - 2 } }) },
        .etchLight = { path({ { W / 2, 1 }, { 1, H / 2 }, { W / 2, H - 2 } }),
            path({ { W / 2, 0 }, { W - 1, H / 2 }, { W / 2, H - 1 } }) },
        .pressed = { path({ { W / 2, H - 4 }, { W - 4, H / 2 }, { W / 2, 3 } }) },
        .segment1 = { path({ { W / 2, H - 2 }, { W - 2, H / 2 } }) },
        .segment2 = { path({ { W / 2, H - 3 }, { W - 3, H / 2 } }), path({ { 1, H / 2 }, { W / 2, H - 2 } }),
            path({ { W - 2, H / 2 }, { W / 2, 1 } }) },
        .segment3 = { path({ { 2, H / 2 }, { W / 2, H - 3 } }), path({ { W - 3, H / 2 }, { W / 2, 2 } }) },
        .segment4 = { path({ { W / 2, 1 }, { 1, H / 2 } }) },
        .segment5 = { path({ { W / 2, 2 }, { 2, H / 2 } }) },
        .inner = { path({ { 1, H / 2 }, { W / 2, H - 2 }, { W - 2, H / 2 }, { W / 2, 1 }, { 1, H / 2 } }) },
        .focus = { polygon({ { W - 6, H / 2 }, { W / 2, 5 }, { 5, H / 2 }, { W / 2, H - 6 } }) },
        .diamond = true,
    };
    return shape;
}

} // namespace ButtonOutlines
