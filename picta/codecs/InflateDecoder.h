#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace picta {

// The decoder of the zlib-wrapped deflate data (RFC 1950, RFC 1951) that a
// PNG's IDAT chunks hold. It trusts the wrapper: the two header bytes are
// skipped unread and the Adler-32 checksum is never read.
class InflateDecoder {
public:
    // Decodes `in` into `out`, never writing past its end. True when the last
    // block ended, or when a literal or copy reached the end of `out` (decoding
    // stops there). Running out of input is no error by itself: missing bits
    // read as 0. Bytes that were not produced keep their value.
    bool Inflate(std::span<uint8_t> out, std::span<const uint8_t> in);

    // Bytes written by the last call.
    size_t outputPosition() const { return outPos_; }

    // A decoding table: a root indexed by the next bits, its entries pointing
    // to second-level tables for the codes longer than the root.
    struct Table {
        std::vector<uint32_t> entries;
        uint32_t rootBits = 0;
        // The longest code length: how far a symbol read looks ahead.
        uint32_t longest = 0;
    };

    // The input bits, least significant first; several bytes are fetched at
    // once, and zero bits stand in for the bytes after the end.
    struct Bits {
        const uint8_t* pos = nullptr;
        const uint8_t* end = nullptr;
        uint64_t buffer = 0;
        uint32_t count = 0;
        // Zero bits put into the buffer after the input had ended.
        uint64_t missing = 0;
    };

private:
    enum class Code { LiteralLength, Distance, CodeLength };

    bool build(Table& table, const uint8_t* lengths, uint32_t count, Code kind);
    bool buildFixed();
    bool buildDynamic();
    bool storedBlock();
    bool huffmanBlock(const Table& lit, const Table& dist);

    uint64_t consumedBits(const Bits& bits) const;
    uint32_t getBits(uint32_t n);
    // The symbol of the next code, or -1 for a bit pattern that is no code.
    int32_t readSymbol(const Table& table);

    const uint8_t* in_ = nullptr;
    size_t inSize_ = 0;
    uint8_t* out_ = nullptr;
    size_t outSize_ = 0;
    size_t outPos_ = 0;
    Bits bits_;
    // The furthest bit that a reader fetching one byte at a time, only when a
    // read needs it, would have fetched: that reader decides whether a stored
    // block's header fits in the input.
    uint64_t fetchedBits_ = 0;
    // Set when the output filled up: decoding ends with success.
    bool full_ = false;

    Table lit_;
    Table dist_;
    Table fixedLit_;
    Table fixedDist_;
    bool fixedBuilt_ = false;
};

} // namespace picta
