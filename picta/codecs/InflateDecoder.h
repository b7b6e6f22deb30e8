#pragma once

#include "picta/codecs/InflateStream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace picta {

// The decoder of the zlib-wrapped deflate data (RFC 1950, RFC 1951) that a
// PNG's IDAT chunks hold. It trusts the wrapper: the two header bytes are
// skipped unread and the Adler-32 checksum is never read.
class InflateDecoder : public InflateStream {
public:
    // windowSpan: what a stream's window holds beside the bytes a copy may
    // reach back to (at least the longest copy, 258 bytes).
    explicit InflateDecoder(size_t windowSpan = size_t(1) << 20)
        : windowSpan_(std::max<size_t>(windowSpan, 258))
    {
    }

    // Decodes `in` into `out`, never writing past its end. True when the last
    // block ended, or when a literal or copy reached the end of `out` (decoding
    // stops there). Running out of input is no error by itself: missing bits
    // read as 0. Bytes that were not produced keep their value.
    bool Inflate(std::span<uint8_t> out, std::span<const uint8_t> in);

    // Bytes written by the last Inflate.
    size_t outputPosition() const { return size_t(base_ + outPos_); }

    // The same decoding as a stream of `limit` bytes (Inflate into a block of
    // that size), held in a window of its own that keeps the bytes later
    // copies may refer to. `in` must stay while the stream is read.
    void Begin(std::span<const uint8_t> in, size_t limit);
    bool Read(uint8_t* dst, size_t n) override;
    bool Finish() override;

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
    enum class Stage { BlockHeader, Stored, Huffman, Ended, Failed };
    // How a block's decoding stopped: at its end (or the output's), with
    // the window full, or on bad data.
    enum class Block { Ended, Paused, Failed };

    void start(uint8_t* window, size_t windowSize, uint64_t limit, std::span<const uint8_t> in);
    // Decodes until the data ended or failed, or the window is full.
    void run();
    // Keeps the last bytes a copy may reach at the window's start.
    void slide();
    bool build(Table& table, const uint8_t* lengths, uint32_t count, Code kind);
    bool buildFixed();
    bool buildDynamic();
    bool storedHeader();
    Block storedData();
    Block huffmanBlock(const Table& lit, const Table& dist);

    uint64_t consumedBits(const Bits& bits) const;
    uint32_t getBits(uint32_t n);
    // The symbol of the next code, or -1 for a bit pattern that is no code.
    int32_t readSymbol(const Table& table);

    const uint8_t* in_ = nullptr;
    size_t inSize_ = 0;
    // The window the output is written to: out_[0] is output byte base_, and
    // the whole output is limit_ bytes.
    uint8_t* out_ = nullptr;
    size_t outSize_ = 0;
    size_t outPos_ = 0;
    uint64_t base_ = 0;
    uint64_t limit_ = 0;
    Stage stage_ = Stage::Failed;
    bool final_ = false;
    bool fixedBlock_ = false;
    const uint8_t* storedFrom_ = nullptr;
    size_t storedLeft_ = 0;
    // A stream's own window, and how much of it was handed out.
    size_t windowSpan_;
    std::unique_ptr<uint8_t[]> window_;
    size_t windowSize_ = 0;
    size_t readPos_ = 0;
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
