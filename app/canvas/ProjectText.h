#pragma once

#include "app/canvas/ObjectRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text part of a project: the magic, then one record of 56 NUL-joined
// fields per object (54 or 55 read as well), in Windows-1252.
namespace ProjectText {

inline constexpr std::string_view Magic { "capsilo\0\0\0", 10 };
// A reader takes no more objects than this.
inline constexpr size_t MaxObjects = 1'000'000;

// What every record carries besides its object; the last record's values hold.
struct Values {
    int32_t BackColor = 0;
    int32_t CanvasWidth = 0;
    int32_t CanvasHeight = 0;
    int32_t GroupCounter = 0;
};

// The text of the objects, filenames[i] standing in field 33 of object i. A
// coordinate beyond a Long raises the run-time's overflow (6).
std::string write(const std::vector<const ObjectRecord*>& objects, const std::vector<std::string>& filenames,
    const Values& values);

// Whether the text begins with the magic, in any letter case.
bool hasMagic(std::string_view text);

// The run-time error a record raised and the number of the reading statement
// (the field number plus one).
struct ReadFailure {
    int32_t number = 0;
    std::string description;
    int32_t statement = 0;
};

// The objects of a text that has the magic, Filename as field 33 holds it
// (UTF-8); values from the last record.
std::optional<ReadFailure> read(std::string_view text, std::vector<ObjectRecord>& objects, Values& values);

} // namespace ProjectText
