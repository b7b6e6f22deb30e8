/*
 * Checks HALFTONE stretching against a slow, direct model of area averaging. Each case is drawn
 * with StretchBlt from a source of pseudo-random bytes, and the whole destination is compared with
 * what modelled computes from a snapshot taken before the call. The model asks footprint for the
 * source pixels and weights of each axis and multiplies the two. Comparing every pixel also
 * catches writes outside the stretch or the clip.
 */
#include "tests/platform/gdi/GdiCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

using namespace platform::gdi;
using capsilo::test::GdiCanvas;

// HALFTONE takes each destination pixel as the average of the source area it
// covers, weighted by how much of each source pixel lies inside, each
// channel rounded to the nearest, halves up. The engine sums in integers;
// every case must give what this plain model of the definition gives.
namespace {

// Destination rectangle, then source rectangle. A negative width or height runs back from the
// given corner, as in StretchBlt, and so mirrors the picture.
struct Stretch {
    const char* name;
    int x, y, w, h;
    int sx, sy, sw, sh;
    std::optional<RECT> clip = std::nullopt;
};

// The source pixels of one axis and the length of each inside the
// destination pixel's footprint, in units of 1/n source pixels.
std::vector<std::pair<long long, long long>> footprint(long long i, long long d, long long s, long long m)
{
    // Scaling by n keeps the arithmetic in integers: a destination pixel covers mm units and a
    // source pixel n. For 41 pixels shrunk to 11, pixel 1 covers units 41 to 82, which gives
    // source pixels 3 to 7 the weights 3, 11, 11, 11 and 5, together 41.
    const long long n = d < 0 ? -d : d, mm = m < 0 ? -m : m;
    // Two negative extents cancel out. i counts from the low edge of the destination, so only a
    // single negative one reverses the order.
    const bool mirror = (d < 0) != (m < 0);
    const long long s0 = m < 0 ? s + m : s;
    const long long j = mirror ? n - 1 - i : i;
    std::vector<std::pair<long long, long long>> out;
    // At equal size each pixel maps to one source pixel. The weight 1 in place of n changes
    // nothing, as modelled divides by the total.
    if (n == mm) {
        out.push_back({ s0 + j, 1 });
        return out;
    }
    const long long lo = j * mm, hi = (j + 1) * mm;
    for (long long k = lo / n; k * n < hi; ++k)
        out.push_back({ s0 + k, std::min(hi, (k + 1) * n) - std::max(lo, k * n) });
    return out;
}

std::vector<std::uint32_t> modelled(const GdiCanvas& src, const std::vector<std::uint32_t>& before, int width,
    int height, const Stretch& c, bool fromColours24)
{
    // Starts from the old pixels, so whatever the loops skip must come out of the stretch
    // unchanged.
    std::vector<std::uint32_t> after = before;
    const long long x0 = c.w < 0 ? c.x + c.w : c.x, y0 = c.h < 0 ? c.y + c.h : c.y;
    const long long n = std::abs(c.w), rowsN = std::abs(c.h);
    for (long long dy = 0; dy < rowsN; ++dy)
        for (long long dx = 0; dx < n; ++dx) {
            const long long X = x0 + dx, Y = y0 + dy;
            if (X < 0 || Y < 0 || X >= width || Y >= height)
                continue;
            if (c.clip && (X < c.clip->left || X >= c.clip->right || Y < c.clip->top || Y >= c.clip->bottom))
                continue;
            double sums[4] = {}, weight = 0;
            for (const auto& [sy, wy] : footprint(dy, c.h, c.sy, c.sh))
                for (const auto& [sx, wx] : footprint(dx, c.w, c.sx, c.sw)) {
                    // Source pixels past the edge count neither in the sums nor in the weight, so
                    // a border pixel averages just the part that exists.
                    if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height())
                        continue;
                    std::uint32_t v;
                    if (fromColours24) {
                        const std::uint8_t* p = src.row(static_cast<int>(sy)) + sx * 3;
                        // Bytes are stored blue, green, red. The fourth channel stays 0, which is
                        // the top byte expected from a 24-bit source.
                        v = p[0] | (p[1] << 8) | (p[2] << 16);
                    } else {
                        v = src.word(static_cast<int>(sx), static_cast<int>(sy));
                    }
                    const double w = static_cast<double>(wx) * static_cast<double>(wy);
                    for (int ch = 0; ch < 4; ++ch)
                        sums[ch] += w * ((v >> (8 * ch)) & 0xFF);
                    weight += w;
                }
            // The footprint lies wholly outside the source. With 53 source columns from -6 onto
            // 15, destination column 0 covers columns -6 to -3 and keeps its old colour.
            if (weight == 0)
                continue;
            std::uint32_t v = 0;
            // The sums are whole numbers small enough for a double to hold exactly, so a true half
            // reaches lround as a half and goes up.
            for (int ch = 0; ch < 4; ++ch)
                v |= static_cast<std::uint32_t>(std::lround(sums[ch] / weight)) << (8 * ch);
            after[static_cast<size_t>(Y) * width + X] = v;
        }
    return after;
}

// Rows run from the top, the order in which modelled indexes its result.
std::vector<std::uint32_t> wordsOf(const GdiCanvas& canvas)
{
    std::vector<std::uint32_t> w;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            w.push_back(canvas.word(x, y));
    return w;
}

} // namespace

TEST(GdiHalftone, EveryStretchIsTheAreaAverageOfItsDefinition)
{
    const int W = 41, H = 29;
    const Stretch cases[] = {
        { "half", 0, 0, 20, 14, 0, 0, 40, 28 },
        { "odd shrink", 3, 2, 11, 7, 0, 0, W, H },
        { "a third of a part", 1, 1, 9, 6, 4, 5, 27, 18 },
        { "odd enlarge", 0, 0, 33, 25, 2, 3, 7, 5 },
        { "rows only", 0, 0, W, 9, 0, 0, W, H },
        { "columns only", 0, 0, 13, H, 0, 0, W, H },
        { "mirrored both ways", 30, 20, -17, -11, 0, 0, W, H },
        { "mirrored source", 0, 0, 17, 11, W, 0, -W, H },
        { "source past each edge", 0, 0, 15, 10, -6, -4, W + 12, H + 8 },
        { "clipped left and top", -7, -5, 20, 14, 0, 0, W, H },
        { "clipped right and bottom", 25, 18, 20, 14, 0, 0, W, H },
        { "clipping rectangle", 0, 0, 30, 22, 0, 0, W, H, RECT { 4, 3, 19, 15 } },
    };
    for (const int bpp : { 32, 24 }) {
        // The 24-bit source is top-down and the 32-bit one bottom-up, so both row orders are read.
        GdiCanvas src(W, bpp == 24 ? -H : H, bpp);
        std::uint32_t seed = 12345;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W * bpp / 8; ++x) {
                // A fixed seed makes the picture the same on each run. The high byte is used
                // because the low bits of such a generator repeat quickly.
                seed = seed * 1664525u + 1013904223u;
                src.row(y)[x] = static_cast<std::uint8_t>(seed >> 24);
            }
        for (const Stretch& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bpp == 24 ? ", 24-bit source" : ", 32-bit source"));
            GdiCanvas dst(35, 24);
            // The non-zero top byte shows whether the fourth channel was written or left alone.
            // The canvas is smaller than some of the stretches, such as the 41 columns of "rows
            // only".
            dst.fill(0x5A123456);
            const auto before = wordsOf(dst);
            SetStretchBltMode(dst.dc, HALFTONE);
            if (c.clip) {
                const HRGN region = CreateRectRgn(c.clip->left, c.clip->top, c.clip->right, c.clip->bottom);
                SelectClipRgn(dst.dc, region);
                // The context keeps its own copy of the region, so the handle can go before
                // drawing.
                DeleteObject(region);
            }
            ASSERT_TRUE(StretchBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, c.sw, c.sh, SRCCOPY));
            EXPECT_EQ(wordsOf(dst), modelled(src, before, dst.width(), dst.height(), c, bpp == 24));
        }
    }
}
