/*
 * Turns FTP events into status bar text, progress and a possible disconnect. A connection message
 * resets failed_, an error sets it, and the upload's end reads it to decide whether the pane may
 * be cleared. Progress events show the percentage and poll the keyboard.
 */
#include "app/profiles/run/FtpUploadStatus.h"

#include "app/profiles/run/CaptureOutputHost.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/core/ProgramInfo.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"

#include <cmath>

namespace {

constexpr int32_t kShownError = 1;
constexpr int32_t kConnected = 0;
constexpr int32_t kUploaded = 4;
constexpr int kEscapeKey = 27;
constexpr char kSending[] = "Sende auf FTP Server...";

} // namespace

void FtpUploadStatus::FtpError(const std::string& Error, const std::string&, int32_t ErrorNum)
{
    if (ErrorNum == kShownError)
        platform::ui::MsgBox(Error, platform::ui::vbOKOnly, platform::core::programTitle());
    // Else the upload's end would clear the pane and the failure pass unseen.
    failed_ = true;
    host_.View.PaneStatus(Error);
    host_.View.RecalcLayout();
}

void FtpUploadStatus::FtpMessage(int32_t MsgNum)
{
    if (MsgNum == kConnected) {
        failed_ = false;
        host_.FTP().GetDirectoryListing("");
    } else if (MsgNum == kUploaded) {
        host_.View.ProgressValue(0);
        if (!failed_)
            host_.View.PaneStatus("");
    }
}

void FtpUploadStatus::FtpProgress(int32_t Total, int32_t Current)
{
    const int16_t percent = Percent(Total, Current);
    // Once per block: a pass that never sleeps, as the blocks come quickly.
    platform::ui::DoEventsBetweenWork();
    host_.View.ProgressRange(0, 100);
    host_.View.PaneStatus(kSending);
    host_.View.ProgressValue(percent);
    host_.View.RecalcLayout();
    // The high bit tells that Escape is down at this moment, so the key has to be held while a
    // block is reported.
    if (platform::desktop::GetAsyncKeyState(kEscapeKey) & 0x8000)
        host_.FTP().Disconnect();
}

int16_t FtpUploadStatus::Percent(int32_t Total, int32_t Current)
{
    if (Total == 0)
        return 100;
    // The division is done in double, so no integer product can overflow. 1 of 4 gives 25.5 and so
    // 26, 1 of 2 gives 50.5 and so 50, and a complete file gives 100.5 and stays at 100.
    return platform::core::checkedInteger(
        static_cast<int64_t>(std::nearbyint(double(Current) / Total * 100 + 0.5)));
}
