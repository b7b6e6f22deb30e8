/*
 * Holds the drawing's objects in one array that ends in a spare record, so the array is never
 * empty and the object count is its size less one. Each operation that adds, drops or reorders
 * objects has to leave that spare last. The current object and the selection are plain indexes:
 * compacting and moving shift records without adjusting the selection, so callers must see to it.
 */
#include "app/canvas/ObjectStore.h"

#include "platform/core/VbError.h"

#include <algorithm>
#include <limits>

ObjectRecord& ObjectStore::append()
{
    if (ObjectQty() == std::numeric_limits<int32_t>::max())
        platform::core::raise(6);
    records_.emplace_back();
    // The former spare becomes the object, with whatever values it held; after makeAnew these are
    // zeros, not the defaults. The reference lasts only until the array next grows or shrinks.
    return records_[records_.size() - 2];
}

void ObjectStore::clear()
{
    records_.assign(1, ObjectRecord {});
    CurrentObject = -1;
    SelectionList.clear();
}

void ObjectStore::dropLast()
{
    if (ObjectQty() > 0)
        records_.erase(records_.end() - 2);
}

void ObjectStore::AddToSelection(int32_t index)
{
    if (index < 0)
        SelectionList.clear();
    else if (std::find(SelectionList.begin(), SelectionList.end(), index) == SelectionList.end())
        SelectionList.push_back(index);
}

ObjectRecord& ObjectStore::checked(int32_t index)
{
    // Stricter than operator[], which also reaches the spare at index ObjectQty().
    if (index < 0 || index >= ObjectQty())
        platform::core::raise(platform::core::vbErrSubscript);
    return records_[static_cast<size_t>(index)];
}

void ObjectStore::makeAnew(int32_t n)
{
    records_.clear();
    records_.resize(static_cast<size_t>(n) + 1, zeroRecord());
}

ObjectRecord ObjectStore::zeroRecord()
{
    // Only fields whose default is not zero need setting.
    ObjectRecord r;
    r.Radius = 0;
    r.CallX1 = r.CallY1 = r.CallX2 = r.CallY2 = r.CallX3 = r.CallY3 = 0;
    r.BorderColor = r.FillColor = r.FillColor2 = 0;
    r.GradientAngle = 0;
    r.TransparenzLevel = 0;
    r.PointQty = 0;
    r.PosX0 = r.PosY0 = r.PosX1 = r.PosY1 = r.PosX2 = r.PosY2 = r.PosX3 = r.PosY3 = 0;
    r.Style = r.Edir = 0;
    r.ShadowIntens = r.ShadowX = r.ShadowY = 0;
    return r;
}

void ObjectStore::CompactObjects()
{
    // The spare is kept out of the partition.
    const auto objectsEnd = records_.end() - 1;
    const auto kept = std::stable_partition(
        records_.begin(), objectsEnd, [](const ObjectRecord& r) { return !r.Deleted; });
    records_.erase(kept, objectsEnd);
    CurrentObject = -1;
}

void ObjectStore::moveObject(int32_t from, int32_t to)
{
    // Of A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B D. The indexes are
    // not checked here.
    const auto at = [this](int32_t i) { return records_.begin() + i; };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
}
