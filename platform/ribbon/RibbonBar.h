#pragma once

#include "platform/ribbon/CommandBar.h"
#include "platform/ribbon/RibbonControls.h"
#include "platform/ribbon/RibbonTabs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ribbon {

class BarOwner;

// The application button at the left of a ribbon bar: an icon and a menu.
class SystemButton {
public:
    SystemButton(std::function<void()> changed, BarOwner* owner);
    int32_t IconId() const { return iconId_; }
    void IconId(int32_t value);
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    // The menu's commands.
    ribbon::CommandBar& CommandBar() { return menu_; }

private:
    std::function<void()> changed_;
    int32_t iconId_ = 0;
    std::string caption_;
    ribbon::CommandBar menu_;
};

// A ribbon bar: the application button, the quick-access buttons, the
// controls added to the bar itself and, when it has any, tabs of groups.
class RibbonBar {
public:
    RibbonBar(std::string name, std::function<void()> changed, BarOwner* owner = nullptr);

    const std::string& Name() const { return name_; }
    SystemButton& AddSystemButton();
    // Null until AddSystemButton.
    SystemButton* systemButton() const { return systemButton_.get(); }
    RibbonControls& Controls() { return controls_; }
    const RibbonControls& Controls() const { return controls_; }
    // Buttons beside the application button, in the order added.
    RibbonControls& QuickAccessControls() { return quickAccess_; }
    const RibbonControls& QuickAccessControls() const { return quickAccess_; }
    // The docking flags asked for (the bar docks at the top in any case).
    int32_t DockingFlags() const { return docking_; }
    void EnableDocking(int32_t flags) { docking_ = flags; }

    // A position past the last tab inserts at the end; the first tab
    // inserted is selected until another is.
    RibbonTab& InsertTab(int32_t position, std::string caption);
    int32_t TabCount() const { return static_cast<int32_t>(tabs_.size()); }
    // From 0; 9 outside.
    RibbonTab& Tab(int32_t index) const;
    auto begin() const { return tabs_.begin(); }
    auto end() const { return tabs_.end(); }
    RibbonTab* SelectedTab() const { return selected_; }
    void SelectedTab(RibbonTab* tab);
    // Only the tab row shows while minimised.
    bool Minimized() const { return minimized_; }
    void Minimized(bool value);
    // The first control with the id on the bar or in its tabs, or null.
    RibbonControl* Find(int32_t id) const;

    // Settings this bar keeps without drawing anything differently.
    void Call107() { }
    bool Flag115() const { return flag115_; }
    void Flag115(bool value) { flag115_ = value; }
    bool Flag117() const { return flag117_; }
    void Flag117(bool value) { flag117_ = value; }
    bool Flag124() const { return flag124_; }
    void Flag124(bool value) { flag124_ = value; }
    // A control of the bar that is shown nowhere, whatever its state.
    RibbonControl& Control120() { return control120_; }

private:
    std::string name_;
    std::function<void()> changed_;
    BarOwner* owner_;
    std::unique_ptr<SystemButton> systemButton_;
    RibbonControls controls_;
    RibbonControls quickAccess_;
    int32_t docking_ = 0;
    bool flag115_ = false;
    bool flag117_ = true;
    bool flag124_ = true;
    RibbonControl control120_;
    std::vector<std::unique_ptr<RibbonTab>> tabs_;
    RibbonTab* selected_ = nullptr;
    bool minimized_ = false;
};

} // namespace platform::ribbon
