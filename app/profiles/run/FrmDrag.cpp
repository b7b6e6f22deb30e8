/*
 * Shows a small translucent window that marks where a drag is. Open loads it on first use and
 * places it, Paint fills and shapes it, Move shifts it and Close unloads it. The form's loaded
 * state is the one record of whether a marker exists, so Move and Close do nothing without one.
 * Paint works on the window's handle and size, so it belongs after Open.
 */
#include "app/profiles/run/FrmDrag.h"

#include "app/profiles/run/ModDragOut.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Regions.h"

namespace {

constexpr uint8_t kMarkerOpacity = 128;

} // namespace

FrmDrag::FrmDrag()
    : Form("FrmDrag")
{
    // Without a border the outer size given to Form::Move is also the client size.
    BorderStyle(platform::forms::vbBSNone);
    ShowInTaskbar(false);
    ControlBox(false);
}

void FrmDrag::Form_Load()
{
    ScaleMode(platform::forms::vbTwips);
    AutoRedraw(true);
}

void FrmDrag::Open(double left, double top)
{
    if (!Loaded())
        Load();
    Form::Move(left, top, kWidth, kHeight);
    Show();
}

void FrmDrag::Paint(const platform::ole::Picture& picture)
{
    PaintPicture(picture, 0, 0, ScaleWidth(), ScaleHeight());
    // The program's transparency helper leaves windows opaque on the system
    // versions it does not know, this one among them.
    Opacity(kMarkerOpacity);
    platform::desktop::RECT frame;
    platform::desktop::GetWindowRect(hWnd(), &frame);
    const ModDragOut::MarkerShape shape
        = ModDragOut::MarkerRegion(frame.right - frame.left, frame.bottom - frame.top);
    platform::gdi::UniqueGdiObject region(
        platform::gdi::CreateEllipticRgn(shape.holeLeft, shape.holeTop, shape.holeRight, shape.holeBottom));
    const platform::gdi::UniqueGdiObject square(platform::gdi::CreateRectRgn(
        shape.squareLeft, shape.squareTop, shape.squareRight, shape.squareBottom));
    // XOR keeps the points that lie in exactly one of the two shapes, so their overlap becomes a
    // hole in the window.
    platform::gdi::CombineRgn(region.get(), region.get(), square.get(), platform::gdi::RGN_XOR);
    // The window owns its shape once it is set.
    if (platform::ui::SetWindowRgn(hWnd(), region.get(), true))
        region.release();
    Refresh();
}

void FrmDrag::Move(double left, double top)
{
    if (Loaded())
        Form::Move(left, top);
}

void FrmDrag::Close()
{
    if (Loaded())
        Unload();
}
