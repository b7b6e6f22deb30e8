/*
 * Freezes the desktop into an overlay's image and tracks the window under the pointer with a
 * frame. dress connects the frame and the timer, open takes a fresh copy and window map for each
 * load, and follow runs on each reported pointer place: moved looks the window up and placeFrame
 * puts the frame on it. Windows are found in the map taken at load, but their rectangles are asked
 * for at the time of the move.
 */
#include "app/capture/WindowPicking.h"

#include "app/capture/ModCapture.h"
#include "app/capture/ModMonitore.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>

using namespace platform::desktop;

namespace {

// Whole twips per pixel, as the frame is placed with them.
int32_t wholeTwipsPerPixelX()
{
    // The overlay's size, the polled pointer places and the frame all use this same rounded
    // factor, so they agree even where the true one has a fraction: 14.4 counts as 14 throughout.
    return static_cast<int32_t>(platform::core::roundHalfEven(platform::forms::Screen().TwipsPerPixelX()));
}

int32_t wholeTwipsPerPixelY()
{
    return static_cast<int32_t>(platform::core::roundHalfEven(platform::forms::Screen().TwipsPerPixelY()));
}

// An owner chain never loops on a sound system; a broken one must not hang
// the pointer's moves.
constexpr int kLongestParentChain = 256;

} // namespace

void WindowPicking::dress(
    platform::forms::Shape& sh, platform::forms::Timer& poll, std::function<void(float, float)> follow)
{
    // Only the addresses are kept, so both controls must outlive their use here.
    sh_ = &sh;
    poll_ = &poll;
    sh.ShapeKind(platform::forms::vbShapeRectangle);
    sh.BorderColor(kFrameColor);
    sh.BorderWidth(kFrameWidth);
    sh.BorderStyle(1);
    sh.BackStyle(platform::forms::vbTransparent);
    sh.FillStyle(1);
    sh.Move(0, 0, 0, 0);
    sh.Visible(false);
    poll.Interval(kTrackInterval);
    // A tick before the map exists would take the pointer's place for
    // handled.
    poll.Enabled(false);
    // The callback is moved into the handler because the timer calls it long after dress has
    // returned. A tick that cannot read the pointer is skipped.
    poll.TimerEvent = [follow = std::move(follow)] {
        POINT at;
        if (GetCursorPos(&at))
            follow(static_cast<float>(at.x * wholeTwipsPerPixelX()),
                static_cast<float>(at.y * wholeTwipsPerPixelY()));
    };
}

void WindowPicking::open(
    platform::forms::Form& overlay, CaptureState& state, const CapturePictures& pictures, int32_t cellSize)
{
    close();
    if (sh_)
        sh_->Visible(false);
    lastWindow_ = 0;
    // Makes the first move of this load count even at the very position handled last in the
    // previous one.
    moveHandled_ = false;
    shown_ = false;
    frame_ = {};
    const RECT extent = ModMonitore::GetDesktopExtent(state);
    // The extent lists the monitors only when there are several.
    if (state.MonitorCount <= 1)
        ModMonitore::GetMonitors(state.MonitorList);
    W = extent.right;
    H = extent.bottom;
    platform::ui::DoEvents();
    overlay.Move(
        0, 0, static_cast<double>(W) * wholeTwipsPerPixelX(), static_cast<double>(H) * wholeTwipsPerPixelY());
    overlay.AutoRedraw(true);
    HWND desktop = 0;
    frozen_ = ModCapture::Capture(state, pictures, ModCapture::Desktop, desktop);
    if (platform::ole::hasPicture(frozen_))
        overlay.PaintPicture(frozen_, 0, 0);
    // Commits the persistent image even when no copy could be painted, so the overlay then keeps
    // what that image held.
    overlay.Picture(overlay.Image());
    map_ = buildWindowMap(WindowSnapshot::take(), cellSize, W, H);
    if (poll_)
        poll_->Enabled(true);
}

void WindowPicking::close()
{
    frozen_ = nullptr;
    map_ = {};
}

HWND WindowPicking::windowAtCursor() const
{
    POINT at;
    // The cell size is tested before it divides. Negative places are refused here because division
    // truncates toward zero: -5 / 10 would give column 0 and find a wrong window.
    if (map_.cellSize < 1 || !GetCursorPos(&at) || at.x < 0 || at.y < 0)
        return 0;
    const int column = at.x / map_.cellSize, row = at.y / map_.cellSize;
    if (column >= map_.columns || row >= map_.rows)
        return 0;
    return map_.at(column, row);
}

bool WindowPicking::moved(float x, float y)
{
    // A resting pointer polled by the timer ends here, without a look-up.
    if (moveHandled_ && x == lastX_ && y == lastY_)
        return false;
    moveHandled_ = true;
    lastX_ = x;
    lastY_ = y;
    // The look-up asks for the pointer's present place; x and y serve only to recognise a repeated
    // position.
    const HWND window = windowAtCursor();
    if (window == lastWindow_)
        return false;
    lastWindow_ = window;
    frame_ = HighlightRect(window, W, H, wholeTwipsPerPixelX(), wholeTwipsPerPixelY());
    return true;
}

bool WindowPicking::follow(float x, float y)
{
    bool changed = false;
    platform::core::resumeNext([&] {
        changed = moved(x, y);
        if (changed)
            placeFrame();
    });
    // Also reached when moved gave false, as when the first move is over no window. It happens
    // once per open: hideFrame leaves shown_ set, so a hidden frame comes back only when the
    // window under the pointer changes.
    if (!shown_ && sh_) {
        sh_->Visible(true);
        shown_ = true;
    }
    return changed;
}

void WindowPicking::placeFrame()
{
    const double tppx = wholeTwipsPerPixelX(), tppy = wholeTwipsPerPixelY();
    // Move takes a position and a size: edges 10 and 110 at 15 twips per pixel give left 150 and
    // width 1500.
    sh_->Move(frame_.left * tppx, frame_.top * tppy, (frame_.right - frame_.left) * tppx,
        (frame_.bottom - frame_.top) * tppy);
    sh_->Visible(true);
}

void WindowPicking::hideFrame()
{
    if (sh_)
        sh_->Visible(false);
}

RECT HighlightRect(HWND hWnd, int32_t width, int32_t height, int32_t minWidth, int32_t minHeight)
{
    RECT frame {};
    if (hWnd == 0 || !GetWindowRect(hWnd, &frame))
        return {};
    int steps = 0;
    for (HWND parent = GetParent(hWnd); parent != 0 && steps < kLongestParentChain;
         parent = GetParent(parent), ++steps) {
        RECT r;
        if (!GetWindowRect(parent, &r))
            continue;
        // Compared with the frame as narrowed so far, so it can only shrink. For a window from 0
        // to 500, a parent from 10 to 400 replaces it, and a next one from 5 to 450 is then passed
        // over.
        const bool inside
            = r.left > frame.left && r.right < frame.right && r.top > frame.top && r.bottom < frame.bottom;
        if (inside && r.right - r.left >= minWidth && r.bottom - r.top >= minHeight)
            frame = r;
    }
    // Left and top are settled first because right and bottom are held to at least them. A window
    // from 2000 to 2100 on a width of 1920 ends as 2000 to 2000, empty and not negative.
    frame.left = std::max<int32_t>(frame.left, 0);
    frame.top = std::max<int32_t>(frame.top, 0);
    frame.right = std::max<int32_t>(std::min<int32_t>(frame.right, width), frame.left);
    frame.bottom = std::max<int32_t>(std::min<int32_t>(frame.bottom, height), frame.top);
    return frame;
}
