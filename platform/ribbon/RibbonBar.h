#pragma once

#include "platform/ribbon/RibbonControls.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::ribbon {

// The application button at the left of a ribbon bar: an icon and a menu.
class SystemButton {
public:
    explicit SystemButton(std::function<void()> changed);
    int32_t IconId() const { return iconId_; }
    void IconId(int32_t value);
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    // The menu's commands.
    RibbonControls& CommandBar() { return menu_; }

private:
    std::function<void()> changed_;
    int32_t iconId_ = 0;
    std::string caption_;
    RibbonControls menu_;
};

// A ribbon bar. This first form has no tabs: it carries the application
// button and the controls added to the bar itself.
class RibbonBar {
public:
    RibbonBar(std::string name, std::function<void()> changed);

    const std::string& Name() const { return name_; }
    SystemButton& AddSystemButton();
    // Null until AddSystemButton.
    SystemButton* systemButton() const { return systemButton_.get(); }
    RibbonControls& Controls() { return controls_; }
    const RibbonControls& Controls() const { return controls_; }
    // The docking flags asked for (the bar docks at the top in any case).
    int32_t DockingFlags() const { return docking_; }
    void EnableDocking(int32_t flags) { docking_ = flags; }

private:
    std::string name_;
    std::function<void()> changed_;
    std::unique_ptr<SystemButton> systemButton_;
    RibbonControls controls_;
    int32_t docking_ = 0;
};

} // namespace platform::ribbon
