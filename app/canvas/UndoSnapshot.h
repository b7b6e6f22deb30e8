#pragma once

#include "app/canvas/ObjectStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The drawing as the undo ring keeps it: per object an ObjectSeparator and
// 58 fields joined by NUL, in the record's memory order, each record also
// carrying the canvas size and the group counter. Singles are kept as whole
// numbers (halves to even); pictures are not kept. No objects give "".
struct DrawingControls {
    std::optional<int32_t> CanvasHeight, CanvasWidth, GroupCounter;
};

// A coordinate beyond a Long raises the run-time's overflow (6).
std::string writeUndoSnapshot(
    const ObjectStore& objects, int32_t canvasHeight, int32_t canvasWidth, int32_t groupCounter);
// The objects of a snapshot in place of the store's (the selection stays);
// a field that does not read leaves its record field zero or empty. Gives
// the last record's control values that read.
DrawingControls readUndoSnapshot(std::string_view snapshot, ObjectStore& objects);
