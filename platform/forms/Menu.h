#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::forms {

// A menu of a form: a named item with its caption, check mark, enabled and
// visible state, an index when it belongs to a control array (-1 when not),
// and the items under it. A caption of "-" is a separator.
class Menu {
public:
    explicit Menu(std::string name, int16_t index = -1);
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& Name() const { return name_; }
    int16_t Index() const { return index_; }
    const std::string& Caption() const { return caption_; }
    void Caption(std::string value) { caption_ = std::move(value); }
    bool Checked() const { return checked_; }
    void Checked(bool value) { checked_ = value; }
    bool Enabled() const { return enabled_; }
    void Enabled(bool value) { enabled_ = value; }
    bool Visible() const { return visible_; }
    void Visible(bool value) { visible_ = value; }

    // A new item under this one.
    Menu& add(std::string name, std::string caption, int16_t index = -1);
    // A control array of items, indexes 0, 1, ... in the order of the captions.
    void addArray(const std::string& name, const std::vector<std::string>& captions);
    const std::vector<std::unique_ptr<Menu>>& items() const { return items_; }
    // The item of that name and index among the items under this one; null
    // when there is none.
    Menu* item(std::string_view name, int16_t index = -1) const;

    // The user chose the item: Click(Index), after its menu closed.
    std::function<void(int16_t Index)> Click;

private:
    std::string name_;
    int16_t index_;
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::vector<std::unique_ptr<Menu>> items_;
};

constexpr uint32_t TPM_LEFTALIGN = 0x0;
constexpr uint32_t TPM_CENTERALIGN = 0x4;
constexpr uint32_t TPM_RIGHTALIGN = 0x8;
constexpr uint32_t TPM_TOPALIGN = 0x0;
constexpr uint32_t TPM_VCENTERALIGN = 0x10;
constexpr uint32_t TPM_BOTTOMALIGN = 0x20;

// Shows the items under the menu as a popup at the point (screen pixels;
// the cursor when none is given), placed by the TPM_ flags: the point is its
// top-left corner unless they say otherwise. The menu's own Click runs
// first, as the popup opens, so it can set up its items. Modal: returns when the popup has
// closed and the chosen item's Click has run. The default item is bold.
// Returns whether an item was chosen.
bool PopupMenu(
    Menu& menu, uint32_t flags = 0, std::optional<gdi::POINT> at = {}, Menu* defaultItem = nullptr);

} // namespace platform::forms
