#pragma once

#include "app/writers/ExifBytes.h"

#include <cstdint>
#include <string>

// One directory entry of the EXIF reader's list.
struct ExifEntry {
    int32_t tag = 0;
    std::string name;
    int32_t type = 0; // the EXIF type code, 1 to 12
    int32_t count = 0;
    // The value field as a number; a rational read as one value with a non-zero
    // denominator holds its quotient instead.
    double value = 0;
    std::string text; // UTF-8
};

// Bytes per value of each EXIF type code 0 to 12.
uint32_t ExifTypeSize(int32_t type);

// The display text of the entry at `entryPos` (its 12 bytes), decoded by its
// type and tag, zero characters removed, as UTF-8. `entry` holds its tag, type,
// count and raw value field; the decoding replaces `entry.value` by the quotient
// of a single rational and by the first value of whole numbers in the field. Throws
// ExifBroken for a type code above 12, values beyond the bytes read and a
// component code above 6.
std::string ExifValueText(const ExifBytes& tiff, uint64_t entryPos, ExifEntry& entry);
