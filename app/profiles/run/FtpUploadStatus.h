#pragma once

#include "app/delivery/FtpEvents.h"

class CaptureOutputHost;

// The main window's handlers of the FTP control's events: the upload's
// percentage and state in the status bar, a cancel by Escape, and a failure
// left in the status pane until the next connection.
class FtpUploadStatus : public FtpEvents {
public:
    explicit FtpUploadStatus(CaptureOutputHost& host)
        : host_(host)
    {
    }

    // Number 1 is also shown in a message box.
    void FtpError(const std::string& Error, const std::string& Func, int32_t ErrorNum) override;
    // 0 lists the login folder; 4 clears the progress, and the status pane
    // unless a failure came since the connection.
    void FtpMessage(int32_t MsgNum) override;
    // An empty file counts as sent whole.
    void FtpProgress(int32_t Total, int32_t Current) override;

    // Current / Total in percent, rounded to the nearest whole number
    // (halves to the even one) after adding one half, as the pane shows it.
    static int16_t Percent(int32_t Total, int32_t Current);

private:
    CaptureOutputHost& host_;
    bool failed_ = false;
};
