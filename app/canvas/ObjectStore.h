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
    // Drops the last object; the spare record stays behind the list.
    void dropLast();

    // -1 when there is none.
    int32_t CurrentObject = -1;
    // Indexes in the order added.
    std::vector<int32_t> SelectionList;
    int32_t SelectionQty() const { return static_cast<int32_t>(SelectionList.size()); }
    // A negative index empties the selection; one already listed changes
    // nothing; any other is appended.
    void AddToSelection(int32_t index);

    // The record at index; outside the objects raises error 9.
    ObjectRecord& checked(int32_t index);
    // n records of zero fields (texts empty, no picture) in place of the
    // objects; the selection stays.
    void makeAnew(int32_t n);
    // Drops the records marked Deleted, keeping the order of the rest; no
    // object is current afterwards.
    void CompactObjects();
    // The object at from goes to index to, those between shift by one.
    void moveObject(int32_t from, int32_t to);

private:
    static ObjectRecord zeroRecord();

    std::vector<ObjectRecord> records_;
};
