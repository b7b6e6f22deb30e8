#pragma once

#include "platform/core/PropertyTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ribbon {

enum XTPControlType : int32_t {
    xtpControlButton = 1,
    xtpControlPopup = 2,
};

class BarOwner;
class CommandBar;

// A command of a bar or a menu: what the execute and update events hand over.
class RibbonControl {
public:
    RibbonControl(int32_t type, int32_t id, std::string caption, std::function<void()> changed,
        BarOwner* owner = nullptr);
    ~RibbonControl();

    int32_t Type() const { return type_; }
    int32_t Id() const { return id_; }
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value);
    const std::string& ToolTipText() const { return toolTip_; }
    void ToolTipText(std::string value);
    int32_t IconId() const { return iconId_; }
    void IconId(int32_t value);
    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    bool Visible() const { return visible_; }
    void Visible(bool value);
    bool Checked() const { return checked_; }
    void Checked(bool value);
    // A group begins with this control (a separator before it).
    bool BeginGroup() const { return beginGroup_; }
    void BeginGroup(bool value);
    // The controls of a popup.
    ribbon::CommandBar& CommandBar();
    // Does nothing; callers make it after a popup of theirs closed.
    void Call27() { }

    // The properties by name, as late-bound callers reach them; a write
    // tells the bar as the typed setter does.
    static const core::PropertyTable<RibbonControl>& properties();
    core::Variant getProperty(std::string_view name) const;
    void letProperty(std::string_view name, const core::Variant& value);

private:
    // Every change is stored, then told.
    template <class T, class V> void change(T& field, V&& value)
    {
        field = std::forward<V>(value);
        changed();
    }
    void changed() const;

    int32_t type_;
    int32_t id_;
    std::string caption_;
    std::string toolTip_;
    int32_t iconId_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    bool beginGroup_ = false;
    bool checked_ = false;
    std::function<void()> changed_;
    BarOwner* owner_;
    std::unique_ptr<ribbon::CommandBar> popup_;
};

// Controls of a bar, a menu or a popup, in order; addressed from 1.
class RibbonControls {
public:
    explicit RibbonControls(std::function<void()> changed, BarOwner* owner = nullptr)
        : changed_(std::move(changed))
        , owner_(owner)
    {
    }
    virtual ~RibbonControls();
    RibbonControls(const RibbonControls&) = delete;
    RibbonControls& operator=(const RibbonControls&) = delete;

    RibbonControl& Add(int32_t type, int32_t id, std::string caption);
    int32_t Count() const { return static_cast<int32_t>(controls_.size()); }
    // 9 outside 1 .. Count().
    RibbonControl& Item(int32_t index) const;
    // The first control with the id here or in a popup inside, or null.
    RibbonControl* Find(int32_t id) const;
    auto begin() const { return controls_.begin(); }
    auto end() const { return controls_.end(); }
    BarOwner* owner() const { return owner_; }

private:
    std::function<void()> changed_;
    BarOwner* owner_;
    std::vector<std::unique_ptr<RibbonControl>> controls_;
};

} // namespace platform::ribbon
