/*
 * Maps integer handles to shared objects for the whole process, with one mutex around each table
 * access. Lookups hand out shared ownership, so an object removed meanwhile lives until its last
 * user releases it.
 */
#include "platform/gdi/internal/HandleTable.h"

#include "platform/gdi/GdiRaii.h"

namespace platform::gdi {

HandleTable& HandleTable::instance()
{
    static HandleTable table;
    return table;
}

HGDIOBJ HandleTable::add(std::shared_ptr<GdiObject> object)
{
    if (!object)
        return 0;
    std::lock_guard lock(mutex_);
    HGDIOBJ handle = next_++;
    // Zero means no object, so it is skipped when the counter wraps.
    if (handle == 0)
        handle = next_++;
    objects_.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<GdiObject> HandleTable::find(HGDIOBJ handle) const
{
    std::lock_guard lock(mutex_);
    auto it = objects_.find(handle);
    return it == objects_.end() ? nullptr : it->second;
}

bool HandleTable::remove(HGDIOBJ handle)
{
    std::lock_guard lock(mutex_);
    return objects_.erase(handle) > 0;
}

std::size_t HandleTable::countOwned() const
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    // Stock objects are left out of the count.
    for (const auto& [handle, object] : objects_)
        count += object->stock ? 0 : 1;
    return count;
}

std::size_t GdiObjectCount()
{
    return HandleTable::instance().countOwned();
}

} // namespace platform::gdi
