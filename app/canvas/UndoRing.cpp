/*
 * Holds undo snapshots newest first and tracks which one is showing. push makes a snapshot entry 0
 * and returns UndoPos there, back raises UndoPos and forward lowers it; both report in a Step
 * whether the caller has an entry to fetch with entry.
 */
#include "app/canvas/UndoRing.h"

#include "platform/core/VbError.h"

#include <algorithm>

void UndoRing::resize(int32_t size)
{
    if (size < 0)
        platform::core::raise(platform::core::vbErrSubscript);
    entries_.assign(static_cast<size_t>(size) + 1, std::string());
    size_ = size;
}

const std::string& UndoRing::entry(int32_t pos) const
{
    if (pos < 0 || pos > size_)
        platform::core::raise(platform::core::vbErrSubscript);
    return entries_[static_cast<size_t>(pos)];
}

void UndoRing::clear()
{
    resize(size_);
    UndoCount = 0;
    UndoPos = 0;
}

void UndoRing::push(std::string snapshot)
{
    // With size_ 10 this brings entry 9 to the front and shifts 0 to 8 up by one, so the
    // assignment below overwrites the oldest.
    if (size_ > 1)
        std::rotate(entries_.begin(), entries_.begin() + (size_ - 1), entries_.begin() + size_);
    entries_[0] = std::move(snapshot);
    UndoPos = 0;
    if (UndoCount < size_)
        ++UndoCount;
}

UndoRing::Step UndoRing::back()
{
    Step s;
    if (UndoPos < size_ - 1) {
        s.restore = true;
        s.pos = ++UndoPos;
        s.LastUndo = UndoPos == UndoCount;
        s.LastRedo = !s.LastUndo && UndoCount == 0;
    } else {
        s.LastUndo = true;
        s.LastRedo = UndoCount == 0;
    }
    return s;
}

UndoRing::Step UndoRing::forward()
{
    Step s;
    if (UndoPos > 1) {
        s.restore = true;
        s.pos = --UndoPos;
    } else {
        s.restore = UndoPos == 1;
        UndoPos = 0;
        s.LastRedo = true;
    }
    return s;
}
