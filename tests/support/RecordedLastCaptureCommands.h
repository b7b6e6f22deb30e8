/*
 * Each command appends one fixed word to calls and does nothing else, so a test reads from the
 * list which commands ran, how often and in what order.
 */
#pragma once

#include "app/mainwindow/LastCaptureCommands.h"

#include <string>
#include <vector>

// The commands on the last capture, recorded by name.
class RecordedLastCaptureCommands : public LastCaptureCommands {
public:
    void PrintLastCapture() override { calls.push_back("print"); }
    void SaveLastCaptureAs() override { calls.push_back("save as"); }
    void ShowLastCaptureInViewer() override { calls.push_back("viewer"); }
    void LastCaptureToEditor() override { calls.push_back("editor"); }
    void MailLastCapture() override { calls.push_back("mail"); }
    std::vector<std::string> calls;
};
