#pragma once

#include "app/canvas/ObjectRecord.h"

#include <cstdint>
#include <vector>

// The canvas's objects in paint order (index 0 lies at the back), the
// current object and the selection. The array keeps one spare record after
// the last object.
class ObjectStore {
public:
    ObjectStore()
        : records_(1)
    {
    }

    int32_t ObjectQty() const { return static_cast<int32_t>(records_.size()) - 1; }
    ObjectRecord& operator[](int32_t index) { return records_.at(static_cast<size_t>(index)); }
    const ObjectRecord& operator[](int32_t index) const { return records_.at(static_cast<size_t>(index)); }
    // A new last object; the spare record follows it.
    ObjectRecord& append();
    // Drops every object.
    void clear();

    // -1 when there is none.
    int32_t CurrentObject = -1;
    // Indexes in the order added.
    std::vector<int32_t> SelectionList;
    int32_t SelectionQty() const { return static_cast<int32_t>(SelectionList.size()); }
    // A negative index empties the selection; any other is appended.
    void AddToSelection(int32_t index);

private:
    std::vector<ObjectRecord> records_;
};
