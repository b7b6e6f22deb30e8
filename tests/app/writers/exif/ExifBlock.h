#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace exiftest {

// One directory entry to write. The values are numbers of the type's size (a
// rational takes a numerator and a denominator) or, for ASCII and UNDEFINED,
// bytes. `count` and `field` replace what the values give, for broken entries.
struct Field {
    uint16_t tag = 0;
    uint16_t type = 0;
    std::vector<int64_t> numbers;
    std::string bytes;
    std::optional<uint32_t> count;
    std::optional<uint32_t> field;
};

Field ascii(uint16_t tag, std::string text); // with its terminating zero
Field undefined(uint16_t tag, std::string bytes);
Field numbers(uint16_t tag, uint16_t type, std::vector<int64_t> values);
Field bytesOfType(uint16_t tag, uint16_t type, std::string bytes);
Field rationals(uint16_t tag, uint16_t type, std::vector<std::pair<int64_t, int64_t>> values);

// A TIFF block as a camera writes it: the header, IFD0, the Exif directory
// (announced by an ExifOffset entry appended to IFD0 when there is one) and the
// values that do not fit their entries behind them.
struct ExifBlock {
    explicit ExifBlock(std::vector<Field> ifd0, std::vector<Field> exif = {}, bool intel = true,
        std::optional<uint32_t> exifOffset = std::nullopt)
        : intel(intel)
        , ifd0(std::move(ifd0))
        , exif(std::move(exif))
        , exifOffset(exifOffset)
    {
    }

    bool intel;
    std::vector<Field> ifd0;
    std::vector<Field> exif;
    std::optional<uint32_t> exifOffset; // replaces the Exif directory's true offset

    std::string tiff() const;
    // "Exif", two zero bytes and the TIFF block.
    std::string app1() const { return std::string("Exif\0\0", 6) + tiff(); }
    // A JPEG frame around the block: SOI, `padding` bytes, the APP1 segment, EOI.
    std::string jpeg(size_t padding = 0) const;
};

} // namespace exiftest
