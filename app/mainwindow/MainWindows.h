#pragma once

#include "platform/core/VbError.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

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

// Until the windows are there, each show is recorded as "FrmName", with
// " owned" when it has an owner, and a page as "Show_Tab n"; made records
// which windows exist, so a second show makes none.
class RecordedMainWindows : public MainWindows {
public:
    void Show(Window window, platform::forms::Form* owner = nullptr) override
    {
        if (failing.contains(window))
            platform::core::raise(platform::core::vbErrObjectNotSet, name(window));
        made.insert(window);
        calls.push_back(name(window) + (owner ? " owned" : ""));
    }
    void Show_Tab(int32_t index) override { calls.push_back("Show_Tab " + std::to_string(index)); }

    static std::string name(Window window)
    {
        static const char* const names[] = { "FrmKonvert", "FrmEdit", "FrmInfo", "FrmMakros", "FrmMakroNew",
            "FrmUpdate", "FrmAufnahmen", "FrmOptionen", "FrmOptionsEffekte", "FrmGroups", "FrmFolder",
            "FrmGifOptions", "FrmOptionsFile", "FrmOptionsPrinter", "FrmOptionsPDF", "FrmOptionsFTP",
            "FrmOptionsEmail", "FrmApplication" };
        return names[window];
    }

    std::vector<std::string> calls;
    std::set<Window> made;
    // Windows whose show raises.
    std::set<Window> failing;
};
