#include "app/imaging/ShadowBlur.h"

#include "platform/core/CheckedArithmetic.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace ShadowBlur {

namespace {

uint8_t alphaAt(const Pixels& p, int32_t column, int32_t row)
{
    return p.bits[(static_cast<size_t>(row) * static_cast<size_t>(p.width) + static_cast<size_t>(column)) * 4
        + 3];
}

} // namespace

// The box sums are the direct sums of the definition, kept as running column
// sums (one source row enters and one leaves per result row) and a prefix sum
// along each row, so every sum is the same integer the direct formula gives.
void WriteShadow(const Pixels& source, const Pixels& result, const Settings& s)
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

    std::vector<int64_t> columnSums(static_cast<size_t>(std::max(W, 0)), 0);
    std::vector<int64_t> prefix(columnSums.size() + 1, 0);
    int64_t rowLo = 0, rowHi = -1; // source rows summed in columnSums
    auto addRow = [&](int64_t row, int sign) {
        for (int32_t x = 0; x < W; ++x)
            columnSums[static_cast<size_t>(x)] += sign * alphaAt(source, x, static_cast<int32_t>(row));
    };

    const size_t rowBytes = static_cast<size_t>(result.width) * 4;
    for (int32_t r = 0; r < result.height; ++r) {
        const int64_t ry = static_cast<int64_t>(r) + shiftY;
        const int64_t lo = std::max<int64_t>(ry - M, 0);
        const int64_t hi = std::min<int64_t>(ry + M, static_cast<int64_t>(H) - 1);
        while (rowHi < hi) {
            ++rowHi;
            if (rowHi >= rowLo)
                addRow(rowHi, 1);
        }
        while (rowLo < lo) {
            if (rowLo <= rowHi)
                addRow(rowLo, -1);
            ++rowLo;
        }
        for (int32_t x = 0; x < W; ++x)
            prefix[static_cast<size_t>(x) + 1]
                = prefix[static_cast<size_t>(x)] + columnSums[static_cast<size_t>(x)];

        uint8_t* out = result.bits + static_cast<size_t>(r) * rowBytes;
        for (int32_t c = 0; c < result.width; ++c) {
            const int64_t cx = static_cast<int64_t>(c) - shiftX;
            const int64_t c0 = std::max<int64_t>(cx - M, 0);
            const int64_t c1 = std::min<int64_t>(cx + M, static_cast<int64_t>(W) - 1);
            const int64_t sum
                = c0 <= c1 ? prefix[static_cast<size_t>(c1) + 1] - prefix[static_cast<size_t>(c0)] : 0;
            const uint8_t a = platform::core::checkedWhole<uint8_t>(alphaOf(sum));
            const uint32_t px = pixelOf[a];
            std::memcpy(out + static_cast<size_t>(c) * 4, &px, 4);
        }
    }
}

} // namespace ShadowBlur
