#pragma once

#include <array>
#include <cstdint>

// One DC or AC Huffman table: its file form (BITS, HUFFVAL) and the code of
// every symbol.
struct JpegHuffTable {
    // Number of codes of each length 1..16.
    std::array<uint8_t, 16> BITS {};
    // The symbol values in code order; valueCount of them are in use.
    std::array<uint8_t, 256> HUFFVAL {};
    int valueCount = 0;
    // Per symbol, the mask of the code's top bit (2^(length - 1)); 0 = no code.
    std::array<uint32_t, 256> mask {};
    // Per symbol, the code; -1 = none.
    std::array<int32_t, 256> code {};
};

// Symbol counters: symbols 0..255 and the reserved symbol 256.
using JpegSymbolCounts = std::array<uint64_t, 257>;

// BITS and HUFFVAL of the optimal table for the counts (the procedure of
// ITU-T T.81 Annex K.2, codes limited to 16 bits, no code of all 1 bits).
// Leaves the counts all zero.
void BuildOptimalTable(JpegHuffTable& table, JpegSymbolCounts& counts);

// The code and length of every symbol from BITS and HUFFVAL. Raises error 1
// "Bad Huffman Table" for a value above maxValue, a value given twice, more
// codes than a length can hold, more than 256 values or none.
void BuildCodes(JpegHuffTable& table, int maxValue);
