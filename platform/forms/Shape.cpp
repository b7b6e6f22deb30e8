/*
 * Draws windowless shapes and lines into their container's graphic layer, which each control joins
 * when built and leaves when destroyed. A setter checks its value where the range is limited,
 * stores it and then has the layer repaint. A shape repaints directly, while a line first works
 * out its bounding box from its end points. The painting itself is done in paintGraphic, in
 * container pixels, with a painter handed in from outside. The layer pointer may be null, so each
 * use of it is guarded.
 */
#include "platform/forms/Shape.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/GraphicLayer.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"

#include <QPainter>

#include <algorithm>

namespace platform::forms {

namespace {

// Style 0 returns early, so width and colour play no part in a transparent border. Styles 1 to 5
// pick the matching Qt pen, and 6 is drawn as a plain solid line.
QPen penOf(const BorderLook& look)
{
    if (look.style == 0)
        return Qt::NoPen;
    QPen pen(toQColor(look.color), std::max<int>(1, look.width));
    static constexpr Qt::PenStyle kStyles[] = { Qt::NoPen, Qt::SolidLine, Qt::DashLine, Qt::DotLine,
        Qt::DashDotLine, Qt::DashDotDotLine, Qt::SolidLine };
    pen.setStyle(kStyles[std::clamp<int>(look.style, 0, 6)]);
    return pen;
}

// The array index is the FillStyle value: 0 fills solidly, 1 gives no brush at all, and 2 to 7 are
// hatches, so 4 becomes BDiagPattern. The order of the entries must stay as it is.
Qt::BrushStyle hatchOf(int16_t fillStyle)
{
    static constexpr Qt::BrushStyle kStyles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern,
        Qt::VerPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
    return kStyles[std::clamp<int>(fillStyle, 0, 7)];
}

// Takes both values because each setter passes its new one together with the stored other one. It
// runs before the assignment, so a refused value leaves the border as it was.
void checkBorder(int16_t style, int16_t width)
{
    if (style < 0 || style > 6 || width < 1)
        core::raise(380);
}

} // namespace

BorderedControl::BorderedControl(const ControlPlace& place)
    : Control(place)
    , layer_(GraphicLayer::of(*place.container))
{
    if (layer_)
        layer_->add(*this, slot_);
}

// layerEnded() clears the pointer when the layer goes first, and then there is nothing left to
// leave.
BorderedControl::~BorderedControl()
{
    if (layer_)
        layer_->remove(*this, slot_);
}

// Built once, on the first call, and shared by all instances; the base class's table is passed in
// so that its rows come along.
const PropertyTable& BorderedControl::properties() const
{
    using P = PropertyRows<BorderedControl>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("BorderColor", &BorderedControl::BorderColor, &BorderedControl::BorderColor),
            P::value("BorderWidth", &BorderedControl::BorderWidth, &BorderedControl::BorderWidth),
            P::value("BorderStyle", &BorderedControl::BorderStyle, &BorderedControl::BorderStyle),
        });
    return table;
}

// Any colour value is taken unchecked. The virtual borderChanged() lets a shape just repaint,
// while a line recomputes its box.
void BorderedControl::BorderColor(uint32_t value)
{
    border_.color = value;
    borderChanged();
}

void BorderedControl::BorderWidth(int16_t value)
{
    checkBorder(border_.style, value);
    border_.width = value;
    borderChanged();
}

void BorderedControl::BorderStyle(int16_t value)
{
    checkBorder(value, border_.width);
    border_.style = value;
    borderChanged();
}

void BorderedControl::repaintGraphic()
{
    if (!layer_)
        return;
    // The area grows by the full border width on each side, so a 65 by 65 control at (0, 0) with
    // width 1 reports (-1, -1) with size 67 by 67. A hidden control reports an empty rectangle,
    // which leaves only its earlier pixels to repaint.
    const int32_t pen = border_.width;
    layer_->showGraphic(*this, slot_,
        Visible()
            ? QRect(pixelLeft() - pen, pixelTop() - pen, pixelWidth() + 2 * pen, pixelHeight() + 2 * pen)
            : QRect());
}

void BorderedControl::ZOrder(int16_t position)
{
    if (layer_)
        layer_->restack(*this, slot_, position);
}

Shape::Shape(const ControlPlace& place)
    : BorderedControl(place)
{
    defineColors(0x80000005, 0x80000008, false);
    setPixelGeometry(0, 0, 65, 65);
}

namespace {

// The sixteen binary raster operations of the pen (1 black .. 16 white) as
// the painter's, which only a raster device carries out.
QPainter::CompositionMode rasterOpOf(int16_t drawMode)
{
    using Q = QPainter;
    static constexpr Q::CompositionMode kModes[16] = { Q::RasterOp_ClearDestination,
        Q::RasterOp_NotSourceAndNotDestination, Q::RasterOp_NotSourceAndDestination, Q::RasterOp_NotSource,
        Q::RasterOp_SourceAndNotDestination, Q::RasterOp_NotDestination, Q::RasterOp_SourceXorDestination,
        Q::RasterOp_NotSourceOrNotDestination, Q::RasterOp_SourceAndDestination,
        Q::RasterOp_NotSourceXorDestination, Q::CompositionMode_Destination,
        Q::RasterOp_NotSourceOrDestination, Q::CompositionMode_SourceOver, Q::RasterOp_SourceOrNotDestination,
        Q::RasterOp_SourceOrDestination, Q::RasterOp_SetDestination };
    // DrawMode runs from 1, the array from 0: the default 13 reads entry 12, SourceOver. The
    // setter's range check is what keeps this index inside the array.
    return kModes[drawMode - 1];
}

} // namespace

void Shape::paintGraphic(QPainter& p) const
{
    const QSize size(pixelWidth(), pixelHeight());
    QRect box(QPoint(pixelLeft(), pixelTop()), size);
    // These three kinds keep equal sides: the shorter side counts and the figure is centred along
    // the longer one. In a 100 by 60 control the side is 60 and the box starts 20 pixels in from
    // the left.
    if (shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare) {
        const int side = std::min(size.width(), size.height());
        box = QRect(
            box.left() + (size.width() - side) / 2, box.top() + (size.height() - side) / 2, side, side);
    }
    // The pen is centred on the outline, so the box shrinks by half its width to keep the border
    // inside the control. The further 1 is there because Qt draws an outline one pixel beyond the
    // rectangle's right and bottom: with width 1 a 65 pixel box becomes 64 and still covers 65
    // pixels.
    const int inset = std::max<int>(1, border().width) / 2;
    box.adjust(inset, inset, -inset - 1, -inset - 1);
    const auto draw = [&] {
        if (shape_ == vbShapeOval || shape_ == vbShapeCircle)
            p.drawEllipse(box);
        else if (shape_ == vbShapeRoundedRectangle || shape_ == vbShapeRoundedSquare)
            p.drawRoundedRect(
                box, std::min(box.width(), box.height()) / 6.0, std::min(box.width(), box.height()) / 6.0);
        else
            p.drawRect(box);
    };
    // The mode applies to both passes below, background and fill.
    p.setCompositionMode(rasterOpOf(drawMode_));
    p.setPen(Qt::NoPen);
    // The background goes first and without a pen, so that it shows between the hatch lines of the
    // second pass, or fully when FillStyle is 1.
    if (backStyle_ == vbOpaque) {
        p.setBrush(toQColor(backColor()));
        draw();
    }
    p.setBrush(QBrush(toQColor(fillColor_), hatchOf(fillStyle_)));
    p.setPen(penOf(border()));
    draw();
    // The painter belongs to the caller. Line::paintGraphic sets no mode of its own and would
    // otherwise draw with this shape's raster operation.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

const PropertyTable& Shape::properties() const
{
    using P = PropertyRows<Shape>;
    static const PropertyTable table(withColors(BorderedControl::properties()),
        {
            P::value("Shape", &Shape::ShapeKind, &Shape::ShapeKind),
            P::value("FillColor", &Shape::FillColor, &Shape::FillColor),
            P::value("FillStyle", &Shape::FillStyle, &Shape::FillStyle),
            P::value("BackStyle", &Shape::BackStyle, &Shape::BackStyle),
            P::value("DrawMode", &Shape::DrawMode, &Shape::DrawMode),
        });
    return table;
}

void Shape::ShapeKind(int16_t value)
{
    if (value < vbShapeRectangle || value > vbShapeRoundedSquare)
        core::raise(380);
    shape_ = value;
    repaintGraphic();
}

void Shape::BackStyle(int16_t value)
{
    if (value != vbTransparent && value != vbOpaque)
        core::raise(380);
    backStyle_ = value;
    repaintGraphic();
}

void Shape::FillColor(uint32_t value)
{
    fillColor_ = value;
    repaintGraphic();
}

void Shape::FillStyle(int16_t value)
{
    if (value < 0 || value > 7)
        core::raise(380);
    fillStyle_ = value;
    repaintGraphic();
}

// The range must match the sixteen entries that rasterOpOf indexes without a check of its own.
void Shape::DrawMode(int16_t value)
{
    if (value < 1 || value > 16)
        core::raise(380);
    drawMode_ = value;
    repaintGraphic();
}

// Both end points start at (0, 0), so with the default width of 1 the first box is 3 by 3 pixels
// at (-1, -1).
Line::Line(const ControlPlace& place)
    : BorderedControl(place)
{
    relocate();
}

const PropertyTable& Line::properties() const
{
    using P = PropertyRows<Line>;
    static const PropertyTable table(BorderedControl::properties(),
        {
            P::value("X1", &Line::X1, &Line::X1),
            P::value("Y1", &Line::Y1, &Line::Y1),
            P::value("X2", &Line::X2, &Line::X2),
            P::value("Y2", &Line::Y2, &Line::Y2),
        });
    return table;
}

// The end points are already container pixels, so the control's own left and top are not added.
void Line::paintGraphic(QPainter& p) const
{
    p.setPen(penOf(border()));
    p.drawLine(x1_, y1_, x2_, y2_);
}

// End points are stored in whole pixels and converted on each read with the container's current
// ScaleMode. A value read back can therefore differ slightly from the one set.
double Line::X1() const
{
    return pixelsToScale(x1_, Container().containerScaleMode());
}
double Line::Y1() const
{
    return pixelsToScale(y1_, Container().containerScaleMode());
}
double Line::X2() const
{
    return pixelsToScale(x2_, Container().containerScaleMode());
}
double Line::Y2() const
{
    return pixelsToScale(y2_, Container().containerScaleMode());
}

// Each coordinate setter moves the box at once, so setting all four passes through intermediate
// lines.
void Line::X1(double value)
{
    x1_ = scaleToPixels(value, Container().containerScaleMode());
    relocate();
}

void Line::Y1(double value)
{
    y1_ = scaleToPixels(value, Container().containerScaleMode());
    relocate();
}

void Line::X2(double value)
{
    x2_ = scaleToPixels(value, Container().containerScaleMode());
    relocate();
}

void Line::Y2(double value)
{
    y2_ = scaleToPixels(value, Container().containerScaleMode());
    relocate();
}

// Fits the control's box round the line, padded by the border width. From (10, 40) to (30, 20)
// with width 1 the box starts at (9, 19) and measures 20 + 2 + 1 = 23 pixels each way; the last 1
// counts the end pixel itself.
void Line::relocate()
{
    const int32_t pad = border().width;
    const int32_t left = std::min(x1_, x2_) - pad, top = std::min(y1_, y2_) - pad;
    const int32_t width = std::abs(x2_ - x1_) + 2 * pad + 1, height = std::abs(y2_ - y1_) + 2 * pad + 1;
    // The same box may hold another line (its other diagonal, a new pen).
    if (left == pixelLeft() && top == pixelTop() && width == pixelWidth() && height == pixelHeight())
        repaintGraphic();
    else
        setPixelGeometry(left, top, width, height);
}

} // namespace platform::forms
