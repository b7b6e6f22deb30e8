#include "platform/forms/Shape.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/PaintedWidget.h"
#include "platform/forms/Units.h"
#include "platform/forms/WidgetLook.h"

#include <QPainter>

#include <algorithm>

namespace platform::forms {

namespace {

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

Qt::BrushStyle hatchOf(int16_t fillStyle)
{
    static constexpr Qt::BrushStyle kStyles[] = { Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern,
        Qt::VerPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern };
    return kStyles[std::clamp<int>(fillStyle, 0, 7)];
}

void checkBorder(int16_t style, int16_t width)
{
    if (style < 0 || style > 6 || width < 1)
        core::raise(380);
}

} // namespace

BorderedControl::BorderedControl(const ControlPlace& place)
    : Control(place)
{
}

const PropertyTable& BorderedControl::properties() const
{
    using P = PropertyRows<BorderedControl>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("BorderColor", &BorderedControl::BorderColor, &BorderedControl::BorderColor),
        });
    return table;
}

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

Shape::Shape(const ControlPlace& place)
    : BorderedControl(place)
{
    auto painter = [this](QPainter& p, const QSize& size) {
        QRect box(QPoint(0, 0), size);
        if (shape_ == vbShapeSquare || shape_ == vbShapeCircle || shape_ == vbShapeRoundedSquare) {
            const int side = std::min(size.width(), size.height());
            box = QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
        }
        const int inset = std::max<int>(1, border().width) / 2;
        box.adjust(inset, inset, -inset - 1, -inset - 1);
        const auto draw = [&] {
            if (shape_ == vbShapeOval || shape_ == vbShapeCircle)
                p.drawEllipse(box);
            else if (shape_ == vbShapeRoundedRectangle || shape_ == vbShapeRoundedSquare)
                p.drawRoundedRect(box, std::min(box.width(), box.height()) / 6.0,
                    std::min(box.width(), box.height()) / 6.0);
            else
                p.drawRect(box);
        };
        p.setPen(Qt::NoPen);
        if (backStyle_ == vbOpaque) {
            p.setBrush(toQColor(backColor()));
            draw();
        }
        p.setBrush(QBrush(toQColor(fillColor_), hatchOf(fillStyle_)));
        p.setPen(penOf(border()));
        draw();
    };
    attach(new PaintedWidget(place.container->childArea(), painter, true), false);
    defineColors(0x80000005, 0x80000008, false);
    setPixelGeometry(0, 0, 65, 65);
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
        });
    return table;
}

void Shape::colorsChanged()
{
    if (QWidget* w = widget())
        w->update();
}

void Shape::ShapeKind(int16_t value)
{
    if (value < vbShapeRectangle || value > vbShapeRoundedSquare)
        core::raise(380);
    shape_ = value;
    colorsChanged();
}

void Shape::BackStyle(int16_t value)
{
    if (value != vbTransparent && value != vbOpaque)
        core::raise(380);
    backStyle_ = value;
    colorsChanged();
}

void Shape::FillColor(uint32_t value)
{
    fillColor_ = value;
    colorsChanged();
}

void Shape::FillStyle(int16_t value)
{
    if (value < 0 || value > 7)
        core::raise(380);
    fillStyle_ = value;
    colorsChanged();
}

Line::Line(const ControlPlace& place)
    : BorderedControl(place)
{
    auto painter = [this](QPainter& p, const QSize&) {
        p.setPen(penOf(border()));
        const QPoint origin(pixelLeft(), pixelTop());
        p.drawLine(QPoint(x1_, y1_) - origin, QPoint(x2_, y2_) - origin);
    };
    attach(new PaintedWidget(place.container->childArea(), painter, true), false);
    relocate();
}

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

void Line::relocate()
{
    const int32_t pad = border().width;
    const int32_t left = std::min(x1_, x2_) - pad, top = std::min(y1_, y2_) - pad;
    setPixelGeometry(left, top, std::abs(x2_ - x1_) + 2 * pad + 1, std::abs(y2_ - y1_) + 2 * pad + 1);
    if (QWidget* w = widget())
        w->update();
}

} // namespace platform::forms
