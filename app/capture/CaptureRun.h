#pragma once

#include "platform/desktop/Desktop.h"

#include <cstdint>
#include <string>

// The main window's capture run and profile panel, as the capture engine's
// hot keys, countdown and sources call them. The main window is the one
// implementation.
class CaptureRun {
public:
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

    // True while a capture run is under way, its waits included: a hot key
    // pressed then neither selects its profile nor requests a capture.
    bool CaptureRunning = false;
    // True (-1) once the source has left its result in CapturedPic.
    int16_t CaptureOK = 0;
    // True while the countdown window is loaded.
    int16_t CounterVisible = 0;
    // True while the window picker is open.
    int16_t WindowSelection = 0;
    // Set by the picker when Escape closes it: the run then captures
    // nothing. Cleared as the picker opens.
    bool WindowSelectionCancelled = false;
    // The window last picked; 0 until the first pick.
    platform::desktop::HWND WindowCapHWND = 0;
    // 1-based position of the selected profile in MakroCollection and on
    // the profile panel; the hot keys set it before they select a profile.
    int16_t SelectedMakroIndex = 0;
};
