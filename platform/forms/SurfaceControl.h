#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/ControlContainer.h"
#include "platform/forms/PictureBoxSurface.h"

namespace platform::forms {

// A control that shows a drawing surface: the picture box and the user
// controls. The surface's size is the control's; what is drawn into it
// (through its methods or its hDC) shows at the next Refresh or repaint.
// Coordinates of its mouse events and of the controls inside it are in its
// own ScaleMode.
class SurfaceControl : public Control, public PictureBoxSurface, public ControlContainer {
public:
    ~SurfaceControl() override;

    // Geometry as every control has it (the container's units); the
    // surface follows.
    double Width() const { return Control::Width(); }
    double Height() const { return Control::Height(); }
    void Width(double value) { Control::Width(value); }
    void Height(double value) { Control::Height(value); }

    const ole::Picture& Picture() const { return PictureBoxSurface::Picture(); }
    // With AutoSize the control takes the picture's size.
    void Picture(ole::Picture picture);
    bool AutoSize() const { return PictureBoxSurface::AutoSize(); }
    void AutoSize(bool value);
    int16_t BorderStyle() const { return PictureBoxSurface::BorderStyle(); }
    void BorderStyle(int16_t style);
    void Cls();
    uint32_t BackColor() const { return PictureBoxSurface::BackColor(); }
    void BackColor(uint32_t color);
    uint32_t ForeColor() const { return PictureBoxSurface::ForeColor(); }
    void ForeColor(uint32_t color) { PictureBoxSurface::ForeColor(color); }

    void Refresh();
    // Shows the area (pixels of the surface, right and bottom exclusive) at
    // the next repaint, which paints only what was asked for since the last.
    void Refresh(int32_t left, int32_t top, int32_t right, int32_t bottom);
    const PropertyTable& properties() const override;

    // Raised when the control must be drawn and AutoRedraw is off.
    EventHandler Paint;
    // Raised after the size changed.
    EventHandler Resize;

    // The drop target: 0 none, 1 manual (OLEDragOver and OLEDragDrop); other
    // values raise 380.
    int16_t OLEDropMode() const { return oleDropMode_; }
    void OLEDropMode(int16_t mode);
    // Data dragged over the control (State 0 enter, 1 leave, 2 over) or
    // dropped on it, at X, Y in its ScaleMode; Data is a ui::DataObject. An
    // Effect the handler leaves at 0 refuses the drop.
    std::function<void(
        core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y)>
        OLEDragDrop;
    std::function<void(core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X,
        float& Y, int16_t& State)>
        OLEDragOver;
    // A control dragged onto this one (State as above), in its ScaleMode.
    std::function<void(Control& Source, float X, float Y)> DragDrop;
    std::function<void(Control& Source, float X, float Y, int16_t State)> DragOver;

    // ControlContainer
    Form& containerForm() override { return Parent(); }
    int16_t containerScaleMode() const override { return ScaleMode(); }
    QWidget* childArea() const override { return widget(); }

    // Platform only: before the widget paints, the size the surface may
    // have taken (AutoSize) goes to the control.
    void followSurface();
    // Platform only: the widget is about to paint; raises Paint when
    // AutoRedraw is off.
    virtual void paintRequested();
    // Platform only: paints what the widget shows of the persistent image.
    virtual void paintSurface(QPainter& painter, int32_t x, int32_t y, const QRegion& area) const
    {
        paintImage(painter, x, y, area);
    }
    void retire() override;
    // Platform only: the mouse in coordinates from inside the non-client
    // edge (the border's pixels count, as they always have).
    void widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py) override;
    // Platform only: an OLE drag over the control and its drop, at a point
    // of the widget in pixels.
    void widgetDragOver(core::Object& data, int32_t& effect, int16_t& button, int16_t& shift, double px,
        double py, int16_t state);
    void widgetDrop(
        core::Object& data, int32_t& effect, int16_t& button, int16_t& shift, double px, double py);
    // Platform only: a control dragged over the control (State 0 enter, 1
    // leave, 2 over) or, with State -1, dropped on it, at a point of the
    // widget in pixels.
    void widgetControlDrag(Control& source, double px, double py, int16_t state);

protected:
    SurfaceControl(const ControlPlace& place, bool windowed);
    int16_t eventScaleMode() const override { return ScaleMode(); }
    void geometryChanged() override;
    void fontChanged() override;
    // What the drag notifications raise, in the control's ScaleMode: the
    // events above, or a user control's own handlers.
    virtual void raiseOLEDragOver(core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift,
        float& X, float& Y, int16_t& State);
    virtual void raiseOLEDragDrop(
        core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y);
    // A picture, or the pane of the controls it holds.
    AccessibleRole ownAccessibleRole() const override;

private:
    // A coordinate of the widget in the control's ScaleMode.
    float inScale(double pixels) const;

    bool following_ = false;
    int16_t oleDropMode_ = 0;
    bool dropTargetMade_ = false;
    // The hook that learns the window's non-client edge.
    uint64_t frameHook_ = 0;
};

} // namespace platform::forms
