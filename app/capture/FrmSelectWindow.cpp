/*
 * Runs the window picker from opening to unloading. Pointer moves, whether they come from the form
 * or from the callback given to picking_.dress, meet in track, which moves the frame and then the
 * size label. A press only hides the frame; the release, on the form or on the label, runs pick,
 * which stores either the window or the cancel flag in run_.State and unloads. Form_Unload clears
 * WindowSelection, so that flag falls after a pick and after Escape alike.
 */
#include "app/capture/FrmSelectWindow.h"

#include "app/capture/CaptureRun.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/core/VbError.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"

#include <memory>

using namespace platform::forms;
using platform::core::resumeNext;

namespace {
constexpr int16_t kPickerEscape = 0x1B;
}

FrmSelectWindow::FrmSelectWindow(CaptureState& state, CapturePictures& pictures, CaptureRun& run)
    : Form("FrmSelectWindow")
    , state_(state)
    , pictures_(pictures)
    , run_(run)
{
    DressOverlay(*this);
}

void FrmSelectWindow::createControls()
{
    static const ControlRow<FrmSelectWindow> controls[] = {
        { "Sh", field<&FrmSelectWindow::Sh> },
        { "tMousMove", field<&FrmSelectWindow::tMousMove> },
        { "LXY", field<&FrmSelectWindow::LXY>, "", 0, 0, {}, {}, 0, "400 X 400" },
    };
    makeControls(*this, controls);
    picking_.dress(*Sh, *tMousMove, [this](float x, float y) { track(x, y); });
    LXY->Font(std::make_shared<platform::ole::StdFont>("Arial", 12, true));
    LXY->ForeColor(kLabelColor);
    LXY->BackColor(kLabelBack);
    LXY->BackStyle(vbOpaque);
    LXY->AutoSize(true);
    // The label can lie under the pointer, where a release does not reach Form_MouseUp, so it
    // picks as well.
    LXY->MouseUp = [this](int16_t, int16_t, float, float) { pick(); };
}

void FrmSelectWindow::Open()
{
    try {
        Show();
        TopMost(true);
    } catch (...) {
        // An error from Unload is dropped here, so the flag is still cleared and the caller gets
        // the error that stopped the opening.
        resumeNext([this] { Unload(); });
        run_.State.WindowSelection = 0;
        throw;
    }
}

void FrmSelectWindow::Form_Load()
{
    picking_.open(*this, state_, pictures_, kCellSize);
}

void FrmSelectWindow::Form_MouseMove(int16_t, int16_t, float X, float Y)
{
    track(X, Y);
}

void FrmSelectWindow::track(float X, float Y)
{
    if (picking_.follow(X, Y))
        resumeNext([&] { placeLabel(); });
}

void FrmSelectWindow::placeLabel()
{
    const platform::desktop::RECT& frame = picking_.frame();
    const double tppx = Screen().TwipsPerPixelX(), tppy = Screen().TwipsPerPixelY();
    // The caption is set before the position because AutoSize changes the width that the centring
    // uses. With 15 twips per pixel, a frame from 100 to 300 and a label 1200 twips wide, left is
    // 1500 + 1500 - 600 = 2400.
    LXY->Caption(std::to_string(frame.right - frame.left) + " X " + std::to_string(frame.bottom - frame.top));
    const double left = frame.left * tppx + (frame.right - frame.left) * tppx / 2 - LXY->Width() / 2;
    const double top = frame.top == 0 ? 0 : frame.top * tppy - kLabelAbove;
    LXY->Move(left, top);
}

void FrmSelectWindow::Form_MouseDown(int16_t, int16_t, float, float)
{
    picking_.hideFrame();
}

void FrmSelectWindow::Form_MouseUp(int16_t, int16_t, float, float)
{
    pick();
}

void FrmSelectWindow::pick()
{
    // Hidden here too, since a press on the label does not pass through Form_MouseDown.
    picking_.hideFrame();
    platform::desktop::HWND window = 0;
    // A failed lookup leaves window at 0 and so ends as a cancelled selection.
    resumeNext([&] { window = picking_.windowAtCursor(); });
    // A release where the map has no window picks nothing: the window
    // picked last time is not what the user pointed at.
    if (window == 0)
        run_.State.WindowSelectionCancelled = true;
    else {
        run_.State.WindowCapHWND = window;
        // The handle is already stored, so a refused focus change does not undo the pick.
        resumeNext([&] { platform::ui::SetFocus(window); });
    }
    Unload();
}

void FrmSelectWindow::Form_KeyDown(int16_t& KeyCode, int16_t)
{
    if (KeyCode != kPickerEscape)
        return;
    run_.State.WindowSelectionCancelled = true;
    run_.State.WindowSelection = 0;
    Unload();
}

void FrmSelectWindow::Form_Unload(int16_t&)
{
    picking_.close();
    run_.State.WindowSelection = 0;
}
