#pragma once

// The main window's commands on the result of the last capture: the capture
// buffer's picture or the file written for it.
class LastCaptureCommands {
public:
    virtual ~LastCaptureCommands() = default;
    virtual void PrintLastCapture() = 0; // 704
    virtual void SaveLastCaptureAs() = 0; // 705
    virtual void ShowLastCaptureInViewer() = 0; // 1028
    virtual void LastCaptureToEditor() = 0; // 1066
    virtual void MailLastCapture() = 0; // 7008
};
