#pragma once

#include "app/writers/JpegOutput.h"

#include <cstdint>
#include <cstring>

// Entropy-coded bits, most significant first, with a 0x00 after every coded
// 0xFF byte. A small value: coders copy it into a local for a run of codes,
// so that its state stays in registers, and copy it back. Room must be
// reserved (Reserve) before each block; FlushBits ends the scan.
class JpegBitWriter {
public:
    // The most one block can take: 64 codes of at most 27 bits with extra
    // bits, every byte stuffed, and the eight bytes each code stores.
    static constexpr size_t kMaxBlockBytes = 64 * 27 / 8 * 2 + 16;

    explicit JpegBitWriter(JpegOutput& out)
        : out_(&out)
        , cursor_(out.end())
    {
    }

    void ResetBits()
    {
        pending_ = 0;
        count_ = 0;
    }

    void Reserve(size_t n)
    {
        out_->setEnd(cursor_);
        out_->reserve(n);
        cursor_ = out_->end();
    }

    // The low `length` bits of bits (at most 32). Every whole byte goes out
    // at once: eight bytes are stored and the cursor moves by the whole
    // ones, so that no branch depends on how many bits are pending.
    void PutBits(uint32_t bits, int length)
    {
        pending_ = (pending_ << length) | bits;
        count_ += length;
        // The pending bits at the top; below them only zeros. Bits above
        // count_ were written before and shift out.
        const uint64_t top = pending_ << (63 - count_) << 1;
        const int whole = count_ >> 3;
        // A zero byte in ~top is a 0xFF byte in the whole ones: the byte
        // after them holds fewer than 8 bits and the rest are zero.
        const uint64_t inverted = ~top;
        if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0) {
            for (int i = 0; i < whole; ++i)
                emitByte(static_cast<uint8_t>(top >> (56 - 8 * i)));
        } else {
            const uint64_t bigEndian = __builtin_bswap64(top);
            std::memcpy(cursor_, &bigEndian, 8);
            cursor_ += whole;
        }
        count_ &= 7;
    }

    // Completes a pending byte with 1 bits.
    void FlushBits()
    {
        Reserve(16);
        if (count_ > 0)
            PutBits((1u << (8 - count_)) - 1, 8 - count_);
        out_->setEnd(cursor_);
    }

private:
    void emitByte(uint8_t b)
    {
        *cursor_++ = b;
        if (b == 0xFF)
            *cursor_++ = 0;
    }

    JpegOutput* out_;
    uint8_t* cursor_;
    uint64_t pending_ = 0;
    int count_ = 0;
};
