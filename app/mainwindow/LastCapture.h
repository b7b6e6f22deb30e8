#pragma once

#include "app/mainwindow/LastCaptureCommands.h"

#include <cstdint>

class CaptureOutputHost;

// The main window's commands on the last capture: printed on the chosen
// printer, saved under a chosen name, opened in the desktop's viewer, put
// into the editor, mailed.
class LastCapture : public LastCaptureCommands {
public:
    explicit LastCapture(CaptureOutputHost& host)
        : host_(host)
    {
    }

    // Nothing before the first capture. The picture at its own size when it
    // fits the printable area, else the option chosen: fitted to the page,
    // or one strip of the page's height per page across the page's width.
    void PrintLastCapture() override;
    // Nothing before the first capture; a cancel or failure ends it silently.
    void SaveLastCaptureAs() override;
    void ShowLastCaptureInViewer() override;
    // The canvas is not fitted to it.
    void LastCaptureToEditor() override;
    // Nothing while no capture has a file.
    void MailLastCapture() override;

    // The print options window's last choice: 0 fit to page, 1 fit to the
    // page's width.
    int16_t PrinterOptionValue = 0;

private:
    CaptureOutputHost& host_;
    bool printing_ = false;
};
