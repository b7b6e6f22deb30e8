#include "app/capture/CaptureState.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/ModCaptureRequest.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Timer.h"

void FrmCapsilo::ActivateCapture(int16_t)
{
    ModCaptureRequest::ActivateCapture(Output);
}

void FrmCapsilo::CaptureIt()
{
    ModCaptureRequest::CountdownCapture(Output);
}

void FrmCapsilo::tmrHandle_Timer()
{
    platform::desktop::POINT at;
    if (platform::desktop::GetCursorPos(&at))
        capture_.WindowUnderCursor = platform::desktop::WindowFromPoint(at);
}

void FrmCapsilo::SetMakro(int16_t&, int16_t, bool, const std::string&)
{
    const int32_t delay = ModCaptureRequest::CaptureDelayInterval(makros_.CurrentMakro->CapDelay);
    makros_.panel().SetCaptureDelayInterval(delay);
    if (tmrCapture)
        tmrCapture->Interval(delay);
    ShowHotKeyInPane();
}

void FrmCapsilo::SetMakroChanged(bool flag)
{
    makros_.CurrentMakro->IsChanged = flag;
}

void FrmCapsilo::Arrange_Makros()
{
    makros_.panel().Arrange_Makros();
}

void FrmCapsilo::RestoreTrayIcon()
{
    TrayIconData = trayRecord();
    Shell_NotifyIcon(NIM_MODIFY, TrayIconData);
}

void FrmCapsilo::StopCaptureTimer()
{
    if (tmrCapture)
        tmrCapture->Enabled(false);
}
