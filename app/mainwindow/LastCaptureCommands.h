#pragma once

#include <string>
#include <vector>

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

// Until the commands are there, they are recorded by name.
class RecordedLastCaptureCommands : public LastCaptureCommands {
public:
    void PrintLastCapture() override { calls.push_back("print"); }
    void SaveLastCaptureAs() override { calls.push_back("save as"); }
    void ShowLastCaptureInViewer() override { calls.push_back("viewer"); }
    void LastCaptureToEditor() override { calls.push_back("editor"); }
    void MailLastCapture() override { calls.push_back("mail"); }
    std::vector<std::string> calls;
};
