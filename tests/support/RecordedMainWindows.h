#pragma once

#include "app/dialogs/MainWindows.h"

#include <set>
#include <string>
#include <vector>

// A test's windows: each show is recorded as "FrmName", with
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
