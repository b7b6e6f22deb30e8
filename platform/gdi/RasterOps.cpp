/*
 * Combines runs of 32-bit pixels by an eight-bit truth table over pattern, source and destination.
 * applyRun has direct loops for some codes and sends the rest to ternary, which evaluates the
 * table bit by bit; rop2Code translates binary operations into the same kind of table.
 */
#include "platform/gdi/RasterOps.h"

namespace platform::gdi::raster {

namespace {

// Each set bit k of code adds the bit positions where p, s and d equal the three bits of k. Code
// 0x88 has bits 3 and 7 set, which together give s & d whatever p is.
std::uint32_t ternary(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d)
{
    std::uint32_t r = 0;
    for (int k = 0; k < 8; ++k)
        if ((code >> k) & 1)
            r |= ((k & 4) ? p : ~p) & ((k & 2) ? s : ~s) & ((k & 1) ? d : ~d);
    return r;
}

template <class Op> void each(std::uint32_t* d, int n, std::uint32_t mask, Op op)
{
    for (int i = 0; i < n; ++i)
        d[i] = op(i, d[i]) & mask;
}

} // namespace

std::uint8_t rop2Code(int rop2)
{
    // R2_COPYPEN is 13, so f is 12, binary 1100: set where P is 1. Repeated for both values of S,
    // that gives 0xF0.
    const int f = (rop2 - 1) & 15; // bit (P << 1 | D)
    std::uint8_t code = 0;
    for (int k = 0; k < 8; ++k) {
        const int p = (k >> 2) & 1, d = k & 1;
        if ((f >> (p << 1 | d)) & 1)
            code |= static_cast<std::uint8_t>(1 << k);
    }
    return code;
}

void applyRun(std::uint8_t code, const std::uint32_t* p, const std::uint32_t* s, std::uint32_t* d, int n,
    std::uint32_t mask)
{
    switch (code) {
    case 0xCC:
        each(d, n, mask, [s](int i, std::uint32_t) { return s[i]; });
        return;
    case 0x66:
        each(d, n, mask, [s](int i, std::uint32_t v) { return s[i] ^ v; });
        return;
    case 0x88:
        each(d, n, mask, [s](int i, std::uint32_t v) { return s[i] & v; });
        return;
    case 0xEE:
        each(d, n, mask, [s](int i, std::uint32_t v) { return s[i] | v; });
        return;
    case 0x33:
        each(d, n, mask, [s](int i, std::uint32_t) { return ~s[i]; });
        return;
    case 0xF0:
        each(d, n, mask, [p](int i, std::uint32_t) { return p[i]; });
        return;
    case 0x55:
        each(d, n, mask, [](int, std::uint32_t v) { return ~v; });
        return;
    case 0x00:
        each(d, n, mask, [](int, std::uint32_t) { return 0u; });
        return;
    case 0xFF:
        each(d, n, mask, [](int, std::uint32_t) { return ~0u; });
        return;
    default:
        // A null operand reads as 0, which cannot alter the result when the code ignores that
        // operand.
        each(
            d, n, mask, [&](int i, std::uint32_t v) { return ternary(code, p ? p[i] : 0, s ? s[i] : 0, v); });
        return;
    }
}

} // namespace platform::gdi::raster
