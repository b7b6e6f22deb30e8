/*
 * Paints an enlarged piece of the screen around the pointer, renewed by a timer every 20
 * milliseconds. Each tick asks for the picture that suits the selection in progress, stretches it
 * over the window and draws the cross on top. The live desktop's device context is taken on
 * loading and given back on unloading.
 */
#include "app/capture/FrmLupe.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrozenOverlay.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/core/Convert.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/Blit.h"

using namespace platform::forms;

namespace {
constexpr int32_t kRepaintInterval = 20;
constexpr uint32_t kCrossColor = 0xFF00;
// Pixels between the cross's ends and the window's edges.
constexpr double kCrossInset = 10;
} // namespace

FrmLupe::FrmLupe(CaptureState& state, CapturePictures& pictures)
    : Form("FrmLupe")
    , state_(state)
    , pictures_(pictures)
{
    dressCompanion(*this, kWidth, kHeight);
}

void FrmLupe::createControls()
{
    static const ControlRow<FrmLupe> controls[] = {
        { "PicSkin", field<&FrmLupe::PicSkin> },
        { "Timer1", field<&FrmLupe::Timer1> },
    };
    makeControls(*this, controls);
    loadSkin(*this, *PicSkin, "Lupe.png");
    Timer1->Interval(kRepaintInterval);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
}

void FrmLupe::Form_Load()
{
    shapeCompanion(*this, *PicSkin);
    const platform::desktop::HWND desktop = platform::desktop::GetDesktopWindow();
    // Gives back a context left from an earlier load before GetDC asks for another.
    desktopDC_.reset();
    desktopDC_.emplace(desktop, platform::desktop::GetDC(desktop));
}

void FrmLupe::Form_Unload(int16_t&)
{
    desktopDC_.reset();
}

// The order decides when several flags are set: a frozen overlay wins over the polygon's live
// screen, and that over the freehand overlay. A frozen selection whose overlay is missing falls
// through to the later tests.
platform::gdi::HDC FrmLupe::source() const
{
    if (state_.FrozenSelectionActive && pictures_.Overlay)
        return pictures_.Overlay->Picture1hDC();
    if (state_.PolygonSelectionActive)
        return desktopDC_ ? desktopDC_->get() : 0;
    if (state_.FreehandSelectionActive && pictures_.RegionOverlay)
        return pictures_.RegionOverlay->Picture1hDC();
    return 0;
}

void FrmLupe::Timer1_Timer()
{
    using platform::core::roundHalfEven;
    platform::desktop::POINT cursor;
    platform::desktop::GetCursorPos(&cursor);
    Cls();
    ScaleMode(vbPixels);
    const auto w = static_cast<int32_t>(roundHalfEven(ScaleWidth()));
    const auto h = static_cast<int32_t>(roundHalfEven(ScaleHeight()));
    // Twice enlarged: half the window's size, around the pointer.
    const auto sw = static_cast<int32_t>(roundHalfEven(w * 0.5));
    // A height of 150 pixels gives 75 source rows, starting 75 / 2 = 37 above the pointer; a width
    // of 149 gives 74.5, which rounds to the even 74.
    const auto sh = static_cast<int32_t>(roundHalfEven(h * 0.5));
    // Without a source the window stays cleared, with at most the cross on it.
    if (const platform::gdi::HDC from = source())
        platform::gdi::StretchBlt(
            hDC(), 0, 0, w, h, from, cursor.x - sw / 2, cursor.y - sh / 2, sw, sh, platform::gdi::SRCCOPY);
    // The polygon overlay's own cross-hair shows in the live screen.
    if (!state_.PolygonSelectionActive) {
        DrawWidth(2);
        Line(kCrossInset, h / 2.0, w - kCrossInset, h / 2.0, kCrossColor);
        Line(w / 2.0, kCrossInset, w / 2.0, h - kCrossInset, kCrossColor);
    }
    Refresh();
}
