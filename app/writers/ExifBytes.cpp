/*
 * Both number readers go through bytes(), so its one range check covers them all.
 */
#include "app/writers/ExifBytes.h"

std::string_view ExifBytes::bytes(uint64_t pos, uint64_t length) const
{
    // Subtracting, rather than adding pos and length, keeps a huge length from wrapping past the
    // check.
    if (pos > bytes_.size() || length > bytes_.size() - pos)
        throw ExifBroken {};
    return bytes_.substr(static_cast<size_t>(pos), static_cast<size_t>(length));
}

uint64_t ExifBytes::number(uint64_t pos, uint32_t size) const
{
    if (size > 8)
        throw ExifBroken {};
    const std::string_view b = bytes(pos, size);
    uint64_t value = 0;
    for (uint32_t i = 0; i < size; ++i) {
        // The bytes 01 90 give 400 in Motorola order, 36865 in Intel order.
        const auto byte = static_cast<unsigned char>(b[intel_ ? size - 1 - i : i]);
        value = value << 8 | byte;
    }
    return value;
}

int64_t ExifBytes::signedNumber(uint64_t pos, uint32_t size) const
{
    const uint64_t value = number(pos, size);
    if (size == 0 || size == 8)
        return static_cast<int64_t>(value);
    // For size 2 half is 32768, so 65535 becomes -1.
    const uint64_t half = uint64_t { 1 } << (8 * size - 1);
    return value >= half ? static_cast<int64_t>(value) - static_cast<int64_t>(half << 1)
                         : static_cast<int64_t>(value);
}
