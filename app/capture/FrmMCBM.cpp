/*
 * Lets the user collect several areas of a frozen desktop picture onto one canvas. Loading clears
 * the canvas, notes the corner of the foreground window, copies the desktop and maps its windows;
 * the mouse handlers then move a frame or a rectangle and hand its bounds to the paste step.
 * Pasting reads the frozen picture, so later changes on the real screen do not reach the result.
 * Finishing turns the drawn canvas into its picture, and unloading frees the copy and the map and
 * clears the shared flag that marks the selection as active.
 */
#include "app/capture/FrmMCBM.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModCapMouse.h"
#include "app/capture/ModCapture.h"
#include "app/capture/ModMonitore.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

#include <algorithm>
#include <cmath>

using namespace platform::forms;
using platform::core::resumeNext;
using platform::desktop::HWND;
using platform::desktop::RECT;

namespace {

constexpr int16_t kMultiEscapeKey = 0x1B;
constexpr int16_t kDottedBorder = 3;

} // namespace

FrmMCBM::FrmMCBM(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro)
    : Form("FrmMCBM")
    , state_(state)
    , pictures_(pictures)
    , currentMakro_(currentMakro)
{
    Caption("Form1");
    DressOverlay(*this);
}

void FrmMCBM::createControls()
{
    static const ControlRow<FrmMCBM> controls[] = {
        { "Sh", field<&FrmMCBM::Sh>, "", 0, 0, 0, 0 },
        { "Rechteck", field<&FrmMCBM::Rechteck>, "", 0, 0, 0, 0 },
        { "Timer1", field<&FrmMCBM::Timer1> },
    };
    makeControls(*this, controls);
    for (Shape* frame : { Sh, Rechteck }) {
        frame->ShapeKind(vbShapeRectangle);
        frame->BorderColor(kFrameRed);
        frame->Visible(false);
    }
    Sh->BorderWidth(kFrameWidth);
    Rechteck->BorderStyle(kDottedBorder);
    Timer1->Interval(kTopMostInterval);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
}

// The steps run in separate error guards, so one that fails does not keep the later ones from
// running. Their order matters: the foreground window is read before TopMost brings this form up,
// and freezeDesktop sets the extent that mapWindows needs.
void FrmMCBM::Form_Load()
{
    frameShown_ = false;
    tppx_ = Screen().TwipsPerPixelX();
    tppy_ = Screen().TwipsPerPixelY();
    resumeNext([&] { prepareCanvas(); });
    resumeNext([&] {
        RECT r;
        platform::desktop::GetWindowRect(platform::desktop::GetForegroundWindow(), &r);
        state_.MCBMLeftTwips = static_cast<int32_t>(platform::core::roundHalfEven(r.left * tppx_));
        state_.MCBMTopTwips = static_cast<int32_t>(platform::core::roundHalfEven(r.top * tppy_));
    });
    Sh->Visible(false);
    resumeNext([&] { freezeDesktop(); });
    resumeNext([&] { mapWindows(); });
    TopMost(true);
}

void FrmMCBM::prepareCanvas()
{
    PictureBox& canvas = loaded(pictures_.CapturedPic);
    // Starts from an empty picture, so that nothing of an earlier capture shows under the new
    // areas.
    canvas.Picture(nullptr);
    if (currentMakro_.DropShadow == 0)
        canvas.BackColor(static_cast<uint32_t>(currentMakro_.CapBackColor));
    canvas.ScaleMode(vbTwips);
    // Keeps what is painted in a lasting image, which finish reads back through Image.
    canvas.AutoRedraw(true);
}

// The copy covers every monitor right of and below the screen's origin, one
// below another too; monitors at negative coordinates lie outside it.
void FrmMCBM::freezeDesktop()
{
    const RECT extent = ModMonitore::GetDesktopExtent(state_);
    extentWidth_ = extent.right;
    extentHeight_ = extent.bottom;
    Move(0, 0, extentWidth_ * tppx_, extentHeight_ * tppy_);
    AutoRedraw(true);
    Picture(ModCapture::CaptureWindow(
        platform::desktop::GetDesktopWindow(), false, 0, 0, extentWidth_, extentHeight_));
    Move(0, 0);
}

// The form is not visible yet: the map holds the desktop's own windows.
void FrmMCBM::mapWindows()
{
    frames_.clear();
    cells_ = platform::desktop::buildWindowMap(
        platform::desktop::WindowSnapshot::take(), kCellSize, extentWidth_, extentHeight_);
    // One window usually fills many cells, so the lookup in frames_ spares repeated measuring; 0
    // marks a cell without a window. The mouse handlers later use these stored rectangles, which
    // match the frozen picture even if a window has moved since.
    for (const HWND hwnd : cells_.cells)
        if (hwnd != 0 && !frames_.contains(hwnd)) {
            RECT r;
            platform::desktop::GetWindowRect(hwnd, &r);
            frames_.emplace(hwnd, r);
        }
}

// Brings the overlay up again when another window has come to the front.
void FrmMCBM::Timer1_Timer()
{
    if (platform::desktop::GetForegroundWindow() != static_cast<HWND>(hWnd()))
        TopMost(true);
}

void FrmMCBM::Form_KeyDown(int16_t& KeyCode, int16_t)
{
    if (KeyCode != kMultiEscapeKey)
        return;
    // A tap is over before the source polls the key: the mark tells it.
    state_.FrozenSelectionCancelled = true;
    // Leaves without finish, so the areas pasted so far do not become the canvas's picture.
    Unload();
}

void FrmMCBM::frameWindowAt(float x, float y)
{
    // The form lies at the screen's origin: its twips are screen pixels.
    // The event's place, not the pointer's now, which may have moved on.
    const int column = static_cast<int>(std::floor(x / tppx_ / kCellSize));
    // At 15 twips per pixel, y = 3000 is pixel 200, and 200 / 16 = 12.5 gives row 12. Rounding
    // down instead of cutting off sends -0.5 to -1, which the next test rejects, and not to row 0.
    const int row = static_cast<int>(std::floor(y / tppy_ / kCellSize));
    if (column < 0 || row < 0 || column >= cells_.columns || row >= cells_.rows)
        return;
    const auto found = frames_.find(cells_.at(column, row));
    if (found == frames_.end())
        return;
    const RECT& r = found->second;
    // Clips the window to the frozen area: edges from -8 to 1928 on an extent of 1920 become 0 to
    // 1920. A window wholly outside would get a negative size, which the lower bound below turns
    // into 0, and paste skips that.
    const int32_t left = std::max<int32_t>(r.left, 0), top = std::max<int32_t>(r.top, 0);
    const int32_t right = std::min(r.right, extentWidth_), bottom = std::min(r.bottom, extentHeight_);
    Sh->Visible(true);
    Sh->Move(left * tppx_, top * tppy_, std::max(right - left, 0) * tppx_, std::max(bottom - top, 0) * tppy_);
}

void FrmMCBM::Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    // Both mask and button must match exactly, so Shift together with Ctrl neither stretches the
    // rectangle nor moves the frame.
    if (Shift == vbShiftMask && Button == vbLeftButton) {
        Sh->Visible(false);
        Rechteck->Visible(true);
        stretchRectangle(X, Y);
    } else if (Shift == 0) {
        frameWindowAt(X, Y);
        if (!frameShown_) {
            Sh->Visible(true);
            frameShown_ = true;
        }
    }
}

void FrmMCBM::stretchRectangle(float x, float y)
{
    // A shape needs its top-left corner and a positive size: a press at 3000 dragged back to 1800
    // gives left 1800 and width 1200.
    Rechteck->Move(std::min(x, pressX_), std::min(y, pressY_), std::abs(x - pressX_), std::abs(y - pressY_));
}

void FrmMCBM::Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    if (Button == vbLeftButton && Shift == 0) {
        resumeNext([&] {
            // The frame follows moves; a click without one takes the window
            // under the pointer all the same.
            frameWindowAt(X, Y);
            Sh->Visible(false);
            // Hiding the frame leaves its position and size alone, so they still give the area to
            // copy.
            paste(Sh->Left(), Sh->Top(), Sh->Width(), Sh->Height());
        });
        // A guard of its own, so the frame comes back even when the paste has failed.
        resumeNext([&] {
            Sh->Visible(true);
            Sh->Refresh();
        });
    } else if (Shift == vbShiftMask) {
        Sh->Visible(false);
        pressX_ = X;
        pressY_ = Y;
        Rechteck->Move(X, Y, 0, 0);
        Rechteck->Visible(true);
    }
}

void FrmMCBM::Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    if (Button == vbRightButton) {
        finish();
        return;
    }
    // Only a Shift-press starts a rectangle; Shift let go first leaves it.
    if (Shift != vbShiftMask || !Rechteck->Visible())
        return;
    // The release may lie beyond the last reported move, so the rectangle is stretched once more
    // before its bounds are used.
    stretchRectangle(X, Y);
    Rechteck->Visible(false);
    paste(Rechteck->Left(), Rechteck->Top(), Rechteck->Width(), Rechteck->Height());
}

void FrmMCBM::paste(double left, double top, double width, double height)
{
    // A Shift-click, or a frame never placed, holds nothing to paste.
    if (width <= 0 || height <= 0)
        return;
    PictureBox& canvas = loaded(pictures_.CapturedPic);
    const double originX = state_.MCBMLeftTwips, originY = state_.MCBMTopTwips;
    // The canvas is enlarged before painting and is not shrunk for a smaller area. With an origin
    // of 1500, an area at 3000 that is 6000 wide lands at 1500 and needs a width of 7500.
    if (left + width - originX > canvas.Width())
        canvas.Width(left + width - originX);
    if (top + height - originY > canvas.Height())
        canvas.Height(top + height - originY);
    canvas.PaintPicture(Picture(), left - originX, top - originY, width, height, left, top, width, height,
        platform::gdi::SRCCOPY);
}

void FrmMCBM::finish()
{
    Sh->Visible(false);
    PictureBox& canvas = loaded(pictures_.CapturedPic);
    // The painted image has to become the picture first, because the test below looks at Picture.
    // The form is unloaded last, since CapMouse takes its window handle.
    canvas.Picture(canvas.Image());
    if (currentMakro_.CapMouse == 1 && platform::ole::hasPicture(canvas.Picture()))
        ModCapMouse::CapMouse(state_, currentMakro_.Quelle, canvas, static_cast<HWND>(hWnd()));
    Unload();
}

void FrmMCBM::Form_Unload(int16_t&)
{
    Timer1->Enabled(false);
    // The next capture builds everything again; the copy need not wait.
    Picture(nullptr);
    cells_ = {};
    frames_.clear();
    state_.FrozenSelectionActive = false;
}
