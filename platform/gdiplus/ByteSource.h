#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace platform::gdiplus {

// The bytes of a file in memory, read front to back by a codec library's
// input callback.
struct ByteSource {
    std::span<const uint8_t> bytes;
    uint64_t pos = 0;

    // Copies up to count bytes; returns how many there were.
    size_t read(void* out, size_t count)
    {
        const size_t n = size_t(std::min<uint64_t>(count, pos < bytes.size() ? bytes.size() - pos : 0));
        std::memcpy(out, bytes.data() + pos, n);
        pos += n;
        return n;
    }
};

} // namespace platform::gdiplus
