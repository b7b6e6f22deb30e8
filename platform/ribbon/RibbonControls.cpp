/*
 * Keeps the state of single commands and the ordered lists that own them. Most setters store the
 * value and then call changed_, which lets the bar follow. A list gives its callback and owner to
 * the controls it takes in, and a popup control passes them on to its nested bar. Access by name
 * runs through a property table to the same typed setters. A combo box remembers its choice as
 * chosen_, an index into list_, which both ListIndex and Text update.
 */
#include "platform/ribbon/RibbonControls.h"

#include "platform/core/VbError.h"
#include "platform/ribbon/CommandBar.h"
#include "platform/ribbon/OneBased.h"

#include <algorithm>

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

// Defined here because popup_ can only be destroyed where CommandBar is a complete type; the
// header just declares it.
RibbonControl::~RibbonControl() = default;

void RibbonControl::changed() const
{
    // A control may have no callback, as those of KeyBindings do; its changes are then stored
    // silently.
    if (changed_)
        changed_();
}

const core::PropertyTable<RibbonControl>& RibbonControl::properties()
{
    using P = core::PropertyRows<RibbonControl>;
    // Built once, at the first call, and shared by all controls. A writable row names the same
    // overloaded member twice, first as getter, then as setter. A write by name therefore keeps
    // the setter's rules: Pos set to 250 with the default range stores 100.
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
        P::value("DescriptionText", &RibbonControl::DescriptionText, &RibbonControl::DescriptionText),
        P::value("Style", &RibbonControl::Style, &RibbonControl::Style),
        P::value("Width", &RibbonControl::Width, &RibbonControl::Width),
        P::value("Height", &RibbonControl::Height, &RibbonControl::Height),
        P::value("Color", &RibbonControl::Color, &RibbonControl::Color),
        P::value("Text", &RibbonControl::Text, &RibbonControl::Text),
        P::readOnly("ListCount", &RibbonControl::ListCount),
        P::value("DropDownListStyle", &RibbonControl::DropDownListStyle, &RibbonControl::DropDownListStyle),
        P::value("AutoComplete", &RibbonControl::AutoComplete, &RibbonControl::AutoComplete),
        P::value("Min", &RibbonControl::Min, &RibbonControl::Min),
        P::value("Max", &RibbonControl::Max, &RibbonControl::Max),
        P::value("Pos", &RibbonControl::Pos, &RibbonControl::Pos),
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

void RibbonControl::Id(int32_t value)
{
    change(id_, value);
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

void RibbonControl::DescriptionText(std::string value)
{
    change(description_, std::move(value));
}

void RibbonControl::Style(int32_t value)
{
    change(style_, value);
}

void RibbonControl::Width(int32_t value)
{
    change(width_, value);
}

void RibbonControl::Height(int32_t value)
{
    change(height_, value);
}

void RibbonControl::Color(int32_t value)
{
    change(color_, value);
}

void RibbonControl::AddItem(std::string text, int32_t position)
{
    // The position is a label and does not move the entry: it goes to the end of list_ in any
    // case. After AddItem("A", 5), an AddItem("B") gets position 1, because one entry is already
    // there.
    const int32_t at = position < 0 ? ListCount() : position;
    list_.push_back({ std::move(text), at });
    changed();
}

void RibbonControl::AddItem(int32_t number, int32_t position)
{
    AddItem(std::to_string(number), position);
}

const std::string& RibbonControl::List(int32_t index) const
{
    // Counts from 0 in the order of adding, unlike RibbonControls::Item, and has nothing to do
    // with the position labels.
    if (index < 0 || index >= ListCount())
        core::raise(core::vbErrInvalidCall);
    return list_[static_cast<size_t>(index)].text;
}

int32_t RibbonControl::ListPosition(int32_t index) const
{
    if (index < 0 || index >= ListCount())
        core::raise(core::vbErrInvalidCall);
    return list_[static_cast<size_t>(index)].position;
}

int32_t RibbonControl::ListIndex() const
{
    // Turns the index into the entry's label. Entries are only ever appended, so a chosen_ of 0 or
    // more stays valid.
    return chosen_ < 0 ? -1 : list_[static_cast<size_t>(chosen_)].position;
}

void RibbonControl::ListIndex(int32_t position)
{
    // Looks for the label, not the index: with entries added at 10 and 20, ListIndex(20) sets
    // chosen_ to 1 and takes the second text. If two entries share a position, the first is
    // chosen. An unknown position clears the choice but leaves text_ as it was.
    int32_t found = -1;
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].position == position) {
            found = static_cast<int32_t>(i);
            break;
        }
    chosen_ = found;
    if (found >= 0)
        text_ = list_[static_cast<size_t>(found)].text;
    changed();
}

void RibbonControl::DropDownListStyle(bool value)
{
    change(dropDownList_, value);
}

void RibbonControl::AutoComplete(bool value)
{
    change(autoComplete_, value);
}

void RibbonControl::Text(std::string value)
{
    // The match is exact, including case, and the first of equal texts wins. Text that matches no
    // entry is kept with nothing chosen. The search must come before the last line, which moves
    // value away.
    chosen_ = -1;
    for (size_t i = 0; i < list_.size(); ++i)
        if (list_[i].text == value) {
            chosen_ = static_cast<int32_t>(i);
            break;
        }
    change(text_, std::move(value));
}

void RibbonControl::ShowSpinButtons(bool value)
{
    change(spin_, value);
}

void RibbonControl::Min(int32_t value)
{
    min_ = value;
    // Only the lower end is enforced here, so pos_ can rise but not fall: Min 10 lifts a pos_ of 0
    // to 10.
    pos_ = std::max(pos_, min_);
    changed();
}

void RibbonControl::Max(int32_t value)
{
    max_ = value;
    // Min wins when the range is upside down. With Min 50, Max 20 and pos_ 70, the limit is 50 and
    // pos_ becomes 50, never less than min_.
    pos_ = std::min(pos_, std::max(min_, max_));
    changed();
}

void RibbonControl::Pos(int32_t value)
{
    // std::clamp is undefined if its low bound exceeds its high one; the inner max rules that out
    // when Max is below Min.
    change(pos_, std::clamp(value, min_, std::max(min_, max_)));
}

void RibbonControl::ScrollBarStyle(int32_t value)
{
    change(scrollBarStyle_, value);
}

void RibbonControl::Items(ItemStore* store)
{
    change(items_, store);
}

void RibbonControl::DropDownBar(ribbon::CommandBar* bar)
{
    change(dropDown_, bar);
}

void RibbonControl::attach(std::function<void()> changed, BarOwner* owner)
{
    // Tells nobody: RibbonControls::Add reports once, after the control is in the list.
    changed_ = std::move(changed);
    owner_ = owner;
}

CommandBar& RibbonControl::CommandBar()
{
    // Made on first use, with the hooks the control holds at that moment.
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

RibbonControl& RibbonControls::Add(std::unique_ptr<RibbonControl> control)
{
    // The control must not be null. It gets this list's hooks first, so later changes to it are
    // reported here.
    control->attach(changed_, owner_);
    controls_.push_back(std::move(control));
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
    // Depth first: a match inside an earlier popup is returned before a later control of this
    // list. A popup's own id is tested before its contents.
    for (const auto& c : controls_) {
        if (c->Id() == id)
            return c.get();
        // The type test also matters because CommandBar() creates a bar when there is none;
        // without it a search would give every button an empty popup.
        if (c->Type() == xtpControlPopup)
            if (RibbonControl* inner = c->CommandBar().Find(id))
                return inner;
    }
    return nullptr;
}

} // namespace platform::ribbon
