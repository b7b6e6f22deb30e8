#pragma once

#include <functional>
#include <string>

namespace platform::ui {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// A modal message box; an empty title takes the program's title. Returns the
// button the user pressed.
int MsgBox(const std::string& prompt, int style = vbOKOnly, const std::string& title = {});

// Who shows message boxes. ensureApplication() installs the Qt dialog; before
// that the default handler prints the prompt to standard error and answers
// the first button. Tests install a recorder and put the previous one back.
using MsgBoxHandler = std::function<int(const std::string& prompt, int style, const std::string& title)>;
// Installs a handler and returns the one it replaced.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

} // namespace platform::ui
