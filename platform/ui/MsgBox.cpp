/*
 * Sends message boxes through one replaceable handler held in a function-local static. MsgBox
 * fills in the title and calls it; setMsgBoxHandler swaps it.
 */
#include "platform/ui/MsgBox.h"

#include "platform/core/ProgramInfo.h"

#include <cstdio>

namespace platform::ui {

namespace {

int firstButton(int style)
{
    // The low three bits select the button set; icon and default-button flags are dropped. vbYesNo
    // + vbQuestion is 36, and 36 & 7 = 4, so vbYes.
    switch (style & 7) {
    case vbOKOnly:
    case vbOKCancel:
        return vbOK;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    default:
        return vbOK;
    }
}

MsgBoxHandler& handler()
{
    static MsgBoxHandler current = [](const std::string& prompt, int style, const std::string& title) {
        std::fprintf(stderr, "[%s] %s\n", title.c_str(), prompt.c_str());
        return firstButton(style);
    };
    return current;
}

} // namespace

int MsgBox(const std::string& prompt, int style, const std::string& title)
{
    return handler()(prompt, style, title.empty() ? platform::core::programTitle() : title);
}

MsgBoxHandler setMsgBoxHandler(MsgBoxHandler next)
{
    // The move leaves the stored handler in an unspecified state, so the new one must be assigned
    // at once.
    MsgBoxHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace platform::ui
