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

// Who shows message boxes. The windowing layer installs its dialog; until then
// (and in tests that install a recorder) the prompt goes to the handler, and
// the default one prints it to standard error and answers the first button.
using MsgBoxHandler = std::function<int(const std::string& prompt, int style, const std::string& title)>;
// Installs a handler and returns the one it replaced.
MsgBoxHandler setMsgBoxHandler(MsgBoxHandler handler);

} // namespace platform::ui
