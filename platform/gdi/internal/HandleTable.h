#pragma once

#include "platform/gdi/internal/GdiObject.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::gdi {

// The one table of the layer that turns handles into objects. Handle values
// are never reused, so a stale handle finds nothing instead of a new object.
class HandleTable {
public:
    static HandleTable& instance();

    HGDIOBJ add(std::shared_ptr<GdiObject> object);
    std::shared_ptr<GdiObject> find(HGDIOBJ handle) const;
    // Removes the entry; false when there is none.
    bool remove(HGDIOBJ handle);
    // Entries that are not stock objects.
    std::size_t countOwned() const;

    template <class T> std::shared_ptr<T> get(HGDIOBJ handle) const
    {
        return std::dynamic_pointer_cast<T>(find(handle));
    }

private:
    HandleTable() = default;

    mutable std::mutex mutex_;
    std::unordered_map<HGDIOBJ, std::shared_ptr<GdiObject>> objects_;
    HGDIOBJ next_ = 0x100;
};

template <class T> std::shared_ptr<T> lookup(HGDIOBJ handle)
{
    return HandleTable::instance().get<T>(handle);
}

// GetObject of an object that keeps its logical description in `log`.
template <class T, class Log> int copyLogical(HGDIOBJ handle, Log& out)
{
    auto object = lookup<T>(handle);
    if (!object)
        return 0;
    out = object->log;
    return static_cast<int>(sizeof(Log));
}

} // namespace platform::gdi
