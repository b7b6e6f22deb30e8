#include "platform/ribbon/RibbonControls.h"

#include "platform/core/VbError.h"

namespace platform::ribbon {

RibbonControl::RibbonControl(int32_t type, int32_t id, std::string caption, std::function<void()> changed)
    : type_(type)
    , id_(id)
    , caption_(std::move(caption))
    , changed_(std::move(changed))
{
}

RibbonControl::~RibbonControl() = default;

void RibbonControl::changed() const
{
    if (changed_)
        changed_();
}

void RibbonControl::Caption(std::string value)
{
    caption_ = std::move(value);
    changed();
}

void RibbonControl::ToolTipText(std::string value)
{
    toolTip_ = std::move(value);
    changed();
}

void RibbonControl::IconId(int32_t value)
{
    iconId_ = value;
    changed();
}

void RibbonControl::Enabled(bool value)
{
    enabled_ = value;
    changed();
}

void RibbonControl::Visible(bool value)
{
    visible_ = value;
    changed();
}

void RibbonControl::BeginGroup(bool value)
{
    beginGroup_ = value;
    changed();
}

RibbonControls& RibbonControl::CommandBar()
{
    if (!popup_)
        popup_ = std::make_unique<RibbonControls>(changed_);
    return *popup_;
}

RibbonControl& RibbonControls::Add(int32_t type, int32_t id, std::string caption)
{
    controls_.push_back(std::make_unique<RibbonControl>(type, id, std::move(caption), changed_));
    if (changed_)
        changed_();
    return *controls_.back();
}

RibbonControl& RibbonControls::Item(int32_t index) const
{
    if (index < 1 || index > Count())
        core::raise(core::vbErrSubscript);
    return *controls_[static_cast<size_t>(index - 1)];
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
