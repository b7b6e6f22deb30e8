/*
 * Describes the four arrows as data for the outline renderers; nothing is drawn here. Each
 * function builds its table on the first call and returns a reference to that same table
 * afterwards. Coordinates stay expressions in W and H until a renderer works them out for a real
 * size, so one table serves buttons of different sizes. The arrows are lit from the upper left: a
 * row for the lit edge is built first and then copied into four members of the table, while the
 * shadow rows follow the opposite sides.
 */
#include "app/controls/button/OutlineTable.h"

// The four block arrows: a head of two thirds and a stem or shaft of one
// third. Styles 1 to 3 retrace the lit edge of the base outline (up to the
// stem's left side, the tip, or the tip from the shaft).
namespace ButtonOutlines {

namespace {

// W/3, 2W/3 (as W divided by 1.5), H/3 and 2H/3.
constexpr Expr W3 = W / 3;
// Expr has a division but no multiplication, so two thirds has to be written as a divisor. A width
// of 30 gives 20; a width of 31 gives 20.67, rounded to 21.
constexpr Expr W23 = W / 1.5;
constexpr Expr H3 = H / 3;
// An offset added to this joins the fraction before the single rounding: with H 31, H23 - 1 is
// 19.67 and becomes 20.
constexpr Expr H23 = H / 1.5;

} // namespace

const ShapeTable& arrowUpShape()
{
    // Repeats the first four points of the base path, so it recolours those pixels instead of
    // adding a line beside them. For 30 by 30 it runs (15,1), (1,19), (10,19), (10,29). Keep it in
    // step with the base row.
    static const Row leftEdge = { path({ { W / 2, 1 }, { 1, H23 - 1 }, { W3, H23 - 1 }, { W3, H - 1 } }) };
    // The initializers must follow the member order of ShapeTable. The region reaches W and H
    // while the strokes end at W - 1 and H - 1: at 30 by 30 the head's right corner is (30,20) in
    // the region and (29,19) in the base. lightFirst matters because the light line runs down the
    // stem's left side through (W3, H - 2), where the shadow line starts; drawn second, the shadow
    // keeps that pixel. In segment3, H - 4.5 rounds a half to even, so heights 30 and 31 both give
    // 26.
    static const ShapeTable shape {
        .region = polygonRegion(
            { { W / 2, 0 }, { 0, H23 }, { W3, H23 }, { W3, H }, { W23, H }, { W23, H23 }, { W, H23 } }),
        .base = { path({ { W / 2, 1 }, { 1, H23 - 1 }, { W3, H23 - 1 }, { W3, H - 1 }, { W23 - 1, H - 1 },
            { W23 - 1, H23 - 1 }, { W - 1, H23 - 1 }, { W / 2, 1 } }) },
        .dark = leftEdge,
        .sunken = { path({ { W / 2, 2 }, { 2, H23 - 1 } }),
            path({ { 2, H23 - 2 }, { W3 + 1, H23 - 2 }, { W3 + 1, H - 1 } }) },
        .shadow = { path(
            { { W3, H - 2 }, { W23 - 2, H - 2 }, { W23 - 2, H23 - 2 }, { W - 3, H23 - 2 }, { W / 2, 2 } }) },
        .light = leftEdge,
        .style23Dark = leftEdge,
        .style23Light = leftEdge,
        .etchShadow = { path(
            { { W3, H - 2 }, { W23 - 2, H - 2 }, { W23 - 2, H23 - 2 }, { W - 3, H23 - 2 }, { W / 2, 3 } }) },
        .etchLight = { path({ { W / 2, 3 }, { 3, H23 - 2 }, { W3 + 1, H23 - 2 }, { W3 + 1, H - 1 },
            { W23 - 1, H - 1 }, { W23 - 1, H23 - 1 }, { W - 1, H23 - 1 }, { W / 2, 1 } }) },
        .pressed = { path({ { W3 + 3, H - 3 }, { W23 - 3, H - 3 }, { W23 - 3, H23 - 3 }, { W - 5, H23 - 3 },
            { W / 2, 4 } }) },
        .segment1 = { path({ { W23 - 2, H - 2 }, { W3, H - 2 } }) },
        .segment2 = { path({ { W3 + 1, H - 3 }, { W23 - 2, H - 3 }, { W23 - 2, H23 - 2 }, { W - 3, H23 - 2 },
            { W / 2, 3 } }) },
        .segment3
        = { path({ { W23 - 3, H - 4.5 }, { W23 - 3, H23 - 3 }, { W - 5, H23 - 3 }, { W / 2, 5 } }) },
        .segment4 = { path({ { W / 2, 3 }, { 3, H23 - 2 }, { W3 + 1, H23 - 2 }, { W3 + 1, H - 2 } }) },
        .segment5 = { path({ { W / 2, 5 }, { 5, H23 - 3 }, { W3 + 2, H23 - 3 }, { W3 + 2, H - 3 } }) },
        .inner = { path({ { W / 2, 2 }, { 3, H23 - 2 }, { W3 + 1, H23 - 2 }, { W3 + 1, H - 2 },
            { W23 - 2, H - 2 }, { W23 - 2, H23 - 2 }, { W - 3, H23 - 2 }, { W / 2, 2 } }) },
        .focus = { polygon({ { W / 2, 6 }, { 9, H23 - 5 }, { W3 + 4, H23 - 5 }, { W3 + 4, H - 5 },
            { W23 - 5, H - 5 }, { W23 - 5, H23 - 5 }, { W - 10, H23 - 5 } }) },
        .lightFirst = true,
    };
    return shape;
}

// The head points down here, so the flat end of the shaft lies at the top and belongs to the lit
// edge, whereas the up arrow has that end in its shadow row.
const ShapeTable& arrowDownShape()
{
    // The first five points of the base path, from the shaft's top right corner round the left
    // side to the tip: (20,0), (10,0), (10,10), (1,10), (15,29) at 30 by 30.
    static const Row leftEdge = { path({ { W23, 0 }, { W3, 0 }, { W3, H3 }, { 1, H3 }, { W / 2, H - 1 } }) };
    // The base path does not return to its first point: at width 30 it starts at x 20 and ends at
    // x 19, which already lies on its first segment. The shadow row draws the right slope twice,
    // ending at H - 2 and at H - 3, to thicken it. The inner tip, W / 2 - 1, is rounded after the
    // subtraction, so at width 31 it is 14.5 and becomes 14, although W / 2 alone becomes 16.
    static const ShapeTable shape {
        .region = polygonRegion(
            { { W / 2, H }, { 0, H3 }, { W3, H3 }, { W3, 0 }, { W23, 0 }, { W23, H3 }, { W, H3 } }),
        .base = { path({ { W23, 0 }, { W3, 0 }, { W3, H3 }, { 1, H3 }, { W / 2, H - 1 }, { W - 1, H3 },
            { W23 - 1, H3 }, { W23 - 1, 0 } }) },
        .dark = leftEdge,
        .sunken
        = { path({ { W23 - 1, 1 }, { W3 + 1, 1 }, { W3 + 1, H3 + 1 }, { 3, H3 + 1 }, { W / 2, H - 2 } }) },
        .shadow = { path({ { W23 - 2, 1 }, { W23 - 2, H3 + 1 }, { W - 3, H3 + 1 }, { W / 2, H - 2 } }),
            path({ { W - 3, H3 + 1 }, { W / 2, H - 3 } }) },
        .light = leftEdge,
        .style23Dark = leftEdge,
        .style23Light = leftEdge,
        .etchShadow = { path({ { W23 - 2, 2 }, { W23 - 2, H3 + 1 }, { W - 3, H3 + 1 }, { W / 2, H - 3 } }) },
        .etchLight = { path({ { W3 + 1, 1 }, { W23 + 1, 1 } }),
            path({ { W3 + 1, 2 }, { W3 + 1, H3 + 1 }, { 3, H3 + 1 }, { W / 2, H - 3 } }),
            path({ { W23 - 1, 2 }, { W23 - 1, H3 }, { W - 1, H3 }, { W / 2, H - 1 } }) },
        .pressed = { path(
            { { W3 + 3, 2 }, { W23 - 3, 2 }, { W23 - 3, H3 + 2 }, { W - 5, H3 + 2 }, { W / 2, H - 4 } }) },
        .segment1 = { path({ { W3 + 1, 1 }, { W23 - 1, 1 } }) },
        .segment2 = { path(
            { { W3 + 1, 1 }, { W23 - 2, 1 }, { W23 - 2, H3 + 1 }, { W - 3, H3 + 1 }, { W / 2, H - 2 } }) },
        .segment3 = { path({ { W23 - 3, 2 }, { W23 - 3, H3 + 2 }, { W - 5, H3 + 2 }, { W / 2, H - 4 } }) },
        .segment4 = { path({ { W3 + 1, 2 }, { W3 + 1, H3 + 1 }, { 3, H3 + 1 }, { W / 2, H - 3 } }) },
        .segment5 = { path({ { W3 + 2, 3 }, { W3 + 2, H3 + 2 }, { 4, H3 + 2 }, { W / 2, H - 4 } }) },
        .inner = { path({ { W23, 1 }, { W3 + 1, 1 }, { W3 + 1, H3 + 1 }, { 3, H3 + 1 }, { W / 2 - 1, H - 2 },
            { W - 3, H3 + 1 }, { W23 - 2, H3 + 1 }, { W23 - 2, 1 } }) },
        .focus = { polygon({ { W / 2, H - 7 }, { 9, H3 + 4 }, { W3 + 4, H3 + 4 }, { W3 + 4, 4 },
            { W23 - 5, 4 }, { W23 - 5, H3 + 4 }, { W - 10, H3 + 4 } }) },
    };
    return shape;
}

const ShapeTable& arrowLeftShape()
{
    // Runs along the top of the shaft, up the back of the head and down to the tip, as the first
    // four base points do: (29,10), (19,10), (19,1), (1,15) at 30 by 30. The shaft's flat end
    // faces right, so it is left to the shadow row.
    static const Row upperEdge = { path({ { W - 1, H3 }, { W23 - 1, H3 }, { W23 - 1, 1 }, { 1, H / 2 } }) };
    // Inset lines move the head's corner further than the straight edges, because it ends a
    // slanted side: from base to sunken the shaft's top goes from H3 to H3 + 1, but the corner
    // from y 1 to y 3. The etched light row has two paths, one inside the lit edge and one along
    // the outer lower side.
    static const ShapeTable shape {
        .region = polygonRegion(
            { { 0, H / 2 }, { W23, 0 }, { W23, H3 }, { W, H3 }, { W, H23 }, { W23, H23 }, { W23, H } }),
        .base = { path({ { W - 1, H3 }, { W23 - 1, H3 }, { W23 - 1, 1 }, { 1, H / 2 }, { W23 - 1, H - 1 },
            { W23 - 1, H23 - 1 }, { W - 1, H23 - 1 }, { W - 1, H3 } }) },
        .dark = upperEdge,
        .sunken = { path({ { W - 1, H3 + 1 }, { W23 - 2, H3 + 1 }, { W23 - 2, 3 }, { 2, H / 2 } }) },
        .shadow = { path({ { W - 2, H3 + 2 }, { W - 2, H23 - 2 }, { W23 - 2, H23 - 2 }, { W23 - 2, H - 3 },
            { 2, H / 2 } }) },
        .light = upperEdge,
        .style23Dark = upperEdge,
        .style23Light = upperEdge,
        .etchShadow = { path({ { W - 2, H3 + 2 }, { W - 2, H23 - 2 }, { W23 - 2, H23 - 2 },
            { W23 - 2, H - 3 }, { 3, H / 2 } }) },
        .etchLight = { path({ { W - 1, H3 + 1 }, { W23 - 2, H3 + 1 }, { W23 - 2, 3 }, { 2, H / 2 } }),
            path({ { W - 1, H3 + 1 }, { W - 1, H23 - 1 }, { W23 - 1, H23 - 1 }, { W23 - 1, H - 1 },
                { 1, H / 2 } }) },
        .pressed = { path({ { W - 3, H3 + 2 }, { W - 3, H23 - 3 }, { W23 - 3, H23 - 3 }, { W23 - 3, H - 5 },
            { 5, H / 2 } }) },
        .segment1 = { path({ { W - 2, H3 + 1 }, { W - 2, H23 - 1 } }) },
        .segment2 = { path({ { W - 3, H3 + 1 }, { W - 3, H23 - 2 }, { W23 - 2, H23 - 2 }, { W23 - 2, H - 3 },
            { 2, H / 2 } }) },
        .segment3 = { path({ { W - 3, H23 - 3 }, { W23 - 3, H23 - 3 }, { W23 - 3, H - 5 }, { 4, H / 2 } }) },
        .segment4 = { path({ { W - 3, H3 + 1 }, { W23 - 2, H3 + 1 }, { W23 - 2, 3 }, { 2, H / 2 } }) },
        .segment5 = { path({ { W - 4, H3 + 2 }, { W23 - 3, H3 + 2 }, { W23 - 3, 5 }, { 3, H / 2 } }) },
        .inner = { path({ { W - 3, H3 + 1 }, { W23 - 2, H3 + 1 }, { W23 - 2, 3 }, { 2, H / 2 },
            { W23 - 2, H - 3 }, { W23 - 2, H23 - 2 }, { W - 2, H23 - 2 }, { W - 2, H3 } }) },
        .focus = { polygon({ { 6, H / 2 }, { W23 - 5, 9 }, { W23 - 5, H3 + 4 }, { W - 5, H3 + 4 },
            { W - 5, H23 - 5 }, { W23 - 5, H23 - 5 }, { W23 - 5, H - 10 } }) },
    };
    return shape;
}

const ShapeTable& arrowRightShape()
{
    // Starts with the shaft's flat end, which faces left and so is lit, and goes over the top to
    // the tip: (0,19), (0,10), (10,10), (10,1), (29,15) at 30 by 30.
    static const Row upperEdge
        = { path({ { 0, H23 - 1 }, { 0, H3 }, { W3, H3 }, { W3, 1 }, { W - 1, H / 2 } }) };
    // The shadow's two paths start one column apart near the tip and meet at the head's lower
    // corner, which thickens the slope: at 30 by 30 from (28,15) and (27,15), both to (11,27).
    // Only the second goes on along the shaft. The focus row is a polygon, so it closes itself and
    // its first point is not repeated, unlike the base and inner paths.
    static const ShapeTable shape {
        .region = polygonRegion(
            { { W, H / 2 }, { W3, 0 }, { W3, H3 }, { 0, H3 }, { 0, H23 }, { W3, H23 }, { W3, H } }),
        .base = { path({ { 0, H23 - 1 }, { 0, H3 }, { W3, H3 }, { W3, 1 }, { W - 1, H / 2 }, { W3, H - 1 },
            { W3, H23 - 1 }, { 0, H23 - 1 } }) },
        .dark = upperEdge,
        .sunken
        = { path({ { 1, H23 - 2 }, { 1, H3 + 1 }, { W3 + 1, H3 + 1 }, { W3 + 1, 3 }, { W - 2, H / 2 } }) },
        .shadow = { path({ { W - 2, H / 2 }, { W3 + 1, H - 3 } }),
            path({ { W - 3, H / 2 }, { W3 + 1, H - 3 }, { W3 + 1, H23 - 2 }, { 1, H23 - 2 } }) },
        .light = upperEdge,
        .style23Dark = upperEdge,
        .style23Light = upperEdge,
        .etchShadow = { path({ { W - 3, H / 2 }, { W3 + 1, H - 3 }, { W3 + 1, H23 - 2 }, { 0, H23 - 2 } }) },
        .etchLight
        = { path({ { 1, H23 - 2 }, { 1, H3 + 1 }, { W3 + 1, H3 + 1 }, { W3 + 1, 3 }, { W - 3, H / 2 } }),
            path({ { W - 1, H / 2 }, { W3, H - 1 }, { W3, H23 - 1 }, { 0, H23 - 1 } }) },
        .pressed = { path(
            { { 2, H3 + 2 }, { 2, H23 - 3 }, { W3 + 2, H23 - 3 }, { W3 + 2, H - 5 }, { W - 5, H / 2 } }) },
        .segment1 = { path({ { 1, H23 - 2 }, { 1, H3 } }) },
        .segment2 = { path(
            { { 2, H3 + 1 }, { 2, H23 - 2 }, { W3 + 1, H23 - 2 }, { W3 + 1, H - 3 }, { W - 2, H / 2 } }) },
        .segment3 = { path({ { 3, H23 - 3 }, { W3 + 2, H23 - 3 }, { W3 + 2, H - 5 }, { W - 3, H / 2 } }) },
        .segment4 = { path({ { 3, H3 + 1 }, { W3 + 1, H3 + 1 }, { W3 + 1, 3 }, { W - 3, H / 2 } }) },
        .segment5 = { path({ { 4, H3 + 2 }, { W3 + 2, H3 + 2 }, { W3 + 2, 5 }, { W - 4, H / 2 } }) },
        .inner = { path({ { 1, H23 - 2 }, { 1, H3 + 1 }, { W3 + 1, H3 + 1 }, { W3 + 1, 3 },
            { W - 2, H / 2 - 1 }, { W3 + 1, H - 3 }, { W3 + 1, H23 - 2 }, { 1, H23 - 2 } }) },
        .focus = { polygon({ { W - 7, H / 2 }, { W3 + 4, 9 }, { W3 + 4, H3 + 4 }, { 4, H3 + 4 },
            { 4, H23 - 5 }, { W3 + 4, H23 - 5 }, { W3 + 4, H - 10 } }) },
    };
    return shape;
}

} // namespace ButtonOutlines
