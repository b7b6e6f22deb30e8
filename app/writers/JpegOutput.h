#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The encoder's output buffer: sized once from the estimate, grown only when
// the estimate falls short; size() is what was written.
class JpegOutput {
public:
    explicit JpegOutput(size_t capacity)
        : bytes_(capacity)
    {
    }

    // Room for n more bytes.
    void reserve(size_t n)
    {
        if (bytes_.size() - pos_ < n)
            bytes_.resize(std::max(bytes_.size() * 2, pos_ + n));
    }
    void put(uint8_t b)
    {
        reserve(1);
        bytes_[pos_++] = b;
    }
    void put16(unsigned v)
    {
        put(static_cast<uint8_t>(v >> 8));
        put(static_cast<uint8_t>(v));
    }
    void put(const void* data, size_t n)
    {
        reserve(n);
        std::memcpy(bytes_.data() + pos_, data, n);
        pos_ += n;
    }
    // Where the next byte goes, for a writer that fills reserved room
    // itself and then says how far it got.
    uint8_t* end() { return bytes_.data() + pos_; }
    void setEnd(uint8_t* end) { pos_ = static_cast<size_t>(end - bytes_.data()); }

    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return pos_; }
    size_t capacity() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
    size_t pos_ = 0;
};
