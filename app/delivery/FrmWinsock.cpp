/*
 * Runs one restartable wait on a form's timer and passes its end on to WaitOver, if set.
 */
#include "app/delivery/FrmWinsock.h"

#include "platform/forms/Timer.h"

FrmWinsock::FrmWinsock()
    : Form("FrmWinsock")
{
    ShowInTaskbar(false);
}

void FrmWinsock::createControls()
{
    TWait = &add<platform::forms::Timer>("TWait");
    TWait->TimerEvent = [this] {
        if (WaitOver)
            WaitOver();
    };
}

void FrmWinsock::StopWait()
{
    if (Loaded())
        TWait->Enabled(false);
}

void FrmWinsock::RestartWait(int32_t milliseconds)
{
    if (!Loaded())
        Load();
    // Switched off first so that the full interval counts from now, even during a running wait.
    TWait->Enabled(false);
    TWait->Interval(milliseconds);
    TWait->Enabled(true);
}
