#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>

// The outline renderers of the shaped button. Each gives the control's window
// the shape of its `ButtonShape`, then draws over the face that paint has put
// on the surface: the base outline in the entry pen colour, the edges of the
// border style in the current state, and the focus outline. The renderers
// draw with pens of their own, one pixel wide, and never fill; the device
// context's pen and brush are as they were when a renderer returns.
namespace ButtonOutlines {

// What paint hands a renderer. Colours are OLE colours (&H800000nn is a
// system colour, resolved when drawn).
struct OutlineInput {
    // The control surface's device context.
    platform::gdi::HDC hDC = 0;
    // The control's window, which receives the region (and then owns it); 0
    // installs none and leaves the new region to the caller.
    platform::ui::Hwnd hWnd = 0;
    // W and H: the surface's inner size in pixels.
    double ScaleWidth = 0;
    double ScaleHeight = 0;
    int32_t ButtonShape = 0;
    int32_t ButtonStyle = 0;
    // Read by the diamond only: whether the background is filled (not 0).
    int32_t ButtonStyleColors = 0;
    bool IsPressed = false;
    bool IsHover = false;
    bool FocusRect = false;
    bool HasFocus = false;
    // The surface's enabled state, read by border style 4 only.
    bool Enabled = true;
    // The entry pen colour: the border colour of the state, as paint chose it.
    uint32_t PenColor = 0;
};

// The Button's private records that the renderers write; the control keeps
// them between paints.
struct OutlineRecords {
    // The region last built, a record only: the window owns it once
    // installed. The rectangle removes the window's region and leaves this.
    platform::gdi::HRGN ButtonRegion = 0;
    // The vertices of a polygon region and of a polygon focus outline, in
    // the order of the shape's table; unused points keep their values.
    std::array<platform::gdi::POINT, 7> RegionPoints {};
    std::array<platform::gdi::POINT, 7> OutlinePoints {};
    // The loop counters of the diamond's own focus dotting.
    int32_t ScanX = 0;
    int32_t ScanY = 0;
};

// The renderer of input.ButtonShape (0 to 11); any other value draws nothing
// and leaves the window's region. Returns the pen colour the renderer left:
// the last colour it set, else the entry pen colour. Paint sets the surface's
// foreground colour to it; after a focus outline it is the focus grey, which
// the dotting of the focus mark looks for. A coordinate that does not fit a
// pixel position ends the renderer where it stands.
uint32_t DrawOutline(const OutlineInput& input, OutlineRecords& records);

// The twelve renderers by name, each as DrawOutline with its own shape.
uint32_t DrawShapeRectangle(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeRoundRect(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeEllipse(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeDiamond(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeTriangleUp(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeTriangleLeft(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeTriangleRight(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeTriangleDown(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeArrowUp(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeArrowLeft(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeArrowRight(const OutlineInput& input, OutlineRecords& records);
uint32_t DrawShapeArrowDown(const OutlineInput& input, OutlineRecords& records);

} // namespace ButtonOutlines
