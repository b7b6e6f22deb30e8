#pragma once

#include "platform/forms/Control.h"

#include <cstddef>

class QPainter;

namespace platform::forms {

class GraphicLayer;

// Border properties of shapes and lines: colour, width in pixels and style
// (0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot).
struct BorderLook {
    uint32_t color = 0x80000008;
    int16_t width = 1;
    int16_t style = 1;
};

// What shapes and lines share: the border, no mouse events and no widget of
// their own. Their container paints them in its graphic layer.
class BorderedControl : public Control {
public:
    ~BorderedControl() override;
    uint32_t BorderColor() const { return border_.color; }
    void BorderColor(uint32_t value);
    int16_t BorderWidth() const { return border_.width; }
    // At least 1; 380 below.
    void BorderWidth(int16_t value);
    int16_t BorderStyle() const { return border_.style; }
    void BorderStyle(int16_t value);
    const PropertyTable& properties() const override;
    void ZOrder(int16_t position = 0) override;

    // Platform only: paints the control in pixels of its container's area.
    virtual void paintGraphic(QPainter& painter) const = 0;
    // Platform only: the layer ended with the container's area.
    void layerEnded() { layer_ = nullptr; }

protected:
    explicit BorderedControl(const ControlPlace& place);
    const BorderLook& border() const { return border_; }
    virtual void borderChanged() = 0;
    // Repaints the pixels it painted and those it paints now.
    void repaintGraphic();
    void geometryChanged() override { repaintGraphic(); }
    void visibilityChanged() override { repaintGraphic(); }

private:
    BorderLook border_;
    GraphicLayer* layer_ = nullptr;
    size_t slot_ = 0;
};

// The shape control: a rectangle, square, oval, circle or rounded figure,
// windowless and without mouse events.
class Shape : public BorderedControl {
public:
    explicit Shape(const ControlPlace& place);
    std::string TypeName() const override { return "Shape"; }
    const PropertyTable& properties() const override;

    int16_t ShapeKind() const { return shape_; }
    void ShapeKind(int16_t value);
    int16_t BackStyle() const { return backStyle_; }
    void BackStyle(int16_t value);
    uint32_t FillColor() const { return fillColor_; }
    void FillColor(uint32_t value);
    // 0 solid, 1 transparent, 2..7 hatches.
    int16_t FillStyle() const { return fillStyle_; }
    void FillStyle(int16_t value);
    // The binary raster operation of fill and border, 1..16 (13: copy pen,
    // 14: merge pen not, pen OR NOT screen); others raise 380.
    int16_t DrawMode() const { return drawMode_; }
    void DrawMode(int16_t value);

    void paintGraphic(QPainter& painter) const override;

protected:
    void colorsChanged() override { repaintGraphic(); }
    void borderChanged() override { repaintGraphic(); }

private:
    int16_t shape_ = vbShapeRectangle;
    int16_t backStyle_ = vbTransparent;
    uint32_t fillColor_ = 0;
    int16_t fillStyle_ = 1;
    int16_t drawMode_ = 13;
};

// The line control from (X1, Y1) to (X2, Y2) in the container's units,
// windowless and without mouse events.
class Line : public BorderedControl {
public:
    explicit Line(const ControlPlace& place);
    std::string TypeName() const override { return "Line"; }

    double X1() const;
    double Y1() const;
    double X2() const;
    double Y2() const;
    void X1(double value);
    void Y1(double value);
    void X2(double value);
    void Y2(double value);

    const PropertyTable& properties() const override;
    void paintGraphic(QPainter& painter) const override;

protected:
    void borderChanged() override { relocate(); }

private:
    void relocate();

    int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
};

} // namespace platform::forms
