#pragma once

#include "app/profiles/run/CaptureOutputHost.h"
#include "app/profiles/run/CaptureStageHost.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace platform::forms {
class Timer;
}
class clsToolTip;

// The main window as a capture request, its hot keys and the capture run
// work on it, beyond what the picture stages and the delivery take: its
// three capture timers, the countdown, the capture button, the hot-key
// window, the sources and the run's flags. The main window is the one
// implementation; the stages and the delivery see the same object.
class CaptureRunHost : public CaptureStageHost, public CaptureOutputHost {
public:
    // The one-shot delay before a capture, the repeat clock and the wait
    // after hiding the main window.
    virtual platform::forms::Timer& tmrCapture() = 0;
    virtual platform::forms::Timer& tmrAutoCap() = 0;
    virtual platform::forms::Timer& TWait() = 0;
    // Ticks of the running repetition; 0 while none runs.
    virtual int32_t& CapCounter() = 0;
    // True from the start of a capture run to its end, its waits included.
    virtual bool& CaptureRunning() = 0;

    // Hidden and repainted at once.
    virtual void HideMainWindow() = 0;
    // The countdown window, shown without waiting; it starts the capture.
    virtual void ShowCounter() = 0;
    // A timed capture that keeps the main window keeps a copy of the cursor.
    virtual void KeepCursorCopy() = 0;
    // The failure in the problem report with the handler's block
    // "Source:" handler, "Location:" location.
    virtual void ReportFailure(const std::exception& failure, const std::string& handler, long location) = 0;

    // The capture button: its fade to an opacity in percent, its
    // container's window and the window's one tooltip.
    virtual void FadeCaptureButton(int32_t opacity) = 0;
    virtual platform::ui::Hwnd CaptureButtonWindow() = 0;
    virtual clsToolTip& ToolTip() = 0;

    // The hot-key window's registrations. Modifiers: Alt 1, Ctrl 2, Shift 4;
    // a refused key has shown its message and gives false.
    virtual bool RemoveAllHotkeys() = 0;
    virtual bool AddHotkey(int32_t keyCode, int32_t modifiers, int32_t id) = 0;
    // The hot-key pane 300: its tooltip and its text, the same line.
    virtual void HotKeyPane(const std::string& line) = 0;
    // The tray icon's tip: the product and version line, then these lines.
    virtual void ModifyTrayTip(const std::vector<std::string>& lines) = 0;

    // The run's flags, shared with the sources and the window picker.
    virtual int16_t& CaptureOK() = 0;
    virtual int16_t& WindowSelection() = 0;
    virtual bool& WindowSelectionCancelled() = 0;
    virtual platform::ui::Hwnd& WindowCapHWND() = 0;
    // The program-wide watermark switch.
    virtual bool AddWatermark() const = 0;
    virtual void RemoveTrayIcon() = 0;
    // The capture source of that Quelle; false when it has none.
    virtual bool CaptureSource(int16_t quelle) = 0;
    // The window picker, shown without waiting; false when there is none.
    virtual bool ShowWindowPicker() = 0;
    virtual void CapChosenWindow(platform::ui::Hwnd& window) = 0;
};
