#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The encoder's output buffer: sized once from the estimate, grown only when
// the estimate falls short; size() is what was written. The room beyond
// size() is not initialised.
class JpegOutput {
public:
    explicit JpegOutput(size_t capacity)
        : bytes_(new uint8_t[capacity])
        , capacity_(capacity)
    {
    }

    // Room for n more bytes.
    void reserve(size_t n)
    {
        if (capacity_ - pos_ >= n)
            return;
        const size_t grown = std::max(capacity_ * 2, pos_ + n);
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[grown]);
        std::memcpy(bytes.get(), bytes_.get(), pos_);
        bytes_ = std::move(bytes);
        capacity_ = grown;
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
        std::memcpy(bytes_.get() + pos_, data, n);
        pos_ += n;
    }
    // Where the next byte goes, for a writer that fills reserved room
    // itself and then says how far it got.
    uint8_t* end() { return bytes_.get() + pos_; }
    void setEnd(uint8_t* end) { pos_ = static_cast<size_t>(end - bytes_.get()); }

    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return pos_; }
    size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t capacity_ = 0;
    size_t pos_ = 0;
};
