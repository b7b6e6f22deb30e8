/*
 * Shapes the button's window and draws its outline, border style and focus line from tables. The
 * first functions build table entries, whose coordinates are expressions of the face's width or
 * height and become pixels only when drawn. A Renderer then makes one run over a shape's table:
 * region and base outline, the edges of the border style, the focus line. Points, region and scan
 * positions are left in the caller's OutlineRecords, and the run returns the pen colour it ended
 * with.
 */
#include "app/controls/button/ButtonOutlines.h"

#include "app/controls/button/OutlineTable.h"
#include "app/controls/button/SurfacePixels.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace platform::gdi;

namespace ButtonOutlines {

// Points are stored flat as x, y pairs, which Renderer::points joins again. At least one point is
// needed, because drawRow starts from the first without a check.
Figure path(std::initializer_list<Pt> points, When when)
{
    Figure figure { FigureKind::Path, {}, when };
    for (const Pt& p : points)
        figure.values.insert(figure.values.end(), { p.x, p.y });
    return figure;
}

// The eight values are in the order of GDI's Arc: bounding rectangle, start point, end point.
// drawRow passes them on by index.
Figure arc(Expr left, Expr top, Expr right, Expr bottom, Pt start, Pt end, When when)
{
    return { FigureKind::Arc, { left, top, right, bottom, start.x, start.y, end.x, end.y }, when };
}

// The corner sizes are the full axes of the corner ellipse, as RoundRect takes them, so a width of
// 10 rounds 5 pixels at each side.
Figure roundFrame(Expr left, Expr top, Expr right, Expr bottom, Expr cornerWidth, Expr cornerHeight)
{
    return { FigureKind::RoundFrame, { left, top, right, bottom, cornerWidth, cornerHeight } };
}

// GDI closes a polygon itself, so the first point is not repeated; a path stays open unless its
// points lead back.
Figure polygon(std::initializer_list<Pt> points)
{
    Figure figure = path(points);
    figure.kind = FigureKind::Polygon;
    return figure;
}

RegionShape polygonRegion(std::initializer_list<Pt> points)
{
    return { RegionKind::Polygon, path(points).values };
}

namespace {

// The top bit marks a system colour and the low byte is its index, here 16. OutlinePen::select
// translates it, so the edges follow the system's colour scheme.
constexpr uint32_t k3DShadow = 0x80000010;
constexpr uint32_t k3DHighlight = 0x80000014;
constexpr uint32_t k3DDarkShadow = 0x80000015;
constexpr uint32_t kFocusGrey = 0xD1D1D1;
// COLORREF order, blue in the high byte: red 0x31, green 0x9C, blue 0xCA.
constexpr uint32_t kHoverBlue = 0xCA9C31;
constexpr uint32_t kStyle7Pressed = 0xCFB073;
constexpr uint32_t kStyle7Normal = 0xFFFFFF;
constexpr uint32_t kStyle7Focus = 0xFECC04;
constexpr uint32_t kBlack = 0;

// A coordinate that no pixel position can hold ends the renderer.
struct CoordinateFault : std::range_error {
    CoordinateFault()
        : std::range_error("coordinate out of range")
    {
    }
};

// Which state an edge rule asks for; the rules of a border style are tried
// in order and the first that holds draws.
enum class Test : int8_t { Always, Pressed, Hover, Focused, Enabled };

// A pen colour and the row it draws. The row is a pointer to member, so one set of rules serves
// the tables of all shapes.
struct Stroke {
    Row ShapeTable::*row;
    uint32_t color;
};

struct EdgeRule {
    int32_t style;
    Test test;
    std::vector<Stroke> strokes;
};

// Order within a style is its priority: Pressed stands before Always, which would otherwise hide
// it, and for style 6 Hover before Focused, so a focused button under the pointer shows the hover
// blue. A style with no rule that holds, such as style 3 at rest, gets no edges.
const std::vector<EdgeRule>& edgeRules()
{
    using S = ShapeTable;
    static const std::vector<EdgeRule> rules {
        { 1, Test::Pressed, { { &S::dark, k3DDarkShadow }, { &S::sunken, k3DShadow } } },
        { 1, Test::Always, { { &S::shadow, k3DShadow }, { &S::light, k3DHighlight } } },
        { 2, Test::Pressed, { { &S::style23Dark, k3DDarkShadow } } },
        { 2, Test::Always, { { &S::style23Light, k3DHighlight } } },
        { 3, Test::Pressed, { { &S::style23Dark, k3DDarkShadow } } },
        { 3, Test::Hover, { { &S::style23Light, k3DHighlight } } },
        { 4, Test::Enabled, { { &S::etchShadow, k3DShadow }, { &S::etchLight, k3DHighlight } } },
        { 6, Test::Pressed, { { &S::pressed, k3DHighlight } } },
        { 6, Test::Hover,
            { { &S::segment1, kHoverBlue }, { &S::segment2, kHoverBlue }, { &S::segment3, kHoverBlue },
                { &S::segment4, kHoverBlue }, { &S::segment5, kHoverBlue } } },
        { 6, Test::Focused,
            { { &S::segment1, 0xD98D59 }, { &S::segment2, 0xE2A981 }, { &S::segment3, 0xF0D1B5 },
                { &S::segment4, 0xF7D7BD }, { &S::segment5, 0xFFE7CE } } },
        { 7, Test::Pressed, { { &S::inner, kStyle7Pressed } } },
        { 7, Test::Focused, { { &S::inner, kStyle7Normal }, { &S::inner, kStyle7Focus } } },
        { 7, Test::Always, { { &S::inner, kStyle7Normal } } },
    };
    return rules;
}

// The pens of one renderer run: the surface's pen colour as the renderer
// sets it, over a hollow brush. The device context gets its own pen and
// brush back at the end.
class OutlinePen {
public:
    OutlinePen(HDC dc, uint32_t entryColor)
        : dc_(dc)
        , color_(entryColor)
        , brush_(dc, GetStockObject(NULL_BRUSH))
    {
        // The first selection hands back the device context's own pen. It is saved now, because
        // later selections return this class's pens.
        select(entryColor);
        originalPen_ = previous_;
    }
    ~OutlinePen()
    {
        // Must happen before pen_ is destroyed, since GDI does not delete a pen that is still
        // selected.
        if (originalPen_)
            SelectObject(dc_, originalPen_);
    }
    OutlinePen(const OutlinePen&) = delete;
    OutlinePen& operator=(const OutlinePen&) = delete;

    void set(uint32_t color)
    {
        // The colour is kept as given, system colours untranslated, because run returns it to the
        // caller.
        color_ = color;
        select(color);
    }
    uint32_t color() const { return color_; }

private:
    void select(uint32_t color)
    {
        COLORREF rgb = 0;
        // If translation fails, the low 24 bits serve as the colour.
        if (platform::ole::OleTranslateColor(color, &rgb) != platform::ole::S_OK)
            rgb = color & 0xFFFFFF;
        UniqueGdiObject pen(CreatePen(PS_SOLID, 1, rgb));
        // The new pen is selected before the assignment below gives up the old one, which is then
        // free to be deleted.
        previous_ = SelectObject(dc_, pen.get());
        pen_ = std::move(pen);
    }

    HDC dc_;
    uint32_t color_;
    ScopedSelect brush_;
    UniqueGdiObject pen_;
    HGDIOBJ previous_ = 0;
    HGDIOBJ originalPen_ = 0;
};

class Renderer {
public:
    Renderer(const OutlineInput& input, OutlineRecords& records, const ShapeTable& shape)
        : in_(input)
        , records_(records)
        , shape_(shape)
        , pen_(input.hDC, input.PenColor)
    {
    }

    uint32_t run()
    {
        // A coordinate fault ends the run quietly: what has been drawn stays, and the pen colour
        // reached so far is returned. Coordinates are worked out before the GDI call that uses
        // them, so a fault leaves no half-made region behind.
        try {
            if (shape_.region.kind == RegionKind::Removed) {
                drawRow(shape_.base, Test::Always);
                // A null region gives the window back its full rectangle; false asks for no
                // redraw.
                if (in_.hWnd)
                    platform::ui::SetWindowRgn(in_.hWnd, 0, false);
            } else {
                installRegion();
                drawRow(shape_.base, Test::Always);
            }
            drawEdges();
            drawFocus();
        } catch (const CoordinateFault&) {
        }
        return pen_.color();
    }

private:
    // Turns an expression into a pixel: the axis length over the divisor, plus the offset. An
    // expression without an axis is its offset alone. Halves go to the even neighbour, so W / 2 is
    // 40 for a width of 81 and also for 79.
    int value(const Expr& e) const
    {
        const double axis = e.axis == Axis::Width ? in_.ScaleWidth
            : e.axis == Axis::Height              ? in_.ScaleHeight
                                                  : 0;
        const double v = std::nearbyint(axis / e.divisor + e.offset);
        // Written as a negated comparison so that NaN, which fails every comparison, is caught
        // too.
        if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<int32_t>::max())))
            throw CoordinateFault();
        return static_cast<int>(v);
    }

    std::vector<POINT> points(const std::vector<Expr>& values) const
    {
        std::vector<POINT> out;
        for (size_t i = 0; i + 1 < values.size(); i += 2)
            out.push_back({ value(values[i]), value(values[i + 1]) });
        return out;
    }

    // Points beyond the seventh are dropped, and a shorter list leaves the later entries as they
    // were.
    static void keep(std::array<POINT, 7>& record, const std::vector<POINT>& pts)
    {
        std::copy_n(pts.begin(), std::min(pts.size(), record.size()), record.begin());
    }

    void installRegion()
    {
        const std::vector<Expr>& v = shape_.region.values;
        HRGN region = 0;
        // The values of each kind follow the argument order of the GDI function that creates it.
        switch (shape_.region.kind) {
        case RegionKind::RoundRect:
            region = CreateRoundRectRgn(
                value(v[0]), value(v[1]), value(v[2]), value(v[3]), value(v[4]), value(v[5]));
            break;
        case RegionKind::Ellipse:
            region = CreateEllipticRgn(value(v[0]), value(v[1]), value(v[2]), value(v[3]));
            break;
        case RegionKind::Polygon: {
            const std::vector<POINT> pts = points(v);
            keep(records_.RegionPoints, pts);
            region = CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING);
            break;
        }
        case RegionKind::Removed:
            return;
        }
        records_.ButtonRegion = region;
        // A region the window accepts belongs to the system from then on and must not be deleted
        // here; only a refused one is.
        if (in_.hWnd && !platform::ui::SetWindowRgn(in_.hWnd, region, true))
            DeleteObject(region);
    }

    // Hover and Focused figures ask which rule is being drawn, not how the button stands. The base
    // and focus rows are drawn under Always, so such figures are skipped there. Filled alone looks
    // at the input.
    bool holds(When when, Test rule) const
    {
        switch (when) {
        case When::Always:
            return true;
        case When::Hover:
            return rule == Test::Hover;
        case When::Focused:
            return rule == Test::Focused;
        case When::Filled:
            return in_.ButtonStyleColors != 0;
        }
        return false;
    }

    void drawRow(const Row& row, Test rule)
    {
        const HDC dc = in_.hDC;
        for (const Figure& figure : row) {
            if (!holds(figure.when, rule))
                continue;
            const std::vector<Expr>& v = figure.values;
            switch (figure.kind) {
            case FigureKind::Path: {
                const std::vector<POINT> pts = points(v);
                MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
                // LineTo leaves out its end point, so the last point of a path stays undrawn.
                for (size_t i = 1; i < pts.size(); ++i)
                    LineTo(dc, pts[i].x, pts[i].y);
                break;
            }
            case FigureKind::Arc:
                Arc(dc, value(v[0]), value(v[1]), value(v[2]), value(v[3]), value(v[4]), value(v[5]),
                    value(v[6]), value(v[7]));
                break;
            case FigureKind::RoundFrame:
                RoundRect(dc, value(v[0]), value(v[1]), value(v[2]), value(v[3]), value(v[4]), value(v[5]));
                break;
            case FigureKind::Polygon: {
                const std::vector<POINT> pts = points(v);
                keep(records_.OutlinePoints, pts);
                // With the hollow brush selected only the border is drawn and the face inside is
                // kept.
                Polygon(dc, pts.data(), static_cast<int>(pts.size()));
                break;
            }
            }
        }
    }

    // The focus flag counts only if the button is set to show a focus rectangle.
    bool focused() const { return in_.FocusRect && in_.HasFocus; }

    bool applies(Test test) const
    {
        switch (test) {
        case Test::Always:
            return true;
        case Test::Pressed:
            return in_.IsPressed;
        case Test::Hover:
            return in_.IsHover;
        case Test::Focused:
            return focused();
        case Test::Enabled:
            return in_.Enabled;
        }
        return false;
    }

    void drawEdges()
    {
        for (const EdgeRule& rule : edgeRules()) {
            if (rule.style != in_.ButtonStyle || !applies(rule.test))
                continue;
            // A copy, because the rules are static and shared by all buttons, and the order may be
            // reversed for this shape.
            std::vector<Stroke> strokes = rule.strokes;
            // Where two rows share pixels the later stroke wins, so these shapes end with the
            // shadow on top instead of the highlight.
            if (shape_.lightFirst && rule.style == 1 && rule.test == Test::Always)
                std::reverse(strokes.begin(), strokes.end());
            for (const Stroke& stroke : strokes) {
                pen_.set(stroke.color);
                drawRow(shape_.*stroke.row, rule.test);
            }
            // One black pixel in the second row at half the width, (40, 1) for a width of 80. It
            // comes after the strokes, which could otherwise cover it.
            if (shape_.diamond && rule.style == 6)
                SetPixel(in_.hDC, value(W / 2), 1, kBlack);
            // Only the first rule that holds draws.
            return;
        }
    }

    void drawFocus()
    {
        const int32_t style = in_.ButtonStyle;
        // Styles 6 and 7 have Focused edge rules of their own, and style 4 gets its mark around
        // the caption in ButtonPainter::focusMarks.
        if (style == 4 || style == 6 || style == 7 || !focused())
            return;
        pen_.set(kFocusGrey);
        drawRow(shape_.focus, Test::Always);
        if (shape_.diamond)
            dotDiamondFocus();
    }

    // Every other row of the face, from column 2 to W - 2: pixels in the pen
    // colour turn black.
    void dotDiamondFocus()
    {
        const int right = value(W - 2);
        const int bottom = value(H - 1);
        // drawFocus has just set this to kFocusGrey, a plain RGB value, so it can be compared with
        // pixels directly.
        const COLORREF penRgb = pen_.color();
        SurfacePixels pixels(in_.hDC, 1, bottom);
        // The loop counters live in the records and keep their end values: for a width of 80 the
        // last column is 78 and ScanX ends at 79.
        for (records_.ScanX = 2; records_.ScanX <= right; ++records_.ScanX)
            for (records_.ScanY = 1; records_.ScanY <= bottom; records_.ScanY += 2)
                if (pixels.get(records_.ScanX, records_.ScanY) == penRgb)
                    pixels.set(records_.ScanX, records_.ScanY, kBlack);
    }

    const OutlineInput& in_;
    OutlineRecords& records_;
    const ShapeTable& shape_;
    OutlinePen pen_;
};

using ShapeFunction = const ShapeTable& (*)();

// The position is the ButtonShape number. DrawOutline takes its upper bound from the length, and
// the functions at the end of the namespace use fixed positions, so reordering changes what they
// draw.
constexpr ShapeFunction kShapes[] = { rectangleShape, roundRectShape, ellipseShape, diamondShape,
    triangleUpShape, triangleLeftShape, triangleRightShape, triangleDownShape, arrowUpShape, arrowLeftShape,
    arrowRightShape, arrowDownShape };

// The number is not checked here; it must be a valid index into kShapes.
uint32_t render(int32_t shape, const OutlineInput& input, OutlineRecords& records)
{
    return Renderer(input, records, kShapes[shape]()).run();
}

} // namespace

uint32_t DrawOutline(const OutlineInput& input, OutlineRecords& records)
{
    // An unknown shape draws nothing, leaves the window's region and the records alone, and hands
    // back the caller's pen colour.
    if (input.ButtonShape < 0 || input.ButtonShape >= static_cast<int32_t>(std::size(kShapes)))
        return input.PenColor;
    return render(input.ButtonShape, input, records);
}

// This and the functions after it draw one fixed shape, whatever input.ButtonShape says.
uint32_t DrawShapeRectangle(const OutlineInput& input, OutlineRecords& records)
{
    return render(0, input, records);
}
uint32_t DrawShapeRoundRect(const OutlineInput& input, OutlineRecords& records)
{
    return render(1, input, records);
}
uint32_t DrawShapeEllipse(const OutlineInput& input, OutlineRecords& records)
{
    return render(2, input, records);
}
uint32_t DrawShapeDiamond(const OutlineInput& input, OutlineRecords& records)
{
    return render(3, input, records);
}
// Positions 4 to 7 are the triangles in the order up, left, right, down; the arrows repeat that
// order from 8 to 11.
uint32_t DrawShapeTriangleUp(const OutlineInput& input, OutlineRecords& records)
{
    return render(4, input, records);
}
uint32_t DrawShapeTriangleLeft(const OutlineInput& input, OutlineRecords& records)
{
    return render(5, input, records);
}
uint32_t DrawShapeTriangleRight(const OutlineInput& input, OutlineRecords& records)
{
    return render(6, input, records);
}
uint32_t DrawShapeTriangleDown(const OutlineInput& input, OutlineRecords& records)
{
    return render(7, input, records);
}
uint32_t DrawShapeArrowUp(const OutlineInput& input, OutlineRecords& records)
{
    return render(8, input, records);
}
uint32_t DrawShapeArrowLeft(const OutlineInput& input, OutlineRecords& records)
{
    return render(9, input, records);
}
uint32_t DrawShapeArrowRight(const OutlineInput& input, OutlineRecords& records)
{
    return render(10, input, records);
}
uint32_t DrawShapeArrowDown(const OutlineInput& input, OutlineRecords& records)
{
    return render(11, input, records);
}

} // namespace ButtonOutlines
