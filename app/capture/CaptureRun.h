#pragma once

#include "app/capture/CaptureRunState.h"

#include <cstdint>
#include <string>

// The main window's capture run and profile panel, as the capture engine's
// hot keys, countdown and sources call them, with the run's state. The main
// window is the one implementation.
class CaptureRun {
public:
    explicit CaptureRun(CaptureRunState& state)
        : State(state)
    {
    }
    virtual ~CaptureRun() = default;

    // Starts a capture request with CurrentMakro: the countdown, the start
    // or stop of repeated capture, or one capture after the profile's delay.
    // The argument is not used.
    virtual void ActivateCapture(int16_t unused) = 0;
    // One capture with CurrentMakro at once, as the countdown's end starts
    // it; a failure is reported in the problem report.
    virtual void CaptureIt() = 0;
    // Selects the profile button, shows CurrentMakro and sets the delay.
    virtual void SetMakro(int16_t& index, int16_t quelle, bool changeQuelle, const std::string& name) = 0;
    virtual void SetMakroChanged(bool flag) = 0;
    virtual void Arrange_Makros() = 0;
    // A selection cancelled by a key: the tray shows the main window's icon
    // again and no delayed or repeated capture follows.
    virtual void RestoreTrayIcon() = 0;
    virtual void StopCaptureTimer() = 0;

    // The run's flags, which the countdown, the picker and the sources set.
    CaptureRunState& State;

    // 1-based position of the selected profile in MakroCollection and on
    // the profile panel; the hot keys set it before they select a profile.
    int16_t SelectedMakroIndex = 0;
};
