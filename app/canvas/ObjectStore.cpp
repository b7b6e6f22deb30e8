#include "app/canvas/ObjectStore.h"

#include "platform/core/VbError.h"

#include <limits>

ObjectRecord& ObjectStore::append()
{
    if (ObjectQty() == std::numeric_limits<int32_t>::max())
        platform::core::raise(6);
    records_.emplace_back();
    return records_[records_.size() - 2];
}

void ObjectStore::clear()
{
    records_.assign(1, ObjectRecord {});
    CurrentObject = -1;
    SelectionList.clear();
}

void ObjectStore::AddToSelection(int32_t index)
{
    if (index < 0)
        SelectionList.clear();
    else
        SelectionList.push_back(index);
}
