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
    // bits, every byte stuffed, and the pending word.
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

    // The low `length` bits of bits (at most 32).
    void PutBits(uint32_t bits, int length)
    {
        pending_ = (pending_ << length) | bits;
        count_ += length;
        if (count_ >= 32) {
            count_ -= 32;
            emitWord(static_cast<uint32_t>(pending_ >> count_));
        }
    }

    // Completes a pending byte with 1 bits and writes out what is pending.
    void FlushBits()
    {
        const int fill = (8 - count_ % 8) % 8;
        if (fill)
            PutBits((1u << fill) - 1, fill);
        Reserve(16);
        while (count_ > 0) {
            count_ -= 8;
            emitByte(static_cast<uint8_t>(pending_ >> count_));
        }
        out_->setEnd(cursor_);
    }

private:
    void emitByte(uint8_t b)
    {
        *cursor_++ = b;
        if (b == 0xFF)
            *cursor_++ = 0;
    }

    void emitWord(uint32_t w)
    {
        // A zero byte in ~w is a 0xFF byte in w.
        const uint32_t inverted = ~w;
        if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
            const uint32_t bigEndian = __builtin_bswap32(w);
            std::memcpy(cursor_, &bigEndian, 4);
            cursor_ += 4;
            return;
        }
        for (int shift = 24; shift >= 0; shift -= 8)
            emitByte(static_cast<uint8_t>(w >> shift));
    }

    JpegOutput* out_;
    uint8_t* cursor_;
    uint64_t pending_ = 0;
    int count_ = 0;
};
