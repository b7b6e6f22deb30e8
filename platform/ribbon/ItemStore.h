#pragma once

#include "platform/forms/Event.h"
#include "platform/ribbon/IconStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ribbon {

class RibbonControl;

// An item of a gallery's store; a label heads the items after it.
struct GalleryItem {
    int32_t Id = 0;
    std::string Caption;
    bool Label = false;
};

// What the store's DrawItem hands its handler: the item being shown in a
// gallery and how. Pressed is True only for the click that chooses it.
struct GalleryDrawItem {
    RibbonControl& Gallery;
    const GalleryItem& Item;
    int32_t X = 0, Y = 0, Cx = 0, Cy = 0;
    bool Enabled = true, Selected = false, Pressed = false, Checked = false;
    bool Handled = false;
};

// The items a gallery shows, each with the icon of its id in the store's
// own icon store.
class ItemStore {
public:
    ItemStore(int32_t id, std::function<void()> changed);

    int32_t Id() const { return id_; }
    int32_t ItemWidth() const { return itemWidth_; }
    void ItemWidth(int32_t value);
    int32_t ItemHeight() const { return itemHeight_; }
    void ItemHeight(int32_t value);
    GalleryItem& AddLabel(std::string caption);
    GalleryItem& AddItem(int32_t id, std::string caption);
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // From 0; 9 outside.
    const GalleryItem& Item(int32_t index) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    IconStore& Icons() { return icons_; }
    const IconStore& Icons() const { return icons_; }
    // The icons the items show: another store's (say the frame's), or by
    // default the store's own.
    void ImageSource(const IconStore* source);
    const IconStore& images() const { return source_ ? *source_ : icons_; }

    // Raised for every item a gallery paints, and once with Pressed for the
    // click that chooses one; a handler that draws sets Handled.
    forms::Event<GalleryDrawItem&> DrawItem;

private:
    int32_t id_;
    std::function<void()> changed_;
    int32_t itemWidth_ = 32;
    int32_t itemHeight_ = 32;
    std::vector<std::unique_ptr<GalleryItem>> items_;
    IconStore icons_;
    const IconStore* source_ = nullptr;
};

} // namespace platform::ribbon
