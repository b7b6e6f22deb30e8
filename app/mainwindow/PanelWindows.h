#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// The windows that the side panel's buttons open, and the main menu's two
// popups. Each window is the single default instance of its class, named
// by that class ("FrmOptionsFile"), created on first use and shown
// modeless; the window edits the current profile or the options itself.
class PanelWindows {
public:
    virtual ~PanelWindows() = default;
    // ownedByMain: with the main window as owner, else without one. A window
    // that cannot be shown raises.
    virtual void Show(const std::string& form, bool ownedByMain) = 0;
    // The picture browser's page: 0 browser, 3 slide show. The call may
    // change the variable.
    virtual void ShowEditTab(int32_t& index) = 0;
    // "SourceMenu" or "TargetMenu" as a popup at the mouse; a choice arrives
    // as a main command.
    virtual void ShowPopup(const std::string& menu) = 0;
};

// Until the windows and the main ribbon are joined, what was asked is
// recorded; a window named in failing raises instead.
class RecordedPanelWindows : public PanelWindows {
public:
    void Show(const std::string& form, bool ownedByMain) override;
    void ShowEditTab(int32_t& index) override
    {
        shown.push_back("FrmEdit.Show_Tab " + std::to_string(index));
    }
    void ShowPopup(const std::string& menu) override { shown.push_back("popup " + menu); }

    // "FrmOptionen owned", "FrmMakroNew", ...
    std::vector<std::string> shown;
    std::set<std::string> failing;
};
