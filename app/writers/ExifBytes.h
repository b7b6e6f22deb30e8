#pragma once

#include <cstdint>
#include <string_view>

// The parse of an EXIF block cannot go on: a number or value lies outside the
// bytes read, or a code is out of its range.
struct ExifBroken { };

// Bounded reads from the bytes read of a picture file, in the byte order of
// its TIFF header. Positions are offsets into those bytes; every read past
// their end throws ExifBroken.
class ExifBytes {
public:
    ExifBytes(std::string_view bytes, uint64_t header, bool intel)
        : bytes_(bytes)
        , header_(header)
        , intel_(intel)
    {
    }

    // Where the TIFF header starts; the block's offsets count from here.
    uint64_t header() const { return header_; }

    // `size` bytes (0 to 8) at `pos` as an unsigned number.
    uint64_t number(uint64_t pos, uint32_t size) const;
    // The same, taken as two's complement of `size` bytes.
    int64_t signedNumber(uint64_t pos, uint32_t size) const;
    // `length` bytes at `pos`.
    std::string_view bytes(uint64_t pos, uint64_t length) const;

private:
    std::string_view bytes_;
    uint64_t header_;
    bool intel_;
};
