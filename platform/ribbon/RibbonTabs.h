#pragma once

#include "platform/ribbon/RibbonControls.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ribbon {

class BarOwner;

// A group of a tab: a caption below its controls. Ids need not differ.
class RibbonGroup {
public:
    RibbonGroup(std::string caption, int32_t id, std::function<void()> changed, BarOwner* owner);

    const std::string& Caption() const { return caption_; }
    int32_t Id() const { return id_; }
    RibbonControls& Controls() { return controls_; }
    const RibbonControls& Controls() const { return controls_; }

private:
    std::string caption_;
    int32_t id_;
    RibbonControls controls_;
};

class RibbonBar;

// A tab of a ribbon bar with its groups in the order added.
class RibbonTab {
public:
    RibbonTab(RibbonBar& bar, std::string caption, std::function<void()> changed, BarOwner* owner);

    const std::string& Caption() const { return caption_; }
    bool Visible() const { return visible_; }
    void Visible(bool value);
    bool Selected() const;
    // Makes it the active tab of its bar.
    void Selected(bool value);

    RibbonGroup& AddGroup(std::string caption, int32_t id);
    int32_t GroupCount() const { return static_cast<int32_t>(groups_.size()); }
    // From 0; 9 outside.
    RibbonGroup& Group(int32_t index) const;
    auto begin() const { return groups_.begin(); }
    auto end() const { return groups_.end(); }
    RibbonControl* Find(int32_t id) const;

private:
    RibbonBar& bar_;
    std::string caption_;
    std::function<void()> changed_;
    BarOwner* owner_;
    bool visible_ = true;
    std::vector<std::unique_ptr<RibbonGroup>> groups_;
};

} // namespace platform::ribbon
