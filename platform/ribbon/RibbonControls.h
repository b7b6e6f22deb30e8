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
    xtpControlComboBox = 5,
    xtpControlEdit = 6,
    xtpControlCheckBox = 9,
    xtpControlGallery = 10,
    // Made by class name only (CommandBars::CreateControl).
    xtpControlPopupColor = 101,
    xtpControlColorSelector = 102,
    xtpControlScrollBar = 103,
};

// Button styles: the icon alone, or icon and caption.
enum XTPButtonStyle : int32_t {
    xtpButtonAutomatic = 0,
    xtpButtonIcon = 2,
    xtpButtonIconAndCaption = 3,
};

class BarOwner;
class CommandBar;
class ItemStore;
struct GalleryItem;

// A command of a bar or a menu: what the execute and update events hand over.
class RibbonControl {
public:
    RibbonControl(int32_t type, int32_t id, std::string caption, std::function<void()> changed,
        BarOwner* owner = nullptr);
    ~RibbonControl();

    int32_t Type() const { return type_; }
    int32_t Id() const { return id_; }
    void Id(int32_t value);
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

    const std::string& DescriptionText() const { return description_; }
    void DescriptionText(std::string value);
    int32_t Style() const { return style_; }
    void Style(int32_t value);
    // Pixels; 0 is the bar's default size.
    int32_t Width() const { return width_; }
    void Width(int32_t value);
    int32_t Height() const { return height_; }
    void Height(int32_t value);
    // Colour buttons and colour grids: an OLE colour.
    int32_t Color() const { return color_; }
    void Color(int32_t value);

    // Combo boxes. Each entry keeps the position it was added at, and
    // ListIndex is that position of the chosen entry (-1 for none). Without
    // a position an entry is added at the end, at its own index from 0.
    void AddItem(std::string text, int32_t position = -1);
    void AddItem(int32_t number, int32_t position = -1);
    int32_t ListCount() const { return static_cast<int32_t>(list_.size()); }
    // The entry at index 0 .. ListCount() - 1; 5 outside.
    const std::string& List(int32_t index) const;
    int32_t ListPosition(int32_t index) const;
    int32_t ListIndex() const;
    // An unknown position chooses nothing.
    void ListIndex(int32_t position);
    bool DropDownListStyle() const { return dropDownList_; }
    void DropDownListStyle(bool value);
    bool AutoComplete() const { return autoComplete_; }
    void AutoComplete(bool value);
    // Combo boxes and edit fields: the shown text. On a combo box it chooses
    // the entry of that text, if any.
    const std::string& Text() const { return text_; }
    void Text(std::string value);
    // Edit fields: up and down buttons beside the field.
    bool ShowSpinButtons() const { return spin_; }
    void ShowSpinButtons(bool value);

    // Sliders.
    int32_t Min() const { return min_; }
    void Min(int32_t value);
    int32_t Max() const { return max_; }
    void Max(int32_t value);
    int32_t Pos() const { return pos_; }
    // Kept within Min .. Max.
    void Pos(int32_t value);
    int32_t ScrollBarStyle() const { return scrollBarStyle_; }
    void ScrollBarStyle(int32_t value);

    // Galleries: the store they show, and the item chosen last.
    ItemStore* Items() const { return items_; }
    void Items(ItemStore* store);
    const GalleryItem* SelectedItem() const { return selectedItem_; }
    void SelectedItem(const GalleryItem* item) { selectedItem_ = item; }

    // Colour buttons and galleries: the bar that opens below the control
    // (the frame owns it); null for none.
    ribbon::CommandBar* DropDownBar() const { return dropDown_; }
    void DropDownBar(ribbon::CommandBar* bar);

    // Platform only: the hooks this control tells its changes to.
    void attach(std::function<void()> changed, BarOwner* owner);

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
    std::string description_;
    int32_t style_ = xtpButtonAutomatic;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t color_ = 0;
    struct ListEntry {
        std::string text;
        int32_t position;
    };
    std::vector<ListEntry> list_;
    int32_t chosen_ = -1;
    bool dropDownList_ = false;
    bool autoComplete_ = false;
    std::string text_;
    bool spin_ = false;
    int32_t min_ = 0;
    int32_t max_ = 100;
    int32_t pos_ = 0;
    int32_t scrollBarStyle_ = 0;
    ItemStore* items_ = nullptr;
    const GalleryItem* selectedItem_ = nullptr;
    ribbon::CommandBar* dropDown_ = nullptr;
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
    // Places a control made by CommandBars::CreateControl at the end.
    RibbonControl& Add(std::unique_ptr<RibbonControl> control);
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
