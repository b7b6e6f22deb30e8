/*
 * Turns a pen and a path into one area to fill. strokeOutline handles each figure on its own: it
 * flattens the curves to a polyline, shortens it under an arrow head and cuts it into dashes. Qt
 * strokes every piece with flat caps, while caps and arrow heads are collected as separate shapes,
 * because start, end and dash caps can differ. The two collections are united at the end.
 */
#include "platform/gdiplus/StrokeOutline.h"

#include <QPainterPathStroker>
#include <QPolygonF>

#include <cmath>
#include <vector>

namespace platform::gdiplus {

// Entries alternate dash and gap, starting with a dash. Their number must be even, so that dashed
// returns to a dash when it wraps to the first entry.
std::vector<double> dashPattern(DashStyle style)
{
    switch (style) {
    case DashStyleDash:
        return { 3, 1 };
    case DashStyleDot:
        return { 1, 1 };
    case DashStyleDashDot:
        return { 3, 1, 1, 1 };
    case DashStyleDashDotDot:
        return { 3, 1, 1, 1, 1, 1 };
    default:
        return {};
    }
}

bool qtStrokesAlike(const GpPen& pen)
{
    // Cap values that addCap has no shape for count as flat too, except the custom cap, which
    // strokeOutline may draw as an arrow head.
    const auto flat = [](int32_t cap) {
        return cap == LineCapFlat
            || (cap != LineCapSquare && cap != LineCapRound && cap != LineCapTriangle
                && cap != LineCapCustom);
    };
    return flat(pen.startCap) && flat(pen.endCap) && pen.dashCap == DashCapFlat;
}

namespace {

// More dashes than this on one figure are drawn as a solid line.
constexpr double kMostDashes = 100000;

// A closed figure leaves both flags false, so the ends of its dashes all take the dash cap.
struct Piece {
    QPolygonF points;
    bool atStart = false; // begins where the open figure begins
    bool atEnd = false;
};

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// Each point is compared with the last one kept, so neighbours in the result are more than 1e-9
// apart and the segments have a usable direction for caps and arrow heads.
QPolygonF withoutRepeats(const QPolygonF& in)
{
    QPolygonF out;
    for (const QPointF& p : in)
        if (out.isEmpty() || length(p - out.back()) > 1e-9)
            out << p;
    return out;
}

double polylineLength(const QPolygonF& poly)
{
    double total = 0;
    for (qsizetype i = 1; i < poly.size(); ++i)
        total += length(poly[i] - poly[i - 1]);
    return total;
}

// The polyline less its last `cut` units.
QPolygonF shortened(const QPolygonF& poly, double cut)
{
    // Whole segments are dropped from the end until the cut falls inside one. With segments of 5
    // and 2 and a cut of 3, the last goes, and the first loses the remaining 1. A polyline no
    // longer than the cut comes back empty.
    QPolygonF out = poly;
    while (out.size() >= 2 && cut > 0) {
        const QPointF a = out[out.size() - 2], b = out.back();
        const double len = length(b - a);
        if (len > cut) {
            out.back() = b + (a - b) * (cut / len);
            return out;
        }
        cut -= len;
        out.removeLast();
    }
    return out.size() >= 2 ? out : QPolygonF();
}

std::vector<Piece> dashed(
    const QPolygonF& poly, bool closed, const std::vector<double>& pattern, double width)
{
    double period = 0;
    for (double d : pattern)
        period += d * width;
    // The empty pattern is tested first because its period is 0 and must not be divided by.
    if (pattern.empty() || polylineLength(poly) / period > kMostDashes)
        return { { poly, !closed, !closed } };
    std::vector<Piece> pieces;
    Piece current { { poly[0] }, !closed, false };
    size_t index = 0;
    bool on = true;
    double remaining = pattern[0] * width;
    for (qsizetype i = 1; i < poly.size(); ++i) {
        const QPointF a = poly[i - 1], b = poly[i];
        const double len = length(b - a);
        double t = 0;
        // Example: pattern 3, 1 at width 2 on a line of 10 gives a dash from 0 to 6, a gap to 8
        // and a last dash from 8 to 10. The first carries atStart and the last atEnd.
        while (len - t > remaining) {
            t += remaining;
            const QPointF q = a + (b - a) * (t / len);
            if (on) {
                current.points << q;
                pieces.push_back(std::move(current));
            } else {
                current = { { q }, false, false };
            }
            on = !on;
            index = (index + 1) % pattern.size();
            remaining = pattern[index] * width;
        }
        // What is left of a dash or gap carries over to the next segment, so the pattern runs on
        // round corners and a dash there keeps the corner as a point.
        remaining -= len - t;
        if (on)
            current.points << b;
    }
    // A figure that ends in a gap adds nothing here, and no piece then has atEnd set.
    if (on && current.points.size() >= 2) {
        current.atEnd = !closed;
        pieces.push_back(std::move(current));
    }
    return pieces;
}

// Half a pen width of cap beyond the end point `end`, reached going along
// the unit vector `out`.
void addCap(QPainterPath& caps, LineCap cap, QPointF end, QPointF out, double width)
{
    const double h = width / 2;
    // For end (10, 0), out (1, 0) and width 4, across is (0, 2) and ahead is (2, 0): the square
    // cap reaches x = 12, and so does the triangle's point.
    const QPointF across(-out.y() * h, out.x() * h), ahead = out * h;
    switch (cap) {
    case LineCapSquare:
        caps.addPolygon(QPolygonF { end + across, end + across + ahead, end - across + ahead, end - across });
        caps.closeSubpath();
        break;
    case LineCapRound:
        // A full circle: its inner half overlaps the stroke, and the union absorbs it.
        caps.addEllipse(end, h, h);
        break;
    case LineCapTriangle:
        caps.addPolygon(QPolygonF { end + across, end + ahead, end - across });
        caps.closeSubpath();
        break;
    default:
        break;
    }
}

QPointF unit(QPointF v)
{
    const double len = length(v);
    return len > 0 ? v / len : QPointF(1, 0);
}

} // namespace

QPainterPath figuresOf(const GpPath& path)
{
    QPainterPath out;
    for (const GpPath::Figure& figure : path.figures) {
        out.moveTo(figure.start.X, figure.start.Y);
        for (const GpPath::Segment& s : figure.segments)
            if (s.piece == GpPath::Piece::Line)
                out.lineTo(s.to.X, s.to.Y);
            else
                out.cubicTo(s.control1.X, s.control1.Y, s.control2.X, s.control2.Y, s.to.X, s.to.Y);
        if (figure.closed)
            out.closeSubpath();
    }
    return out;
}

QPainterPath strokeOutline(const GpPen& pen, const GpPath& path)
{
    const double width = pen.drawnWidth();
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(kMiterLimit);
    const std::vector<double> pattern = dashPattern(pen.dashStyle);
    const LineCap dashCap = LineCap(pen.dashCap);

    QPainterPath body, extras;
    // Under Qt's default odd-even rule, places where two added shapes overlap could turn into
    // holes.
    body.setFillRule(Qt::WindingFill);
    extras.setFillRule(Qt::WindingFill);
    for (const GpPath::Figure& figure : path.figures) {
        // Converting one figure at a time ties the polygon to that figure's closed flag.
        GpPath one;
        one.figures.push_back(figure);
        const QList<QPolygonF> flat = figuresOf(one).toSubpathPolygons();
        if (flat.isEmpty())
            continue;
        QPolygonF poly = withoutRepeats(flat[0]);
        if (poly.size() < 2)
            continue;
        const bool closed = figure.closed;
        const bool arrow = !closed && pen.endCap == LineCapCustom && pen.customEndCap;
        if (arrow) {
            const GpCustomLineCap& cap = *pen.customEndCap;
            const QPointF tip = poly.back(), back = unit(tip - poly[poly.size() - 2]);
            const QPointF across(-back.y(), back.x());
            // Despite its name, back points along the line towards the tip, so subtracting it
            // moves to the head's base. With pen width 2, cap height 3 and cap width 4, a tip at
            // (20, 0) going right has its base corners at (14, 4) and (14, -4), and the line is
            // later cut back by 3 to x = 17.
            const QPointF base = tip - back * (cap.height * width);
            const QPolygonF head { tip, base + across * (cap.width * width / 2),
                base - across * (cap.width * width / 2), tip };
            if (cap.filled) {
                extras.addPolygon(head);
                extras.closeSubpath();
            } else {
                QPainterPath outline;
                outline.addPolygon(head);
                outline.closeSubpath();
                extras.addPath(stroker.createStroke(outline));
            }
            // The line ends inside the head, where it is wider than the pen.
            poly = shortened(poly, cap.height * width / 2);
            // A line that lies wholly within the cut is dropped, but its head is already in extras
            // and is still drawn.
            if (poly.size() < 2)
                continue;
        }
        for (const Piece& piece : dashed(poly, closed, pattern, width)) {
            QPainterPath line;
            line.addPolygon(piece.points);
            // A solid closed figure is closed for the stroker too, so its starting corner gets a
            // join like the others and no caps are added.
            const bool whole = closed && pattern.empty();
            if (whole)
                line.closeSubpath();
            body.addPath(stroker.createStroke(line));
            if (whole || piece.points.size() < 2)
                continue;
            const qsizetype n = piece.points.size();
            const LineCap startCap = piece.atStart ? pen.startCap : dashCap;
            // The arrow head already covers the end of the line, so no further cap goes there.
            const LineCap endCap = piece.atEnd ? (arrow ? LineCapFlat : pen.endCap) : dashCap;
            // The direction runs from the second point to the first, out of the line, so that the
            // cap extends beyond it.
            addCap(extras, startCap, piece.points[0], unit(piece.points[0] - piece.points[1]), width);
            addCap(
                extras, endCap, piece.points[n - 1], unit(piece.points[n - 1] - piece.points[n - 2]), width);
        }
    }
    // With flat caps and no arrow head there is nothing to unite.
    if (extras.isEmpty())
        return body;
    QPainterPath all = body.united(extras);
    all.setFillRule(Qt::WindingFill);
    return all;
}

} // namespace platform::gdiplus
