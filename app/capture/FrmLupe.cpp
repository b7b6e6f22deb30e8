#include "app/capture/FrmLupe.h"

#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/capture/FrozenOverlay.h"
#include "app/capture/MagnifierPlace.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

using namespace platform::forms;

namespace {
constexpr int32_t kRepaintInterval = 20;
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
    desktopWindow_ = platform::desktop::GetDesktopWindow();
    desktopDC_ = platform::desktop::GetDC(desktopWindow_);
}

void FrmLupe::Form_Unload(int16_t&)
{
    if (desktopDC_)
        platform::desktop::ReleaseDC(desktopWindow_, desktopDC_);
    desktopDC_ = 0;
    desktopWindow_ = 0;
}

platform::gdi::HDC FrmLupe::source() const
{
    if (state_.PolygonSelectionActive)
        return desktopDC_;
    if (state_.FrozenSelectionActive && pictures_.Overlay)
        return pictures_.Overlay->Picture1hDC();
    if (state_.FreehandSelectionActive && pictures_.RegionOverlay)
        return pictures_.RegionOverlay->Picture1hDC();
    return 0;
}

void FrmLupe::Timer1_Timer() { }
