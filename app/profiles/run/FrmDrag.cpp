#include "app/profiles/run/FrmDrag.h"

#include "app/profiles/run/ModDragOut.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"

namespace {

constexpr uint8_t kMarkerOpacity = 128;

} // namespace

FrmDrag::FrmDrag()
    : Form("FrmDrag")
{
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
    const platform::gdi::HRGN region
        = platform::gdi::CreateEllipticRgn(shape.holeLeft, shape.holeTop, shape.holeRight, shape.holeBottom);
    const platform::gdi::HRGN square = platform::gdi::CreateRectRgn(
        shape.squareLeft, shape.squareTop, shape.squareRight, shape.squareBottom);
    platform::gdi::CombineRgn(region, region, square, platform::gdi::RGN_XOR);
    platform::ui::SetWindowRgn(hWnd(), region, true);
    platform::gdi::DeleteObject(square);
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
