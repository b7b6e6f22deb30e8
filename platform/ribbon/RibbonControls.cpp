#include "platform/ribbon/RibbonControls.h"

#include "platform/core/VbError.h"
#include "platform/ribbon/CommandBar.h"
#include "platform/ribbon/OneBased.h"

namespace platform::ribbon {

RibbonControl::RibbonControl(
    int32_t type, int32_t id, std::string caption, std::function<void()> changed, BarOwner* owner)
    : type_(type)
    , id_(id)
    , caption_(std::move(caption))
    , changed_(std::move(changed))
    , owner_(owner)
{
}

RibbonControl::~RibbonControl() = default;

void RibbonControl::changed() const
{
    if (changed_)
        changed_();
}

const core::PropertyTable<RibbonControl>& RibbonControl::properties()
{
    using P = core::PropertyRows<RibbonControl>;
    static const core::PropertyTable<RibbonControl> table {
        P::readOnly("Type", &RibbonControl::Type),
        P::readOnly("Id", &RibbonControl::Id),
        P::value("Caption", &RibbonControl::Caption, &RibbonControl::Caption),
        P::value("ToolTipText", &RibbonControl::ToolTipText, &RibbonControl::ToolTipText),
        P::value("IconId", &RibbonControl::IconId, &RibbonControl::IconId),
        P::value("Enabled", &RibbonControl::Enabled, &RibbonControl::Enabled),
        P::value("Visible", &RibbonControl::Visible, &RibbonControl::Visible),
        P::value("BeginGroup", &RibbonControl::BeginGroup, &RibbonControl::BeginGroup),
        P::value("Checked", &RibbonControl::Checked, &RibbonControl::Checked),
    };
    return table;
}

core::Variant RibbonControl::getProperty(std::string_view name) const
{
    return properties().get(*this, name, "RibbonControl");
}

void RibbonControl::letProperty(std::string_view name, const core::Variant& value)
{
    properties().let(*this, name, value, "RibbonControl");
}

void RibbonControl::Caption(std::string value)
{
    change(caption_, std::move(value));
}

void RibbonControl::ToolTipText(std::string value)
{
    change(toolTip_, std::move(value));
}

void RibbonControl::IconId(int32_t value)
{
    change(iconId_, value);
}

void RibbonControl::Enabled(bool value)
{
    change(enabled_, value);
}

void RibbonControl::Visible(bool value)
{
    change(visible_, value);
}

void RibbonControl::BeginGroup(bool value)
{
    change(beginGroup_, value);
}

void RibbonControl::Checked(bool value)
{
    change(checked_, value);
}

CommandBar& RibbonControl::CommandBar()
{
    if (!popup_)
        popup_ = std::make_unique<ribbon::CommandBar>(changed_, owner_);
    return *popup_;
}

RibbonControls::~RibbonControls() = default;

RibbonControl& RibbonControls::Add(int32_t type, int32_t id, std::string caption)
{
    controls_.push_back(std::make_unique<RibbonControl>(type, id, std::move(caption), changed_, owner_));
    if (changed_)
        changed_();
    return *controls_.back();
}

RibbonControl& RibbonControls::Item(int32_t index) const
{
    return oneBased(controls_, index);
}

RibbonControl* RibbonControls::Find(int32_t id) const
{
    for (const auto& c : controls_) {
        if (c->Id() == id)
            return c.get();
        if (c->Type() == xtpControlPopup)
            if (RibbonControl* inner = c->CommandBar().Find(id))
                return inner;
    }
    return nullptr;
}

} // namespace platform::ribbon
