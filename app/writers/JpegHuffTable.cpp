/*
 * Turns symbol counts into a Huffman table in two steps. BuildOptimalTable merges the rarest
 * counts into code lengths and fills BITS and HUFFVAL; BuildCodes then derives code and mask from
 * those two arrays and raises an error if they do not form a valid table. BITS and HUFFVAL must
 * therefore be filled before BuildCodes runs.
 */
#include "app/writers/JpegHuffTable.h"

#include "app/writers/JpegError.h"

#include <cstdint>

namespace {

constexpr int kSymbols = 257;

} // namespace

void BuildOptimalTable(JpegHuffTable& table, JpegSymbolCounts& counts)
{
    std::array<int, kSymbols> codeSize {};
    std::array<int, kSymbols> next;
    next.fill(-1);
    counts[256] = 1;

    for (;;) {
        // Among equal counts the higher symbol number is taken, so that the
        // reserved symbol ends up among the longest codes.
        int c1 = -1;
        uint64_t smallest = UINT64_MAX;
        for (int i = 0; i < kSymbols; ++i)
            if (counts[i] != 0 && counts[i] <= smallest) {
                smallest = counts[i];
                c1 = i;
            }
        int c2 = -1;
        smallest = UINT64_MAX;
        for (int i = 0; i < kSymbols; ++i)
            if (counts[i] != 0 && counts[i] <= smallest && i != c1) {
                smallest = counts[i];
                c2 = i;
            }
        if (c2 < 0)
            break;
        // The sum stays in c1 and c2 leaves the contest. next links the symbols of a merged group,
        // so both chains are walked to make their codes one bit longer, and c2's chain is hung on
        // the end of c1's.
        counts[c1] += counts[c2];
        counts[c2] = 0;
        ++codeSize[c1];
        while (next[c1] >= 0) {
            c1 = next[c1];
            ++codeSize[c1];
        }
        next[c1] = c2;
        ++codeSize[c2];
        while (next[c2] >= 0) {
            c2 = next[c2];
            ++codeSize[c2];
        }
    }

    // A chain can grow to one code per symbol.
    std::array<int, kSymbols + 1> lengthCount {};
    int longest = 0;
    for (int i = 0; i < kSymbols; ++i)
        if (codeSize[i] > 0) {
            ++lengthCount[codeSize[i]];
            if (codeSize[i] > longest)
                longest = codeSize[i];
        }

    // Two codes of length L go: one takes their shared prefix at L - 1, the other pairs with a
    // code of length j, which becomes two of length j + 1. With L = 17 and j = 15 the changes are
    // -2 at 17, +3 at 16 and -1 at 15, so the number of codes stays the same.
    for (int L = longest; L > 16; --L)
        while (lengthCount[L] > 0) {
            int j = L - 2;
            while (j > 0 && lengthCount[j] == 0)
                --j;
            lengthCount[L] -= 2;
            lengthCount[L - 1] += 1;
            lengthCount[j + 1] += 2;
            lengthCount[j] -= 1;
        }

    // Drop the reserved symbol's code point, one of the longest.
    int L = 16;
    while (L > 0 && lengthCount[L] == 0)
        --L;
    if (L > 0)
        --lengthCount[L];

    for (int i = 0; i < 16; ++i)
        table.BITS[i] = static_cast<uint8_t>(lengthCount[i + 1]);
    int n = 0;
    for (int size = 1; size <= longest; ++size)
        for (int symbol = 0; symbol < 256; ++symbol)
            if (codeSize[symbol] == size)
                table.HUFFVAL[n++] = static_cast<uint8_t>(symbol);
    table.valueCount = n;
    counts.fill(0);
}

void BuildCodes(JpegHuffTable& table, int maxValue)
{
    table.mask.fill(0);
    table.code.fill(-1);
    int total = 0;
    for (const uint8_t count : table.BITS)
        total += count;
    if (total == 0 || total > 256)
        RaiseJpegError("Bad Huffman Table");

    int k = 0;
    int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int i = 0; i < table.BITS[length - 1]; ++i) {
            const int value = table.HUFFVAL[k++];
            if (value > maxValue || table.code[value] != -1)
                RaiseJpegError("Bad Huffman Table");
            table.code[value] = code++;
            table.mask[value] = 1u << (length - 1);
        }
        // A code of all 1 bits takes code to 2^length: two codes of length 1 leave it at 2, which
        // is refused.
        if (code >= (int32_t { 1 } << length))
            RaiseJpegError("Bad Huffman Table");
        code <<= 1;
    }
    table.valueCount = total;
}
