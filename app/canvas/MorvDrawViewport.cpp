// Where the canvas picture sits on the control: its size at the zoom, the
// rulers, the two scroll bars and the frame line around it.
#include "app/canvas/MorvDraw.h"

#include "app/canvas/Rounding.h"
#include "app/controls/common/MultiRuler.h"

#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"

#include <algorithm>

using namespace platform::forms;
using platform::core::resumeNext;

namespace {

// Virtual key codes of the numeric pad's plus and minus; the keys of the main block send other
// codes.
constexpr int16_t kKeyAdd = 107;
constexpr int16_t kKeySubtract = 109;
constexpr float kZoomMin = 0.1f;
constexpr float kZoomMax = 10;

// A bar's range is an Integer: beyond it the conversion overflows and the
// caller's step is skipped.
int16_t barValue(int32_t value)
{
    // An Integer ends at -32768: a picture 40000 pixels wide in a usable width of 1000 asks for
    // 1000 - 40000 - 40 = -39040 and raises the overflow.
    return platform::core::CInt(platform::core::Variant(value));
}

// The bar's value is the picture's own Left or Top, so it runs from 20 down to a negative Max.
// With 800 usable pixels and a picture of 1000, Max is -240; there the picture's far edge lies at
// 760, 40 pixels inside. The two steps are guarded apart, so Min is set even when Max overflows.
void setBarRange(ScrollBar& bar, int32_t max)
{
    resumeNext([&] { bar.Max(barValue(max)); });
    resumeNext([&] { bar.Min(20); });
}

} // namespace

float MorvDraw::zoomWithinLimits(float zoom)
{
    // Zero or below would divide the canvas size by nothing.
    if (!(zoom >= kZoomMin))
        return kZoomMin;
    return zoom > kZoomMax ? kZoomMax : zoom;
}

void MorvDraw::ZoomFactor(float sZoomFactor)
{
    ZoomFactor_ = zoomWithinLimits(sZoomFactor);
    // Tells UserControl_Resize to leave the scroll bars' values alone; it clears the flag itself.
    // While PaintSuspended is set that method returns early, and the flag waits for the next
    // resize that runs.
    ZoomChanged = true;
    UserControl_Resize();
    Redraw(true, false);
    PropertyChanged("ZoomFactor");
}

int32_t MorvDraw::usableWidth() const
{
    return roundToLong(ScaleX(Control::Width(), vbTwips, vbPixels) - 4);
}

int32_t MorvDraw::usableHeight() const
{
    return roundToLong(ScaleY(Control::Height(), vbTwips, vbPixels) - 4);
}

void MorvDraw::sizeCanvasPicture()
{
    // Both at once: one resize of DrawControl, which sees the new size whole.
    DrawControl->Move(DrawControl->Left(), DrawControl->Top(), zoomed(CanvasWidth_), zoomed(CanvasHeight_));
}

void MorvDraw::FrameLine()
{
    // The box lies one pixel outside the picture: at (30, 30) with a size of 100 by 100 it runs
    // from (29, 29) to (130, 130). It is drawn on the control at the picture's present place, so
    // each move of DrawControl needs a new one.
    DrawWidth(1);
    Line(DrawControl->Left() - 1, DrawControl->Top() - 1, DrawControl->Left() + DrawControl->Width(),
        DrawControl->Top() + DrawControl->Height(), ForeColor(), LineBox::B);
}

void MorvDraw::UserControl_Resize()
{
    if (PaintSuspended)
        return;
    // Comes first because the picture's actual size, read back below, decides which bars are
    // needed.
    resumeNext([&] { sizeCanvasPicture(); });
    const int32_t W = usableWidth();
    const int32_t H = usableHeight();
    // Both bars start hidden, so that after the two size tests Visible tells which of them this
    // size needs.
    resumeNext([&] { HScroll1->Visible(false); });
    resumeNext([&] { VScroll1->Visible(false); });
    const double canvasWidth = DrawControl->Width();
    const double canvasHeight = DrawControl->Height();
    // The picture needs 18 spare pixels to do without a bar: with W at 800, a width of 782 fits
    // and 783 brings the bar up.
    if (canvasWidth + 18 > W) {
        resumeNext([&] { HScroll1->Move(0, H - HScroll1->Height() + 4, W + 10, HScroll1->Height()); });
        resumeNext([&] { HScroll1->Visible(true); });
        setBarRange(*HScroll1, W - roundToLong(canvasWidth) - 40);
        // A plain resize puts the bar back to its start at 20; after a zoom change through
        // ZoomFactor the value stays.
        if (!ZoomChanged) {
            resumeNext([&] { HScroll1_Change(); });
            resumeNext([&] { HScroll1->Value(20); });
        }
    }
    if (canvasHeight + 18 > H) {
        resumeNext([&] { VScroll1->Move(W - VScroll1->Width() + 4, 0, VScroll1->Width(), H + 4); });
        resumeNext([&] { VScroll1->Visible(true); });
        setBarRange(*VScroll1, H - roundToLong(canvasHeight) - 40);
        if (!ZoomChanged) {
            resumeNext([&] { VScroll1_Change(); });
            resumeNext([&] { VScroll1->Value(20); });
        }
    }
    // Cleared only after both bars have consulted it.
    ZoomChanged = false;
    // With both bars up, the horizontal one is cut to end where the vertical one begins: for W at
    // 800 and a vertical bar 16 wide, both come to 788.
    if (HScroll1->Visible() && VScroll1->Visible()) {
        resumeNext([&] { HScroll1->Width(W - VScroll1->Width() + 4); });
        resumeNext([&] { VScroll1->Height(H + 4); });
    } else {
        resumeNext([&] { Cls(); });
        resumeNext([&] { FrameLine(); });
    }
    resumeNext([&] { RulerLeft->Left(0); });
    if (!PaintBoardMode_) {
        // With a bar shown, the bar's value places the picture.
        if (!VScroll1->Visible())
            resumeNext([&] { DrawControl->Top(RulerTop->Height()); });
        if (!HScroll1->Visible())
            resumeNext([&] { DrawControl->Left(RulerLeft->Width()); });
    }
    // Turned back into canvas pixels: a picture 500 high at zoom 2 is reported as 250. The
    // division relies on ZoomFactor_ never being 0, which the limits of zoomWithinLimits and
    // stepZoomByKey uphold.
    float height = static_cast<float>(DrawControl->Height()) / ZoomFactor_;
    float width = static_cast<float>(DrawControl->Width()) / ZoomFactor_;
    CanvasResize(height, width);
}

// Differs from UserControl_Resize in that it runs even while PaintSuspended is set, leaves the
// bars' values and ZoomChanged untouched and does not call CanvasResize.
void MorvDraw::Resize_Canvas()
{
    resumeNext([&] { sizeCanvasPicture(); });
    const int32_t W = usableWidth();
    const int32_t H = usableHeight();
    resumeNext([&] { HScroll1->Visible(false); });
    resumeNext([&] { VScroll1->Visible(false); });
    const double canvasWidth = DrawControl->Width();
    const double canvasHeight = DrawControl->Height();
    if (canvasWidth + 18 > W) {
        resumeNext([&] { HScroll1->Move(0, H - 12, W + 4 - VScroll1->Width(), HScroll1->Height()); });
        resumeNext([&] { HScroll1->Visible(true); });
        setBarRange(*HScroll1, W - roundToLong(canvasWidth) - 40);
    }
    if (canvasHeight + 18 > H) {
        resumeNext([&] { VScroll1->Move(W - 12, 0, VScroll1->Width(), H + 4); });
        resumeNext([&] { VScroll1->Visible(true); });
        setBarRange(*VScroll1, H - roundToLong(canvasHeight) - 40);
    }
    // The paint board shows neither rulers nor bars, so the bars just set up are hidden again and
    // the picture is pinned to the corner.
    if (PaintBoardMode_) {
        resumeNext([&] { RulerTop->Visible(false); });
        resumeNext([&] { RulerLeft->Visible(false); });
        resumeNext([&] { DrawControl->Move(0, 0, DrawControl->Width(), DrawControl->Height()); });
        resumeNext([&] { HScroll1->Visible(false); });
        resumeNext([&] { VScroll1->Visible(false); });
    } else {
        resumeNext([&] { RulerTop->Visible(true); });
        resumeNext([&] { RulerLeft->Visible(true); });
        resumeNext([&] { Cls(); });
        resumeNext([&] { FrameLine(); });
    }
}

void MorvDraw::FitToSize()
{
    // Without objects both edges would stay 0 and the canvas would shrink to nothing; no undo step
    // is saved either.
    if (objects_.ObjectQty() == 0)
        return;
    int32_t right = 0, bottom = 0, bx = 0, by = 0;
    for (int32_t i = 0; i < objects_.ObjectQty(); ++i) {
        const ObjectRecord& o = objects_[i];
        // Width and Height run from the first corner and may be negative:
        // the far edge is the larger of the two corners.
        const float farX = std::max(o.Left, o.Left + o.Width);
        const float farY = std::max(o.Top, o.Top + o.Height);
        // Only the object that reaches farthest lends its border width, and on a tie the first one
        // does. A box at Left 10, 100 wide with a border of 3, gives a canvas 113 wide.
        if (farX > static_cast<float>(right)) {
            right = roundToLong(farX);
            bx = o.BorderWidth;
        }
        if (farY > static_cast<float>(bottom)) {
            bottom = roundToLong(farY);
            by = o.BorderWidth;
        }
    }
    CanvasWidth_ = right + bx;
    CanvasHeight_ = bottom + by;
    Resize_Canvas();
    // Saved last, because the snapshot takes in the new canvas size.
    SaveUndoStep();
}

void MorvDraw::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    // The Shift test stands first, so a key pressed with a modifier does not touch the zoom.
    if (Shift != 0 || !stepZoomByKey(KeyCode))
        return;
    UserControl_Resize();
    Redraw(true, false);
}

bool MorvDraw::stepZoomByKey(int16_t KeyCode)
{
    if (KeyCode != kKeyAdd && KeyCode != kKeySubtract)
        return false;
    if (KeyCode == kKeyAdd) {
        ZoomFactor_ += 0.1f;
        if (ZoomFactor_ > kZoomMax)
            ZoomFactor_ = kZoomMax;
    } else {
        // From 0.1 a further step down would reach about 0; the limit brings it back to 0.1.
        ZoomFactor_ -= 0.1f;
        if (ZoomFactor_ < kZoomMin)
            ZoomFactor_ = kZoomMin;
    }
    return true;
}

void MorvDraw::HScroll1_Change()
{
    // UserControl_Resize calls this handler too, so the paint board's fixed picture has to be
    // protected here.
    if (PaintSuspended || PaintBoardMode_)
        return;
    resumeNext([&] { DrawControl->Left(HScroll1->Value()); });
    resumeNext([&] { FrameLine(); });
    resumeNext([&] { BlitWorkBuffer(); });
}

void MorvDraw::HScroll1_Scroll()
{
    resumeNext([&] { DrawControl->Left(HScroll1->Value()); });
    // Wipes the frame lines left at the picture's earlier places before the new one is drawn.
    resumeNext([&] { Cls(); });
    resumeNext([&] { FrameLine(); });
    resumeNext([&] { BlitWorkBuffer(); });
}

void MorvDraw::VScroll1_Change()
{
    if (PaintSuspended || PaintBoardMode_)
        return;
    resumeNext([&] { DrawControl->Top(VScroll1->Value()); });
    resumeNext([&] { BlitWorkBuffer(); });
    resumeNext([&] { FrameLine(); });
}

void MorvDraw::VScroll1_Scroll()
{
    resumeNext([&] { DrawControl->Top(VScroll1->Value()); });
    resumeNext([&] { FrameLine(); });
    resumeNext([&] { BlitWorkBuffer(); });
}

void MorvDraw::placeRulers()
{
    // With a left ruler 20 wide and a top ruler 20 high, the left one starts at (0, 19), the top
    // one at (20, 0) and the picture at (20, 20): the left ruler overlaps the top one's last row
    // by a pixel.
    RulerLeft->Orientation(1);
    RulerLeft->Move(0, RulerTop->Height() - 1, RulerLeft->Width(), RulerLeft->Height());
    RulerTop->Move(RulerLeft->Width(), 0, RulerTop->Width(), RulerTop->Height());
    DrawControl->Move(RulerLeft->Width(), RulerTop->Height(), DrawControl->Width(), DrawControl->Height());
}

void MorvDraw::RulerBackColor(int32_t nColor)
{
    // System colours have the top bit set and are negative as int32_t; the cast keeps their bits.
    RulerTop->BackColor(static_cast<uint32_t>(nColor));
    RulerLeft->BackColor(static_cast<uint32_t>(nColor));
}

void MorvDraw::RulerForeColor(int32_t nColor)
{
    RulerTop->ForeColor(static_cast<uint32_t>(nColor));
    RulerLeft->ForeColor(static_cast<uint32_t>(nColor));
}

void MorvDraw::ControlBackColor(int32_t nColor)
{
    UserControl::BackColor(static_cast<uint32_t>(nColor));
}
