#pragma once

#include "app/foundation/FoundationState.h"

namespace platform::forms {
class Form;
}
class FrmSelectLanguage;
class FrmSplash;

// The windows that the program's start uses.
struct StartupWindows {
    FrmSelectLanguage& chooser;
    FrmSplash& splash;
    platform::forms::Form& mainWindow;
};

namespace ModMain {

// The program's start: the language (asked on the very first start), the
// test for a running instance (which ends this one), the check of the
// settings store, the skin style, the splash window and the main window's
// load. Only a store that cannot keep the settings shows a message; any other
// step that fails with a run-time error is skipped, while a fault of the
// program passes on to the last handler. When it returns and no window is
// loaded, the program ends.
void Main(FoundationState& state, StartupWindows& windows);

} // namespace ModMain
