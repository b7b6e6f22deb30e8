/*
 * Keeps a request log in call order; a form named in failing raises before it is recorded.
 */
#include "app/mainwindow/PanelWindows.h"

#include "platform/core/VbError.h"

void RecordedPanelWindows::Show(const std::string& form, bool ownedByMain)
{
    if (failing.contains(form))
        platform::core::raise(platform::core::vbErrCantCreateObject, form);
    shown.push_back(ownedByMain ? form + " owned" : form);
}
