#include "app/capture/FrmCounter.h"

#include "app/capture/CaptureRun.h"
#include "app/foundation/ModSkin.h"
#include "app/foundation/ModTRansWindow.h"
#include "app/foundation/ModTaskBar.h"
#include "app/profiles/clsMakro.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/Timer.h"

#include <memory>
#include <string>

using namespace platform::forms;

namespace {
// GetTaskBarMetric's "Align" of a task bar along the bottom edge.
constexpr int32_t kTaskBarBottom = 4;
constexpr int32_t kTick = 1000;
constexpr int16_t kShown = -1;
} // namespace

FrmCounter::FrmCounter(CaptureRun& run, const clsMakro& currentMakro, FoundationState& foundation)
    : Form("FrmCounter")
    , run_(run)
    , currentMakro_(currentMakro)
    , foundation_(foundation)
{
    Caption("Counter");
    BorderStyle(vbBSNone);
    StartUpPosition(vbStartUpManual);
    BackColor(0x404040);
    Width(kClientWidth);
    Height(kClientHeight);
}

void FrmCounter::createControls()
{
    static const ControlRow<FrmCounter> controls[] = {
        { "LCounter", field<&FrmCounter::LCounter>, "", 0, 300 },
        { "Timer1", field<&FrmCounter::Timer1> },
    };
    makeControls(*this, controls);
    LCounter->Font(std::make_shared<platform::ole::StdFont>("Arial", 48, true));
    LCounter->BackStyle(vbTransparent);
    LCounter->ForeColor(0xFFFFFF);
    LCounter->AutoSize(true);
    Timer1->Enabled(false);
    Timer1->TimerEvent = [this] { Timer1_Timer(); };
}

void FrmCounter::Form_Load()
{
    run_.State.CounterVisible = kShown;
    placeInCorner();
    // The form keeps it for its next load as well.
    TopMost(true);
    Set_Counter(currentMakro_.CapDelay);
    ModSkin::ApplyColorScheme(foundation_.Skin, foundation_.SkinStyle, *this);
    SetWindowTransparency(hWnd(), kAlpha);
}

void FrmCounter::placeInCorner()
{
    // The frame around the client area is the window manager's. One move
    // with the size worked out here: a size read back right after a move can
    // still be the old one while the window manager reframes the window.
    const double width = Width() - ScaleWidth() + kClientWidth;
    const double height = Height() - ScaleHeight() + kClientHeight;
    double top = Screen().Height() - height;
    if (GetTaskBarMetric("Align") == kTaskBarBottom)
        top -= GetTaskBarMetric("Height") * Screen().TwipsPerPixelY();
    Move(Screen().Width() - width, top, width, height);
}

void FrmCounter::Form_Resize()
{
    // The window manager's frame is known only once the window is shown; the
    // layer keeps the frame then, and the client area is put right again.
    if (ScaleWidth() != kClientWidth || ScaleHeight() != kClientHeight)
        placeInCorner();
}

void FrmCounter::Set_Counter(int16_t)
{
    count_ = currentMakro_.CapDelay;
    showCount();
    Timer1->Interval(kTick);
    Timer1->Enabled(true);
}

void FrmCounter::showCount()
{
    LCounter->Caption(std::to_string(count_));
    LCounter->Left((ScaleWidth() - LCounter->Width()) / 2);
}

void FrmCounter::Timer1_Timer()
{
    --count_;
    showCount();
    if (count_ < 1) {
        // Closed first, so that it is no part of the capture.
        Hide();
        Unload();
        run_.CaptureIt();
    }
}

void FrmCounter::Form_QueryUnload(int16_t&, int16_t)
{
    run_.State.CounterVisible = 0;
}
