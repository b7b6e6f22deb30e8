#pragma once

#include "app/writers/JpegOutput.h"

#include <cstdint>

// Entropy-coded bits, most significant first, with a 0x00 after every coded
// 0xFF byte. The caller reserves room in the output before each block
// (kMaxBlockBytes).
class JpegBitWriter {
public:
    // The most one block can take: 64 codes of at most 27 bits with extra
    // bits, every byte stuffed, and the pending word.
    static constexpr size_t kMaxBlockBytes = 64 * 27 / 8 * 2 + 16;

    explicit JpegBitWriter(JpegOutput& out)
        : out_(out)
    {
    }

    void ResetBits()
    {
        pending_ = 0;
        count_ = 0;
    }

    // The low `length` bits of bits (at most 27).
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
        out_.reserve(16);
        while (count_ > 0) {
            count_ -= 8;
            emitByte(static_cast<uint8_t>(pending_ >> count_));
        }
    }

private:
    void emitByte(uint8_t b)
    {
        out_.putUnchecked(b);
        if (b == 0xFF)
            out_.putUnchecked(0);
    }

    void emitWord(uint32_t w)
    {
        const uint8_t bytes[4] = { static_cast<uint8_t>(w >> 24), static_cast<uint8_t>(w >> 16),
            static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w) };
        // A zero byte in ~w is a 0xFF byte in w.
        const uint32_t inverted = ~w;
        if (((inverted - 0x01010101u) & ~inverted & 0x80808080u) == 0) {
            out_.put4Unchecked(bytes);
            return;
        }
        for (const uint8_t b : bytes)
            emitByte(b);
    }

    JpegOutput& out_;
    uint64_t pending_ = 0;
    int count_ = 0;
};
