#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The data that the outline renderers walk: each shape's region and its rows
// of paths, arcs, rounded frames and polygons, with every coordinate written
// as the shape's table writes it (W/2 - 1, 2H/3, H - 4.5).
namespace ButtonOutlines {

enum class Axis : int8_t { None, Width, Height };

// A multiple of W or H (its divisor) plus an offset. The whole expression is
// computed in floating point and rounded to the nearest integer, a half to
// the even one.
struct Expr {
    Axis axis = Axis::None;
    double divisor = 1;
    double offset = 0;

    constexpr Expr(int value)
        : offset(value)
    {
    }
    constexpr Expr(Axis a, double d, double o)
        : axis(a)
        , divisor(d)
        , offset(o)
    {
    }
};

inline constexpr Expr W { Axis::Width, 1, 0 };
inline constexpr Expr H { Axis::Height, 1, 0 };

constexpr Expr operator/(Expr e, double d)
{
    return { e.axis, e.divisor * d, e.offset / d };
}
constexpr Expr operator+(Expr e, double c)
{
    return { e.axis, e.divisor, e.offset + c };
}
constexpr Expr operator-(Expr e, double c)
{
    return { e.axis, e.divisor, e.offset - c };
}

struct Pt {
    Expr x;
    Expr y;
};

enum class FigureKind : int8_t {
    Path, // a move to the first point, a line to each further one
    Arc, // bounds, start point, end point
    RoundFrame, // bounds, corner width and height
    Polygon, // closed, its points kept as the outline points
};

// When a figure of a row is drawn: always, or only under the hover or the
// focus rule of border style 6, or only on a filled background.
enum class When : int8_t { Always, Hover, Focused, Filled };

struct Figure {
    FigureKind kind;
    std::vector<Expr> values;
    When when = When::Always;
};

using Row = std::vector<Figure>;

Figure path(std::initializer_list<Pt> points, When when = When::Always);
Figure arc(Expr left, Expr top, Expr right, Expr bottom, Pt start, Pt end, When when = When::Always);
Figure roundFrame(Expr left, Expr top, Expr right, Expr bottom, Expr cornerWidth, Expr cornerHeight);
Figure polygon(std::initializer_list<Pt> points);

enum class RegionKind : int8_t {
    Removed, // no region: the whole rectangle is the window
    RoundRect, // bounds, corner width and height
    Ellipse, // bounds
    Polygon, // winding, its points kept as the region points
};

struct RegionShape {
    RegionKind kind;
    std::vector<Expr> values;
};

RegionShape polygonRegion(std::initializer_list<Pt> points);

// A shape's region and the rows that the border styles draw by state.
struct ShapeTable {
    RegionShape region;
    Row base;
    Row dark; // style 1 pressed
    Row sunken; // style 1 pressed
    Row shadow; // style 1
    Row light; // style 1
    Row style23Dark;
    Row style23Light;
    Row etchShadow; // style 4
    Row etchLight; // style 4
    Row pressed; // style 6
    Row segment1; // style 6 hover and focus
    Row segment2;
    Row segment3;
    Row segment4;
    Row segment5;
    Row inner; // style 7
    Row focus;
    // Style 1 not pressed draws the light line before the shadow line.
    bool lightFirst = false;
    // The style 6 tip pixel and the dotting of its own focus mark.
    bool diamond = false;
};

// By `ButtonShape` 0 to 11.
const ShapeTable& rectangleShape();
const ShapeTable& roundRectShape();
const ShapeTable& ellipseShape();
const ShapeTable& diamondShape();
const ShapeTable& triangleUpShape();
const ShapeTable& triangleLeftShape();
const ShapeTable& triangleRightShape();
const ShapeTable& triangleDownShape();
const ShapeTable& arrowUpShape();
const ShapeTable& arrowLeftShape();
const ShapeTable& arrowRightShape();
const ShapeTable& arrowDownShape();

} // namespace ButtonOutlines
