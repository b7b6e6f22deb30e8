#pragma once

#include "platform/core/VbError.h"

#include <cstdint>

namespace platform::forms {
class Form;
}

// The windows of later subsystems that the main window opens. Each is the
// one default instance of its window, made when first shown and kept; it is
// shown modeless, with the given owner or none.
class MainWindows {
public:
    enum Window {
        FrmKonvert,
        FrmEdit,
        FrmInfo,
        FrmMakros,
        FrmMakroNew,
        FrmUpdate,
        FrmAufnahmen,
        FrmOptionen,
        FrmOptionsEffekte,
        FrmGroups,
        FrmFolder,
        // The output targets' option dialogs.
        FrmGifOptions,
        FrmOptionsFile,
        FrmOptionsPrinter,
        FrmOptionsPDF,
        FrmOptionsFTP,
        FrmOptionsEmail,
        FrmApplication,
    };
    virtual ~MainWindows() = default;
    // A window that cannot be shown raises.
    virtual void Show(Window window, platform::forms::Form* owner = nullptr) = 0;
    // The picture browser's page: 0 browser, 3 slide show.
    virtual void Show_Tab(int32_t index) = 0;
};
