/*
 * Lets the user pick one window from a frozen desktop and puts its picture into CapturedPic.
 * Loading resets the pick and opens WindowPicking; mouse moves and the timer both feed its follow,
 * and a release resolves the window, copies its rectangle and unloads. Form_Unload turns a missing
 * pick into a cancellation and clears FrozenSelectionActive, so picked_ must be final before
 * Unload is called.
 */
#include "app/capture/FrmCBM.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/MagnifierPlace.h"
#include "app/capture/ModCapModes.h"
#include "app/capture/ModCapMouse.h"
#include "app/profiles/clsMakro.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;
using platform::core::resumeNext;

namespace {
constexpr int16_t kObjectEscape = 0x1B;
}

FrmCBM::FrmCBM(CaptureState& state, CapturePictures& pictures, const clsMakro& currentMakro)
    : Form("FrmCBM")
    , state_(state)
    , pictures_(pictures)
    , currentMakro_(currentMakro)
{
    DressOverlay(*this);
}

void FrmCBM::createControls()
{
    static const ControlRow<FrmCBM> controls[] = {
        { "Sh", field<&FrmCBM::Sh> },
        { "tMousMove", field<&FrmCBM::tMousMove> },
    };
    makeControls(*this, controls);
    picking_.dress(*Sh, *tMousMove, [this](float x, float y) { picking_.follow(x, y); });
}

void FrmCBM::Form_Load()
{
    // A pick left from an earlier load would keep Form_Unload from reporting a cancel.
    picked_ = false;
    picking_.open(*this, state_, pictures_, kCellSize);
}

void FrmCBM::Form_MouseMove(int16_t, int16_t, float X, float Y)
{
    picking_.follow(X, Y);
}

void FrmCBM::Form_MouseDown(int16_t, int16_t, float, float)
{
    picking_.hideFrame();
}

void FrmCBM::Form_MouseUp(int16_t, int16_t, float, float)
{
    picking_.hideFrame();
    platform::desktop::HWND window = 0;
    // An error in the lookup leaves window at 0, which then counts as a cancel.
    resumeNext([&] { window = picking_.windowAtCursor(); });
    // A release where the map has no window picks nothing: the overlay
    // closes as cancelled and ObjectCapHWND keeps the last pick.
    if (window != 0) {
        // Stored first, because copyPicked reads the handle from state_. If the copy raises an
        // error, picked_ stays false and the capture ends as cancelled.
        state_.ObjectCapHWND = window;
        resumeNext([&] { picked_ = copyPicked(); });
        if (picked_ && currentMakro_.CapMouse == 1)
            ModCapMouse::CapMouse(
                state_, currentMakro_.Quelle, loaded(pictures_.CapturedPic), state_.ObjectCapHWND);
    }
    Unload();
}

bool FrmCBM::copyPicked()
{
    PictureBox& buffer = loaded(pictures_.CapturedPic);
    platform::desktop::RECT r;
    // A window gone since the map was made has nothing to copy.
    if (!platform::desktop::GetWindowRect(state_.ObjectCapHWND, &r) || r.right <= r.left || r.bottom <= r.top)
        return false;
    buffer.Picture(nullptr);
    buffer.ScaleMode(vbPixels);
    buffer.BorderStyle(0);
    // The size is set in twips: at 15 twips a pixel, a window 200 pixels wide gives 3000.
    buffer.Width((r.right - r.left) * Screen().TwipsPerPixelX());
    buffer.Height((r.bottom - r.top) * Screen().TwipsPerPixelY());
    ModCapModes::PaintWindowOfCopy(buffer, picking_.frozen(), r);
    // Makes what was painted the box's own picture, which is where the result is expected.
    buffer.Picture(buffer.Image());
    buffer.ScaleMode(vbTwips);
    return true;
}

void FrmCBM::Form_KeyDown(int16_t& KeyCode, int16_t)
{
    if (KeyCode != kObjectEscape)
        return;
    state_.FrozenSelectionCancelled = true;
    Unload();
}

void FrmCBM::Form_Unload(int16_t&)
{
    if (!picked_)
        state_.FrozenSelectionCancelled = true;
    picking_.close();
    state_.FrozenSelectionActive = false;
}
