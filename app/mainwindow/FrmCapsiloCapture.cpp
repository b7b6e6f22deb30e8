/*
 * Connects the main window's events with the capture code: requests go to ModCaptureRequest with
 * the window's output run, and a timer tick notes the window under the pointer.
 */
#include "app/capture/CaptureState.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/MakroState.h"
#include "app/profiles/run/ModCaptureRequest.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/Timer.h"

void FrmCapsilo::ActivateCapture(int16_t)
{
    ModCaptureRequest::ActivateCapture(Output.Run);
}

void FrmCapsilo::CaptureIt()
{
    ModCaptureRequest::CountdownCapture(Output.Run);
}

void FrmCapsilo::tmrHandle_Timer()
{
    platform::desktop::POINT at;
    // If the position can't be read, the window found earlier stays.
    if (platform::desktop::GetCursorPos(&at))
        capture_.WindowUnderCursor = platform::desktop::WindowFromPoint(at);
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
