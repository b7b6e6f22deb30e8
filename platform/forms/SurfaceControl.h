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

protected:
    SurfaceControl(const ControlPlace& place, bool windowed);
    int16_t eventScaleMode() const override { return ScaleMode(); }
    void geometryChanged() override;
    void fontChanged() override;
    // A picture, or the pane of the controls it holds.
    AccessibleRole ownAccessibleRole() const override;

private:
    bool following_ = false;
    // The hook that learns the window's non-client edge.
    uint64_t frameHook_ = 0;
};

} // namespace platform::forms
