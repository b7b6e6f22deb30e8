#include "app/capture/CapturePictures.h"
#include "app/capture/CaptureState.h"
#include "app/imaging/KeyColor.h"
#include "app/mainwindow/FrmCapsilo.h"
#include "app/profiles/MakroState.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/gdi/Icons.h"
#include "platform/ui/Application.h"
#include "platform/ui/DoEvents.h"

#include <algorithm>

namespace {

constexpr int16_t kTrue = -1;
constexpr int16_t kWindowSource = 4;
// The timer's longest interval, in milliseconds.
constexpr int32_t kLongestInterval = 65535;

// Holds the flag for one capture, also when a source raises.
class CaptureGuard {
public:
    explicit CaptureGuard(bool& flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    ~CaptureGuard() { flag_ = false; }
    CaptureGuard(const CaptureGuard&) = delete;
    CaptureGuard& operator=(const CaptureGuard&) = delete;

private:
    bool& flag_;
};

} // namespace

void FrmCapsilo::ActivateCapture(int16_t)
{
    if (capturing_)
        return;
    const clsMakro& makro = *makros_.CurrentMakro;
    if (makro.ShowCounter == 1) {
        if (makro.HideWindow == 1) {
            Hide();
            Refresh();
        }
        Counter.Show();
        return;
    }
    // Repeated capture is not there yet: its profiles get the single
    // capture after the delay.
    delayLeft_ = std::max<int32_t>(makro.CapDelay, 0) * 1000;
    tmrCapture->Interval(std::clamp(delayLeft_, 1, kLongestInterval));
    tmrCapture->Enabled(true);
}

void FrmCapsilo::tmrCapture_Timer()
{
    delayLeft_ -= tmrCapture->Interval();
    if (delayLeft_ > 0) {
        tmrCapture->Interval(std::min(delayLeft_, kLongestInterval));
        return;
    }
    tmrCapture->Enabled(false);
    if (makros_.CurrentMakro->HideWindow != 1)
        state_.ArrowCursorCopy = platform::gdi::CopyIcon(platform::desktop::GetCursor());
    CaptureIt();
}

void FrmCapsilo::tmrHandle_Timer()
{
    platform::desktop::POINT at;
    if (platform::desktop::GetCursorPos(&at))
        capture_.WindowUnderCursor = platform::desktop::WindowFromPoint(at);
}

void FrmCapsilo::CaptureIt()
{
    if (capturing_)
        return;
    CaptureGuard guard(capturing_);
    platform::forms::PictureBox& buffer = loaded(CapturedPic);
    buffer.AutoRedraw(true);
    CaptureOK = 0;
    buffer.BackColor(KeyColor);
    buffer.Width(1);
    buffer.Height(1);

    const int16_t quelle = makros_.CurrentMakro->Quelle;
    if (quelle == kWindowSource && settings_.SelectWindow == 1) {
        captureChosenWindow();
        return;
    }
    if (quelle >= 0 && quelle < SourceTable::kCount && Sources.ByQuelle[quelle])
        Sources.ByQuelle[quelle]();
}

void FrmCapsilo::captureChosenWindow()
{
    if (!Sources.ShowWindowPicker)
        return;
    WindowSelection = kTrue;
    WindowSelectionCancelled = false;
    Sources.ShowWindowPicker();
    platform::ui::DoEventsWhile([this] { return WindowSelection != 0; });
    platform::ui::DoEvents();
    // Escape on the picker is a cancel, not the window picked last time.
    if (WindowSelectionCancelled)
        return;
    platform::ui::SetFocus(WindowCapHWND);
    if (Sources.CapChosenWindow)
        Sources.CapChosenWindow(WindowCapHWND);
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
