#pragma once

#include "platform/ole/StdPicture.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

class clsToolTip;

// What a capture run shows of itself in the main window: the window shown
// and hidden, the preview, the countdown, the tray icon and its tip, the
// status panes, the capture button's fade and tooltip, and the problem
// report. The main window is the one implementation.
class CaptureView {
public:
    virtual ~CaptureView() = default;

    virtual void ShowMainWindow() = 0;
    // Hidden and repainted at once.
    virtual void HideMainWindow() = 0;
    // The preview DragPanel cleared and showing the picture.
    virtual void ShowLastCapture(const platform::ole::Picture& picture) = 0;
    // The countdown window, shown without waiting; it starts the capture.
    virtual void ShowCounter() = 0;

    virtual void AddTrayIcon() = 0;
    virtual void RemoveTrayIcon() = 0;
    // The tray icon's tip: the product and version line, then these lines.
    virtual void ModifyTrayTip(const std::vector<std::string>& lines) = 0;

    // The status pane PaneStatus: its text and tooltip, always the same.
    virtual void PaneStatus(const std::string& text) = 0;
    virtual void ProgressRange(int32_t minimum, int32_t maximum) = 0;
    virtual void ProgressValue(int32_t value) = 0;
    // The ribbon's layout after a pane changed.
    virtual void RecalcLayout() = 0;
    // The hot-key pane 300: its tooltip and its text, the same line.
    virtual void HotKeyPane(const std::string& line) = 0;

    // The capture button: its fade to an opacity in percent, its
    // container's window and the window's one tooltip.
    virtual void FadeCaptureButton(int32_t opacity) = 0;
    virtual platform::ui::Hwnd CaptureButtonWindow() = 0;
    virtual clsToolTip& ToolTip() = 0;

    // The failure in the problem report with the handler's block
    // "Source:" handler, "Location:" location.
    virtual void ReportFailure(const std::exception& failure, const std::string& handler, long location) = 0;
};
