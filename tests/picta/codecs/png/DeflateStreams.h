#pragma once

// Deflate streams for the decoder's tests: zlib's own, and hand-made ones bit
// by bit for the cases no compressor writes.
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace png_test {

inline std::vector<uint8_t> zlibCompress(
    const std::vector<uint8_t>& data, int level, int strategy, size_t flushEvery = 0)
{
    z_stream z {};
    if (deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::vector<uint8_t> out(deflateBound(&z, uLong(data.size())) + 64 + (flushEvery ? data.size() / 8 : 0));
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    size_t at = 0;
    do {
        const size_t piece = flushEvery ? std::min(flushEvery, data.size() - at) : data.size() - at;
        z.next_in = const_cast<Bytef*>(data.data() + at);
        z.avail_in = uInt(piece);
        at += piece;
        const int flush = at == data.size() ? Z_FINISH : Z_FULL_FLUSH;
        if (deflate(&z, flush) == Z_STREAM_ERROR)
            throw std::runtime_error("deflate");
    } while (at < data.size());
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Bits least significant first, as deflate packs them.
class BitWriter {
public:
    BitWriter() { bytes_ = { 0x78, 0x01 }; }

    void bits(uint32_t value, int n)
    {
        for (int i = 0; i < n; ++i, value >>= 1) {
            if (used_ == 0)
                bytes_.push_back(0);
            bytes_.back() |= uint8_t((value & 1) << used_);
            used_ = (used_ + 1) % 8;
        }
    }
    // A Huffman code goes out most significant bit first.
    void code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            bits((code >> i) & 1, 1);
    }
    void align() { used_ = 0; }
    void byte(uint8_t b)
    {
        align();
        bytes_.push_back(b);
    }
    std::vector<uint8_t> bytes() const { return bytes_; }

    // A stored block of `data`.
    void stored(const std::vector<uint8_t>& data, bool final, bool goodNlen = true)
    {
        bits(final ? 1 : 0, 1);
        bits(0, 2);
        align();
        const uint16_t len = uint16_t(data.size());
        const uint16_t nlen = uint16_t(goodNlen ? ~len : len);
        for (const uint8_t b : { uint8_t(len), uint8_t(len >> 8), uint8_t(nlen), uint8_t(nlen >> 8) })
            byte(b);
        for (const uint8_t b : data)
            byte(b);
    }

    // Fixed-Huffman codes of RFC 1951 3.2.6.
    void fixedSymbol(int s)
    {
        if (s < 144)
            code(0x30 + s, 8);
        else if (s < 256)
            code(0x190 + s - 144, 9);
        else if (s < 280)
            code(s - 256, 7);
        else
            code(0xC0 + s - 280, 8);
    }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

// Canonical codes for code lengths (RFC 1951 3.2.2).
inline std::vector<uint32_t> canonicalCodes(const std::vector<int>& lengths)
{
    std::vector<uint32_t> count(16), next(16), codes(lengths.size());
    for (const int l : lengths)
        if (l)
            ++count[l];
    for (int n = 2; n < 16; ++n)
        next[n] = (next[n - 1] + count[n - 1]) << 1;
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s])
            codes[s] = next[lengths[s]]++;
    return codes;
}

// A dynamic block's header for these literal/length and distance code
// lengths, written plainly: every code length as its own symbol of a 4-bit
// code-length code (symbols 16-18 unused unless `lengthSymbols` is given).
struct DynamicHeader {
    DynamicHeader(std::vector<int> litLengths, std::vector<int> distLengths)
        : lit(std::move(litLengths))
        , dist(std::move(distLengths))
    {
    }

    std::vector<int> lit;
    std::vector<int> dist;
    // Written in place of the plain lengths when not empty: code-length
    // symbols with their extra bits {symbol, extra}; symbols 16, 17 and 18
    // then have 5-bit codes beside 0..15.
    std::vector<std::pair<int, int>> lengthSymbols;

    void write(BitWriter& w, bool final) const
    {
        w.bits(final ? 1 : 0, 1);
        w.bits(2, 2);
        w.bits(uint32_t(lit.size() - 257), 5);
        w.bits(uint32_t(dist.size() - 1), 5);
        w.bits(19 - 4, 4);
        static const int order[19] = { 16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15 };
        std::vector<int> clLengths(19, 4);
        if (!lengthSymbols.empty()) {
            // 0..12 four bits (13 codes), 13..18 five bits (6 codes): 13/16 + 6/32 = 1.
            for (int s = 13; s < 19; ++s)
                clLengths[s] = 5;
        } else {
            clLengths[16] = clLengths[17] = clLengths[18] = 0;
        }
        for (const int s : order)
            w.bits(uint32_t(clLengths[s]), 3);
        const auto clCodes = canonicalCodes(clLengths);
        if (!lengthSymbols.empty()) {
            static const int extraBits[3] = { 2, 3, 7 };
            for (const auto& [s, extra] : lengthSymbols) {
                w.code(clCodes[s], clLengths[s]);
                if (s >= 16)
                    w.bits(uint32_t(extra), extraBits[s - 16]);
            }
            return;
        }
        for (const int l : lit)
            w.code(clCodes[l], 4);
        for (const int l : dist)
            w.code(clCodes[l], 4);
    }
};

} // namespace png_test
