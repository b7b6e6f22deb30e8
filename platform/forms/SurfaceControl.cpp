/*
 * Joins a control, a drawing surface and a widget, and keeps the three in step. Sizes travel both
 * ways: geometryChanged() passes the control's size to the surface, and followSurface() brings
 * back a size the surface took by itself. Changes to the picture, border or background go to the
 * surface first and then through Refresh(), which syncs the size and schedules a repaint. Mouse
 * and drag positions arrive in widget pixels and are shifted by the non-client edge before events
 * are raised.
 */
#include "platform/forms/SurfaceControl.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlDropTarget.h"
#include "platform/forms/SurfaceWidget.h"
#include "platform/forms/Units.h"
#include "platform/ui/NonClient.h"

#include <QWidget>

namespace platform::forms {

SurfaceControl::SurfaceControl(const ControlPlace& place, bool windowed)
    : Control(place)
    , PictureBoxSurface(0, 0)
{
    // The widget has to be attached first, since the window handle asked for below is the
    // control's own.
    attach(new SurfaceWidget(*this, place.container->childArea()), windowed);
    surfaceFont(Control::Font());
    // The edge can change whenever Windows recalculates the frame, so it is read again after each
    // WM_NCCALCSIZE. Without a window handle no hook is set and frameHook_ stays 0.
    if (const ui::Hwnd hwnd = hWnd())
        frameHook_ = ui::HookMessage(hwnd, ui::WM_NCCALCSIZE, ui::HookTime::After,
            [this](bool, bool&, ui::LRESULT&, ui::Hwnd window, uint32_t, ui::WPARAM, ui::LPARAM) {
                frameEdge(ui::nonClientEdge(window));
                Refresh();
            });
}

// The hook's lambda holds this, so it must not outlive the control.
SurfaceControl::~SurfaceControl()
{
    if (frameHook_)
        ui::UnhookMessage(frameHook_);
}

// With an edge of 2, widget pixel 10 is reported as 8; a point on the edge itself comes out
// negative.
void SurfaceControl::widgetMouse(MouseAction action, int16_t button, int16_t shift, int32_t px, int32_t py)
{
    Control::widgetMouse(action, button, shift, px - frameEdgePixels(), py - frameEdgePixels());
}

void SurfaceControl::OLEDropMode(int16_t mode)
{
    if (mode != 0 && mode != 1)
        core::raise(380, {}, "Invalid property value");
    oleDropMode_ = mode;
    if (QWidget* w = widget()) {
        w->setAcceptDrops(mode == 1);
        // The drop target is made once, the first time mode 1 is set. Going from 1 to 0 and back
        // only switches acceptDrops, and mode 0 leaves the flag untouched because the test stops
        // before the exchange.
        if (mode == 1 && !std::exchange(dropTargetMade_, true))
            new ControlDropTarget(*this, w); // ends with the widget
    }
}

// The fraction is cut off before the edge is taken away: 10.7 with an edge of 2 converts 8 pixels.
float SurfaceControl::inScale(double pixels) const
{
    return static_cast<float>(pixelsToScale(static_cast<int32_t>(pixels) - frameEdgePixels(), ScaleMode()));
}

void SurfaceControl::widgetDragOver(
    core::Object& data, int32_t& effect, int16_t& button, int16_t& shift, double px, double py, int16_t state)
{
    // The handler gets these locals by reference, so what it writes to X and Y ends here, while
    // Effect, Button and Shift go back to the caller.
    float x = inScale(px), y = inScale(py);
    raiseOLEDragOver(data, effect, button, shift, x, y, state);
}

void SurfaceControl::widgetDrop(
    core::Object& data, int32_t& effect, int16_t& button, int16_t& shift, double px, double py)
{
    float x = inScale(px), y = inScale(py);
    raiseOLEDragDrop(data, effect, button, shift, x, y);
}

// With no handler set, Effect keeps the value the caller passed in.
void SurfaceControl::raiseOLEDragOver(
    core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y, int16_t& State)
{
    if (OLEDragOver)
        OLEDragOver(Data, Effect, Button, Shift, X, Y, State);
}

void SurfaceControl::raiseOLEDragDrop(
    core::Object& Data, int32_t& Effect, int16_t& Button, int16_t& Shift, float& X, float& Y)
{
    if (OLEDragDrop)
        OLEDragDrop(Data, Effect, Button, Shift, X, Y);
}

void SurfaceControl::widgetControlDrag(Control& source, double px, double py, int16_t state)
{
    const float x = inScale(px), y = inScale(py);
    // A negative state is the drop; the others are passed on to DragOver.
    if (state < 0) {
        if (DragDrop)
            DragDrop(source, x, y);
    } else if (DragOver)
        DragOver(source, x, y, state);
}

// Worked out anew on each call, so the role follows as child widgets come and go. Only direct
// children are looked at, hidden ones included.
AccessibleRole SurfaceControl::ownAccessibleRole() const
{
    const QWidget* w = widget();
    const bool holds = w && !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    return holds ? AccessibleRole::Pane : AccessibleRole::Graphic;
}

// The base handles the change first; then the surface gets the same font, as it did in the
// constructor.
void SurfaceControl::fontChanged()
{
    Control::fontChanged();
    surfaceFont(Control::Font());
}

const PropertyTable& SurfaceControl::properties() const
{
    using P = PropertyRows<SurfaceControl>;
    static const PropertyTable table(Control::properties(),
        {
            P::value("BackColor", &SurfaceControl::BackColor, &SurfaceControl::BackColor),
            P::value("ForeColor", &SurfaceControl::ForeColor, &SurfaceControl::ForeColor),
            P::value("AutoRedraw", &SurfaceControl::AutoRedraw, &SurfaceControl::AutoRedraw),
            P::value("AutoSize", &SurfaceControl::AutoSize, &SurfaceControl::AutoSize),
            P::value("BorderStyle", &SurfaceControl::BorderStyle, &SurfaceControl::BorderStyle),
            P::value("Appearance", &SurfaceControl::Appearance, &SurfaceControl::Appearance),
            P::value("ScaleMode", &SurfaceControl::ScaleMode, &SurfaceControl::ScaleMode),
            P::value("FillColor", &SurfaceControl::FillColor, &SurfaceControl::FillColor),
            P::value("FillStyle", &SurfaceControl::FillStyle, &SurfaceControl::FillStyle),
        });
    return table;
}

void SurfaceControl::geometryChanged()
{
    // While followSurface() is resizing the control, the surface already has its size, and writing
    // it back would only send it round again. Resize is raised either way.
    if (!following_) {
        PictureBoxSurface::Width(pixelsToTwips(pixelWidth()));
        PictureBoxSurface::Height(pixelsToTwips(pixelHeight()));
    }
    if (QWidget* w = widget())
        w->update();
    if (Resize)
        Resize();
}

// Compares in whole pixels, so a difference in twips smaller than a pixel causes no resize. The
// early return also makes the call cheap enough for every Refresh and paint. Position stays as it
// is.
void SurfaceControl::followSurface()
{
    const int32_t w = twipsToPixels(PictureBoxSurface::Width());
    const int32_t h = twipsToPixels(PictureBoxSurface::Height());
    if (w == pixelWidth() && h == pixelHeight())
        return;
    following_ = true;
    setPixelGeometry(pixelLeft(), pixelTop(), w, h);
    following_ = false;
}

// The surface must have the picture before Refresh() runs, because that is where a size taken
// through AutoSize reaches the control.
void SurfaceControl::Picture(ole::Picture picture)
{
    PictureBoxSurface::Picture(std::move(picture));
    Refresh();
}

void SurfaceControl::AutoSize(bool value)
{
    PictureBoxSurface::AutoSize(value);
    Refresh();
}

void SurfaceControl::BorderStyle(int16_t style)
{
    PictureBoxSurface::BorderStyle(style);
    Refresh();
}

void SurfaceControl::Cls()
{
    PictureBoxSurface::Cls();
    Refresh();
}

void SurfaceControl::BackColor(uint32_t color)
{
    PictureBoxSurface::BackColor(color);
    Refresh();
}

void SurfaceControl::Refresh()
{
    followSurface();
    if (QWidget* w = widget())
        w->update();
}

void SurfaceControl::Refresh(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    followSurface();
    // An empty or reversed rectangle still syncs the size but schedules no repaint. The area is
    // moved from surface to widget pixels: with an origin of 2, (0, 0, 10, 5) updates 10 by 5
    // pixels at (2, 2).
    if (QWidget* w = widget(); w && left < right && top < bottom) {
        const int origin = clientOrigin();
        w->update(QRect(origin + left, origin + top, right - left, bottom - top));
    }
}

void SurfaceControl::paintRequested()
{
    if (!AutoRedraw() && Paint)
        Paint();
}

// Handlers are emptied before the base retires, so the tests in front of each call find nothing to
// raise from then on.
void SurfaceControl::retire()
{
    Paint = nullptr;
    Resize = nullptr;
    OLEDragDrop = nullptr;
    OLEDragOver = nullptr;
    DragDrop = nullptr;
    DragOver = nullptr;
    Control::retire();
}

} // namespace platform::forms
