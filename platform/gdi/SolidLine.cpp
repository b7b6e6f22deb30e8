/*
 * Writes solid 32-bit pixels straight into bitmap memory, as horizontal runs or as lines already
 * clipped by lineSteps. Nothing here checks bounds or pixel format, so callers must pass a
 * four-byte-per-pixel target and steps that lie inside it.
 */
#include "platform/gdi/internal/SolidLine.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform::gdi {

void storeRun(std::uint8_t* at, long long count, std::uint32_t value)
{
    // Two pixels a store.
    const std::uint64_t two = (static_cast<std::uint64_t>(value) << 32) | value;
    long long i = 0;
    for (; i + 2 <= count; i += 2)
        std::memcpy(at + i * 4, &two, 8);
    if (i < count)
        std::memcpy(at + i * 4, &value, 4);
}

RECT storeLine(BitmapObject& target, const LineSteps& steps, std::uint32_t value)
{
    if (steps.first >= steps.last)
        return {};
    const LinePixel a = steps.at(steps.first), b = steps.at(steps.last - 1);
    // Measured between two rows, so the sign follows the memory order of the rows. A single-row
    // bitmap has no second row to measure, and clipped steps stay on its one row.
    const std::ptrdiff_t pitch = target.height() > 1 ? target.row(1) - target.row(0) : 0;
    // Moves of one pixel in memory: along the major axis and along the minor.
    const std::ptrdiff_t across = 4, down = pitch;
    const std::ptrdiff_t majorMove = (steps.xMajor ? across : down) * steps.majorSign;
    const std::ptrdiff_t minorMove = (steps.xMajor ? down : across) * steps.minorSign;
    const long long count = steps.last - steps.first;
    if (steps.minorDelta == 0 && steps.xMajor) {
        // A line drawn leftwards covers the same pixels, so the run starts at its smaller x.
        storeRun(target.row(static_cast<int>(a.y)) + static_cast<std::ptrdiff_t>(std::min(a.x, b.x)) * 4,
            count, value);
    } else {
        std::uint8_t* start = target.row(static_cast<int>(a.y)) + static_cast<std::ptrdiff_t>(a.x) * 4;
        std::ptrdiff_t offset = 0;
        // The remainder of 2 i minorDelta + n by 2 n, kept step by step.
        const long long twoN = 2 * steps.n, twoDelta = 2 * steps.minorDelta;
        long long rest = static_cast<long long>(
            (static_cast<__int128>(2) * steps.first * steps.minorDelta + steps.n) % twoN);
        for (long long k = 0; k < count; ++k) {
            std::memcpy(start + offset, &value, 4);
            offset += majorMove;
            rest += twoDelta;
            // One subtraction is enough because minorDelta is at most n. For n = 5 and minorDelta
            // = 2, rest goes 5, 9, then 13 - 10 = 3 with a minor move, matching minorAt.
            if (rest >= twoN) {
                rest -= twoN;
                offset += minorMove;
            }
        }
    }
    return { static_cast<LONG>(std::min(a.x, b.x)), static_cast<LONG>(std::min(a.y, b.y)),
        static_cast<LONG>(std::max(a.x, b.x) + 1), static_cast<LONG>(std::max(a.y, b.y) + 1) };
}

} // namespace platform::gdi
