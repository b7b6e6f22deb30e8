/*
 * Supplies the line tables of the triangular buttons, one function for each direction. A function
 * builds its table in a function-local static on the first call and afterwards hands out a
 * reference to that same object, so callers can hold on to it. Points are written in terms of W
 * and H instead of one fixed size, with y growing downwards. The rows that several fields share
 * are declared before the table, because its initialiser reads them.
 */
#include "app/controls/button/OutlineTable.h"

// The four triangles, named after the way their tips point. The dark line
// of style 1 is also the style 2/3 dark line, its light line the style 2/3
// light line.
namespace ButtonOutlines {

// The tip is in the middle of the top edge. The region runs out to W and H, while the lines stay
// within W - 1 and H - 1: at 20 by 20 the region is (0,20), (10,0), (20,20) and the base line runs
// (10,1), (1,19), (18,19), (10,1).
const ShapeTable& triangleUpShape()
{
    // Covers the left slope only, from just below the tip to the bottom left corner.
    static const Row dark = { path({ { W / 2, 1 }, { 1, H - 1 } }) };
    // Ends where the dark line ends but starts one pixel lower: at 20 by 20 they leave from (10,2)
    // and (10,1) and meet in (1,19).
    static const Row light = { path({ { W / 2, 2 }, { 1, H - 1 } }) };
    // Designated initialisers must keep the order in which ShapeTable declares its members, or the
    // code does not compile. A row can hold more than one path, as etchLight does here.
    static const ShapeTable shape {
        .region = polygonRegion({ { 0, H }, { W / 2, 0 }, { W, H } }),
        .base = { path({ { W / 2, 1 }, { 1, H - 1 }, { W - 2, H - 1 }, { W / 2, 1 } }) },
        .dark = dark,
        .sunken = { path({ { W / 2, 3 }, { 3, H - 3 } }) },
        .shadow = { path({ { 1, H - 2 }, { W - 3, H - 2 }, { W / 2, 3 } }) },
        .light = light,
        .style23Dark = dark,
        .style23Light = light,
        .etchShadow = { path({ { 1, H - 2 }, { W - 3, H - 2 }, { W / 2, 3 } }) },
        .etchLight
        = { path({ { W / 2, 3 }, { 2, H - 1 } }), path({ { 2, H - 1 }, { W - 2, H - 1 }, { W / 2, 1 } }) },
        .pressed = { path({ { 4, H - 3 }, { W - 5, H - 3 }, { W / 2, 5 } }) },
        .segment1 = { path({ { 2, H - 2 }, { W - 1, H - 2 } }) },
        .segment2 = { path({ { 3, H - 3 }, { W - 4, H - 3 }, { W / 2, 3 } }) },
        .segment3 = { path({ { W - 5, H - 4 }, { W / 2, 5 } }) },
        .segment4 = { path({ { W / 2, 3 }, { 3, H - 3 } }) },
        .segment5 = { path({ { W / 2, 4 }, { 3, H - 3 } }) },
        .inner = { path({ { W / 2, 2 }, { 2, H - 2 }, { W - 3, H - 2 }, { W / 2, 2 } }) },
        .focus = { polygon({ { 7, H - 5 }, { W / 2, 9 }, { W - 8, H - 5 } }) },
    };
    return shape;
}

// The tip is in the middle of the left edge and the upright side is on the right.
const ShapeTable& triangleLeftShape()
{
    // This single slope fills four fields, dark and light for both style groups, so moving a point
    // here moves all four lines.
    static const Row dark = { path({ { W - 1, 1 }, { 1, H / 2 } }) };
    // The upright side steps inwards from x = W - 1, the last column within a region that reaches
    // W: base is at W - 1, shadow at W - 2, pressed at W - 3 and focus at W - 5.
    static const ShapeTable shape {
        .region = polygonRegion({ { 0, H / 2 }, { W, 0 }, { W, H } }),
        .base = { path({ { 1, H / 2 }, { W - 1, 1 }, { W - 1, H - 1 }, { 1, H / 2 } }) },
        .dark = dark,
        .sunken = { path({ { W - 3, 3 }, { 3, H / 2 } }) },
        .shadow = { path({ { 2, H / 2 }, { W - 2, H - 3 }, { W - 2, 1 } }) },
        .light = dark,
        .style23Dark = dark,
        .style23Light = dark,
        .etchShadow = { path({ { W - 2, 2 }, { W - 2, H - 3 }, { 3, H / 2 } }) },
        .etchLight = { path({ { 3, H / 2 }, { W - 1, 2 }, { W - 1, H - 1 }, { 1, H / 2 } }) },
        .pressed = { path({ { W - 3, 5 }, { W - 3, H - 5 }, { 5, H / 2 } }) },
        .segment1 = { path({ { W - 2, 2 }, { W - 2, H - 1 } }) },
        .segment2 = { path({ { W - 3, 2 }, { W - 3, H - 3 }, { 3, H / 2 } }) },
        .segment3 = { path({ { W - 3, H - 4 }, { 5, H / 2 } }) },
        .segment4 = { path({ { 3, H / 2 }, { W - 3, 3 } }) },
        .segment5 = { path({ { 4, H / 2 }, { W - 4, 4 } }) },
        .inner = { path({ { 2, H / 2 }, { W - 2, 2 }, { W - 2, H - 2 }, { 2, H / 2 } }) },
        .focus = { polygon({ { 9, H / 2 }, { W - 5, 7 }, { W - 5, H - 8 } }) },
    };
    return shape;
}

// The upright side is on the left, at x = 0, where the region begins as well.
const ShapeTable& triangleRightShape()
{
    // Runs from the tip to the top left and on down the upright side, so one path covers two
    // sides, unlike the single slope of the up and left triangles.
    static const Row dark = { path({ { W - 2, H / 2 }, { 0, 1 }, { 0, H - 1 } }) };
    // Differs from the dark row in the tip alone, one pixel further in: x = 17 instead of 18 at W
    // = 20.
    static const Row light = { path({ { W - 3, H / 2 }, { 0, 1 }, { 0, H - 1 } }) };
    // Distances on the right count from the last column, W - 1. The focus tip at W - 10 is thus
    // nine pixels in, just as the left triangle's tip at x = 9 is from column 0.
    static const ShapeTable shape {
        .region = polygonRegion({ { W, H / 2 }, { 0, 0 }, { 0, H } }),
        .base = { path({ { W - 2, H / 2 }, { 0, 1 }, { 0, H - 1 }, { W - 1, H / 2 } }) },
        .dark = dark,
        .sunken = { path({ { W - 5, H / 2 }, { 1, 2 }, { 1, H - 2 } }) },
        .shadow = { path({ { 1, H - 3 }, { W - 3, H / 2 } }) },
        .light = light,
        .style23Dark = dark,
        .style23Light = light,
        .etchShadow = { path({ { 1, H - 3 }, { W - 3, H / 2 } }) },
        .etchLight = { path({ { W - 5, H / 2 }, { 1, 3 }, { 1, H - 2 }, { W - 1, H / 2 } }) },
        .pressed = { path({ { 2, 4 }, { 2, H - 5 }, { W - 6, H / 2 } }) },
        .segment1 = { path({ { 1, 2 }, { 1, H - 1 } }) },
        .segment2 = { path({ { 2, 2 }, { 2, H - 3 }, { W - 4, H / 2 } }) },
        .segment3 = { path({ { 3, H - 5 }, { W - 5, H / 2 } }) },
        .segment4 = { path({ { W - 4, H / 2 }, { 4, 4 } }) },
        .segment5 = { path({ { W - 5, H / 2 }, { 5, 5 } }) },
        .inner = { path({ { W - 3, H / 2 }, { 1, 2 }, { 1, H - 2 }, { W - 2, H / 2 } }) },
        .focus = { polygon({ { W - 10, H / 2 }, { 4, 7 }, { 4, H - 8 } }) },
    };
    return shape;
}

// The region starts at y = 1 and no line goes above it, so the top pixel row stays outside the
// shape.
const ShapeTable& triangleDownShape()
{
    static const Row dark = { path({ { W / 2, H - 1 }, { 1, 1 }, { W - 1, 1 } }) };
    static const Row light = { path({ { W / 2, H - 2 }, { 1, 1 }, { W - 1, 1 } }) };
    // The second etchLight path is a stroke of its own: the first ends at (W / 2, H - 4) and the
    // second begins at (W / 2, H - 1), so joining them would add a line at the tip.
    static const ShapeTable shape {
        .region = polygonRegion({ { 0, 1 }, { W / 2, H }, { W, 1 } }),
        .base = { path({ { W / 2, H - 1 }, { W - 1, 1 }, { 1, 1 }, { W / 2, H - 1 } }) },
        .dark = dark,
        .sunken = { path({ { W / 2, H - 4 }, { 2, 2 }, { W - 3, 2 } }) },
        .shadow = { path({ { W - 2, 1 }, { W / 2, H - 3 } }) },
        .light = light,
        .style23Dark = dark,
        .style23Light = light,
        .etchShadow = { path({ { W - 3, 2 }, { W / 2, H - 3 } }) },
        .etchLight
        = { path({ { W - 2, 2 }, { 2, 2 }, { W / 2, H - 4 } }), path({ { W / 2, H - 1 }, { W - 1, 1 } }) },
        .pressed = { path({ { 4, 3 }, { W - 5, 3 }, { W / 2, H - 5 } }) },
        .segment1 = { path({ { 2, 2 }, { W - 2, 2 } }) },
        .segment2 = { path({ { 3, 3 }, { W - 3, 3 }, { W / 2, H - 3 } }) },
        .segment3 = { path({ { W - 5, 4 }, { W / 2, H - 4 } }) },
        .segment4 = { path({ { W / 2, H - 4 }, { 3, 3 } }) },
        .segment5 = { path({ { W / 2, H - 5 }, { 4, 4 } }) },
        .inner = { path({ { W / 2, H - 2 }, { W - 2, 2 }, { 2, 2 }, { W / 2, H - 2 } }) },
        .focus = { polygon({ { 6, 4 }, { W / 2, H - 10 }, { W - 8, 4 } }) },
    };
    return shape;
}

} // namespace ButtonOutlines
