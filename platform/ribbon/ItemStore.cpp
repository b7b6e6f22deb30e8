/*
 * Keeps a gallery's items in order and calls the change callback after each addition, size setting
 * or choice of image source. Its own icon store reports through a copy of that callback.
 */
#include "platform/ribbon/ItemStore.h"

#include "platform/core/VbError.h"

namespace platform::ribbon {

// icons_ takes the member changed_, as the parameter is already moved from; this relies on
// changed_ being declared before icons_.
ItemStore::ItemStore(int32_t id, std::function<void()> changed)
    : id_(id)
    , changed_(std::move(changed))
    , icons_(changed_)
{
}

void ItemStore::ItemWidth(int32_t value)
{
    itemWidth_ = std::max(1, value);
    if (changed_)
        changed_();
}

void ItemStore::ItemHeight(int32_t value)
{
    itemHeight_ = std::max(1, value);
    if (changed_)
        changed_();
}

GalleryItem& ItemStore::AddLabel(std::string caption)
{
    items_.push_back(std::make_unique<GalleryItem>(GalleryItem { 0, std::move(caption), true }));
    if (changed_)
        changed_();
    return *items_.back();
}

GalleryItem& ItemStore::AddItem(int32_t id, std::string caption)
{
    items_.push_back(std::make_unique<GalleryItem>(GalleryItem { id, std::move(caption), false }));
    if (changed_)
        changed_();
    return *items_.back();
}

void ItemStore::ImageSource(const IconStore* source)
{
    // The source is not owned and must outlive its use here; null brings back the store's own
    // icons.
    source_ = source;
    if (changed_)
        changed_();
}

const GalleryItem& ItemStore::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        core::raise(core::vbErrSubscript);
    return *items_[static_cast<size_t>(index)];
}

} // namespace platform::ribbon
