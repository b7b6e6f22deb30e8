#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The drawings to step back and forth through, newest at entry 0. Entries 0
// to size() - 1 are in use; an empty entry stands for the empty drawing.
// Pushes after steps back keep the undone drawings behind the new one.
class UndoRing {
public:
    explicit UndoRing(int32_t size = 10) { resize(size); }

    // UndoBufferSize.
    int32_t size() const { return size_; }
    // All entries empty; the counters stay. A negative size raises error 9
    // and keeps the ring.
    void resize(int32_t size);
    // All entries empty and both counters 0.
    void clear();
    // The drawing becomes entry 0, the oldest in use is dropped.
    void push(std::string snapshot);
    // Outside the entries (a position kept from a larger ring) raises error 9.
    const std::string& entry(int32_t pos) const;

    // What a step did: the entry to restore, if any, and what the host is
    // told: LastUndo (nothing further back), LastRedo (nothing further on).
    struct Step {
        bool restore = false;
        int32_t pos = 0;
        bool LastUndo = false, LastRedo = false;
    };
    Step back();
    Step forward();

    // Snapshots pushed since the ring was last made anew, at most size().
    int32_t UndoCount = 0;
    // The entry the drawing shows.
    int32_t UndoPos = 0;

private:
    int32_t size_ = 0;
    // Entries 0 to size_; the last stays empty.
    std::vector<std::string> entries_;
};
