#include "app/imaging/ShadowBlur.h"

#include "platform/core/CheckedArithmetic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ShadowBlur {

// The box sums are the direct sums of the definition, kept as running column
// sums (one source row enters and one leaves per result row) and a window
// sliding along each run of the row the cover leaves open, so every sum is the
// same integer the direct formula gives and no sum is taken under the cover.
namespace {

template <class Sum>
void writeShadow(const Pixels& source, const Pixels& result, const Settings& s, const Cover& cover)
{
    const int32_t M = s.matrixSize;
    const int32_t W = source.width, H = source.height;
    const int64_t side = 2 * static_cast<int64_t>(M) + 1;
    const int64_t area = side * side;
    const int32_t shiftX = std::max(s.offsetX, 0) + M;
    const int32_t shiftY = std::min(s.offsetY, 0) - M;

    // The alpha of every box sum (at most 255 a pixel), as the formula
    // divides it, looked up instead of divided where the table stays small.
    std::array<int64_t, 256> alphaOfQuotient;
    for (int64_t q = 0; q < 256; ++q)
        alphaOfQuotient[static_cast<size_t>(q)] = q * s.opacity / 255;
    constexpr int64_t kLargestSumTable = 1 << 16;
    std::vector<int64_t> alphaOfSum;
    if (255 * area < kLargestSumTable) {
        alphaOfSum.resize(static_cast<size_t>(255 * area + 1));
        for (int64_t sum = 0; sum <= 255 * area; ++sum)
            alphaOfSum[static_cast<size_t>(sum)] = alphaOfQuotient[static_cast<size_t>(sum / area)];
    }
    const auto alphaOf = [&](int64_t sum) {
        return alphaOfSum.empty() ? alphaOfQuotient[static_cast<size_t>(sum / area)]
                                  : alphaOfSum[static_cast<size_t>(sum)];
    };

    // The premultiplied shadow pixel of every alpha in range.
    std::array<uint32_t, 256> pixelOf;
    for (uint32_t a = 0; a < 256; ++a)
        pixelOf[a] = (s.blue * a / 255) | ((s.green * a / 255) << 8) | ((s.red * a / 255) << 16) | (a << 24);

    std::vector<Sum> columnSums(static_cast<size_t>(std::max(W, 0)), 0);
    const auto columnSum
        = [&](int64_t x) { return x >= 0 && x < W ? int64_t(columnSums[static_cast<size_t>(x)]) : 0; };
    const auto alphaWord = [&](int64_t row, int32_t x) {
        uint32_t p;
        std::memcpy(&p,
            source.bits + (static_cast<size_t>(row) * static_cast<size_t>(W) + static_cast<size_t>(x)) * 4,
            4);
        return static_cast<Sum>(p >> 24);
    };
    // One source row in, one out (-1: none), in one pass where both.
    const auto moveRows = [&](int64_t entering, int64_t leaving) {
        if (entering >= 0 && leaving >= 0)
            for (int32_t x = 0; x < W; ++x)
                columnSums[static_cast<size_t>(x)] += alphaWord(entering, x) - alphaWord(leaving, x);
        else if (entering >= 0)
            for (int32_t x = 0; x < W; ++x)
                columnSums[static_cast<size_t>(x)] += alphaWord(entering, x);
        else if (leaving >= 0)
            for (int32_t x = 0; x < W; ++x)
                columnSums[static_cast<size_t>(x)] -= alphaWord(leaving, x);
    };
    int64_t rowLo = 0, rowHi = -1; // source rows summed in columnSums
    // The shadow of result columns [first, end) of a row, the window of each
    // column moved on from the one before.
    auto shadowRun = [&](uint8_t* out, int64_t first, int64_t end) {
        if (first == end)
            return;
        int64_t sum = 0;
        for (int64_t x = first - shiftX - M; x <= first - shiftX + M; ++x)
            sum += columnSum(x);
        for (int64_t c = first; c < end; ++c) {
            // A box of no side sums nothing.
            if (c > first && side > 0)
                sum += columnSum(c - shiftX + M) - columnSum(c - 1 - shiftX - M);
            const uint32_t px = pixelOf[platform::core::checkedWhole<uint8_t>(alphaOf(sum))];
            std::memcpy(out + static_cast<size_t>(c) * 4, &px, 4);
        }
    };

    const size_t rowBytes = static_cast<size_t>(result.width) * 4;
    for (int32_t r = 0; r < result.height; ++r) {
        const int64_t ry = static_cast<int64_t>(r) + shiftY;
        const int64_t lo = std::max<int64_t>(ry - M, 0);
        const int64_t hi = std::min<int64_t>(ry + M, static_cast<int64_t>(H) - 1);
        while (rowHi < hi || rowLo < lo) {
            int64_t entering = -1, leaving = -1;
            if (rowHi < hi && ++rowHi >= rowLo)
                entering = rowHi;
            if (rowLo < lo && rowLo++ <= rowHi)
                leaving = rowLo - 1;
            moveRows(entering, leaving);
        }

        uint8_t* out = result.bits + static_cast<size_t>(r) * rowBytes;
        // The cover's row over this one, and the columns it spans.
        const int64_t coverRow = static_cast<int64_t>(result.height) - 1 - r - cover.top;
        const uint8_t* over = nullptr;
        int64_t spanFirst = 0, spanEnd = 0;
        if (cover.pixels && coverRow >= 0 && coverRow < cover.height) {
            over = cover.pixels->bits
                + static_cast<size_t>(cover.pixels->height - 1 - coverRow)
                    * static_cast<size_t>(cover.pixels->width) * 4;
            spanFirst = std::clamp<int64_t>(cover.left, 0, result.width);
            spanEnd = std::clamp<int64_t>(
                static_cast<int64_t>(cover.left) + cover.width, spanFirst, result.width);
        }
        const auto alphaOver = [&](int64_t c) { return over[static_cast<size_t>(c - cover.left) * 4 + 3]; };
        // The first column from c on that the cover hides, or the row's end.
        const auto openUntil = [&](int64_t c) {
            for (c = std::max(c, spanFirst); c < spanEnd && alphaOver(c) == 0;)
                ++c;
            return c < spanEnd ? c : int64_t(result.width);
        };
        // The first column from c on that it leaves open, eight at a time
        // while all eight are hidden.
        const auto hiddenUntil = [&](int64_t c) {
            for (; c + 8 <= spanEnd; c += 8) {
                uint32_t all = 0xFF;
                for (int k = 0; k < 8; ++k)
                    all &= alphaOver(c + k);
                if (all == 0)
                    break;
            }
            while (c < spanEnd && alphaOver(c) != 0)
                ++c;
            return c;
        };
        for (int64_t c = 0; c < result.width;) {
            const int64_t open = openUntil(c);
            shadowRun(out, c, open);
            if (open == result.width)
                break;
            const int64_t hidden = hiddenUntil(open);
            std::memcpy(out + static_cast<size_t>(open) * 4,
                over + static_cast<size_t>(open - cover.left) * 4, static_cast<size_t>(hidden - open) * 4);
            c = hidden;
        }
    }
}

} // namespace

// A column sum holds at most one alpha byte of every source row.
void WriteShadow(const Pixels& source, const Pixels& result, const Settings& settings, const Cover& cover)
{
    if (255 * static_cast<int64_t>(std::max(source.height, 0)) <= INT32_MAX)
        writeShadow<int32_t>(source, result, settings, cover);
    else
        writeShadow<int64_t>(source, result, settings, cover);
}

} // namespace ShadowBlur
