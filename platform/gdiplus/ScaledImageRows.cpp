/*
 * Scales and recolours an image for drawing, one device row at a time. The constructor works out
 * which two image columns or rows each device column or row mixes, and where the device columns
 * fall on the image. For a stretch of a device row, run fetches two image rows through a two-entry
 * cache, then either points straight into one of them or mixes both, two pixels at a time, into a
 * buffer the next call overwrites.
 */
#include "platform/gdiplus/ScaledImageRows.h"

#include "platform/gdiplus/Compositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::gdiplus {

namespace {

// Two pixels' channels, one in each 16-bit lane.
typedef uint16_t Lanes __attribute__((vector_size(16)));
typedef uint8_t LaneBytes __attribute__((vector_size(8)));

// On a little-endian machine first fills lanes 0 to 3 and second lanes 4 to 7, the order in which
// weights lays out its values.
Lanes lanesOf(ARGB first, ARGB second)
{
    const uint64_t both = first | (uint64_t(second) << 32);
    LaneBytes bytes;
    std::memcpy(&bytes, &both, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

// The bilinear mix of four pixels for two device pixels at once, each
// channel (top * (256 - wy) + bottom * wy + 32768) >> 16 of the rows' mixes
// top and bottom, as the pixel-by-pixel sampling rounds it. A row's mix of
// two bytes fits 16 bits; the second one is taken apart into its high and low
// bytes, so that no lane overflows: (H + (L >> 8) + 128) >> 8 is that value.
uint64_t bilinearPair(Lanes p00, Lanes p10, Lanes p01, Lanes p11, Lanes wx, Lanes wy)
{
    const Lanes ix = 256 - wx, iy = 256 - wy;
    const Lanes top = p00 * ix + p10 * wx, bottom = p01 * ix + p11 * wx;
    // Example: bytes 10 and 20 at wx 64 give top = 3200, that is 12 * 256 + 128. With bottom =
    // 6400 and wy = 64, high is 12 * 192 + 25 * 64 = 3904 and low is 128 * 192 = 24576, so (3904 +
    // 96 + 128) >> 8 = 16.
    const Lanes high = (top >> 8) * iy + (bottom >> 8) * wy;
    const Lanes low = (top & 0xFF) * iy + (bottom & 0xFF) * wy;
    const LaneBytes bytes = __builtin_convertvector((high + (low >> 8) + 128) >> 8, LaneBytes);
    uint64_t both;
    std::memcpy(&both, &bytes, sizeof both);
    return both;
}

Lanes weights(uint32_t first, uint32_t second)
{
    const auto a = uint16_t(first), b = uint16_t(second);
    return Lanes { a, a, a, a, b, b, b, b };
}

} // namespace

// Device pixel p samples the image at u, computed as the pixel-by-pixel
// sampling computes it, so that both agree to the bit.
std::vector<ScaledImageRows::Tap> ScaledImageRows::axisTaps(int64_t from, int64_t to, float dstStart,
    float srcStart, double scale, int64_t lo, int64_t hi, bool nearest)
{
    std::vector<Tap> taps(size_t(std::max<int64_t>(to - from, 0)));
    for (int64_t p = from; p < to; ++p) {
        const double u = srcStart + ((double(p) + 0.5) - dstStart) * scale;
        // Pixel hi covers [hi, hi + 1). A point off the range keeps the default tap, whose inside
        // is false.
        if (lo > hi || u < lo || u >= hi + 1)
            continue;
        Tap& t = taps[size_t(p - from)];
        t.inside = true;
        if (nearest) {
            t.first = t.second = int32_t(std::clamp(int64_t(u), lo, hi));
            continue;
        }
        // Pixel centres lie at halves, so u = 2.25 gives f = 1.75: pixels 1 and 2 with weight 192,
        // a quarter of the first and three quarters of the second. The weight may round up to 256,
        // which takes the second pixel alone.
        const double f = u - 0.5, i = std::floor(f);
        t.weight = uint32_t(std::lround((f - i) * 256));
        // Clamping repeats the edge pixel: with lo = 0, u = 0.25 gives i = -1, and both pixels
        // become 0.
        t.first = int32_t(std::clamp(int64_t(i), lo, hi));
        t.second = int32_t(std::clamp(int64_t(i) + 1, lo, hi));
    }
    return taps;
}

ScaledImageRows::ScaledImageRows(const ArgbSurface& image, const RectF& src, const RectF& dst,
    const GpImageAttributes::Recolour* recolour, bool nearest, int64_t x0, int64_t x1, int64_t y0, int64_t y1)
    : image_(image)
    , recolour_(recolour)
    , x0_(x0)
    , y0_(y0)
{
    // Source sizes may be negative for a mirrored drawing, so the bounds are sorted first. They
    // then become inclusive pixel indices cut to the image: a source from 1.5 to 4.5 touches
    // pixels 1 to 4.
    const float sx0 = std::min(src.X, src.X + src.Width), sx1 = std::max(src.X, src.X + src.Width);
    const float sy0 = std::min(src.Y, src.Y + src.Height), sy1 = std::max(src.Y, src.Y + src.Height);
    const int64_t loX = std::max<int64_t>(0, int64_t(std::floor(sx0)));
    const int64_t hiX = std::min<int64_t>(int64_t(image.width()) - 1, int64_t(std::ceil(sx1)) - 1);
    const int64_t loY = std::max<int64_t>(0, int64_t(std::floor(sy0)));
    const int64_t hiY = std::min<int64_t>(int64_t(image.height()) - 1, int64_t(std::ceil(sy1)) - 1);
    const bool empty = loX > hiX || loY > hiY;
    columns_ = axisTaps(x0, x1, dst.X, src.X, double(src.Width) / dst.Width, loX, hiX, nearest);
    rows_ = axisTaps(y0, y1, dst.Y, src.Y, double(src.Height) / dst.Height, loY, hiY, nearest);
    // If either axis misses the image, each row is marked outside, so run answers Clear without
    // looking at columns.
    if (empty) {
        for (Tap& t : rows_)
            t.inside = false;
        return;
    }
    // Columns inside form one block: the sampled point moves one way.
    const auto inside = [](const Tap& t) { return t.inside; };
    const auto first = std::find_if(columns_.begin(), columns_.end(), inside);
    const auto end = std::find_if_not(first, columns_.end(), inside);
    insideFirst_ = x0 + (first - columns_.begin());
    insideEnd_ = x0 + (end - columns_.begin());
    if (first == end)
        return;
    readFirst_ = INT64_MAX;
    for (auto t = first; t != end; ++t) {
        readFirst_ = std::min<int64_t>(readFirst_, std::min(t->first, t->second));
        readLast_ = std::max<int64_t>(readLast_, std::max(t->first, t->second));
    }
    // Holds for an unscaled drawing at a whole-pixel offset: with dst.X = 10 and src.X = 4, column
    // 12 has u = 6.5, hence pixel 6 with weight 0. Then run can hand out a prepared row without
    // mixing.
    bool straight = true;
    for (auto t = first; t != end && straight; ++t)
        straight = t->weight == 0 && t->first == first->first + (t - first);
    if (straight) {
        straightFirst_ = insideFirst_;
        straightEnd_ = insideEnd_;
    }
    out_.resize(columns_.size());
}

// Returns the image row ready to mix, reusing a cached one. The entry holding keep is not
// replaced, so both rows of one run stay valid together. Moving down from rows 4 and 5 to 5 and 6
// finds 5 again and replaces only 4.
const ScaledImageRows::Prepared& ScaledImageRows::prepared(int32_t row, int32_t keep)
{
    for (Prepared& p : cache_)
        if (p.row == row)
            return p;
    Prepared& p = cache_[0].row == keep ? cache_[1] : cache_[0];
    p.row = row;
    const ARGB* in = image_.row(uint32_t(row));
    ARGB all = 0xFF000000;
    // The AND of all pixels has alpha 255 only if each pixel read has it. Premultiplying would not
    // change such pixels, so the image's own row is used without a copy.
    if (!recolour_) {
        for (int64_t x = readFirst_; x <= readLast_; ++x)
            all &= in[x];
        if (alphaOf(all) == 255) {
            p.pixels = in;
            p.opaque = true;
            return p;
        }
        all = 0xFF000000;
    }
    // Only columns readFirst_ to readLast_ are filled, the ones the taps can reach; other entries
    // have no meaning.
    p.storage.resize(image_.width());
    for (int64_t x = readFirst_; x <= readLast_; ++x) {
        const ARGB c = premultiply(recolour_ ? recolour_->apply(in[x]) : in[x]);
        p.storage[size_t(x)] = c;
        all &= c;
    }
    p.pixels = p.storage.data();
    p.opaque = alphaOf(all) == 255;
    return p;
}

// The caller must keep y within [y0, y1) and [a, b) within [x0, x1); neither is checked here.
ScaledImageRows::Run ScaledImageRows::run(int64_t y, int64_t a, int64_t b)
{
    const Tap& r = rows_[size_t(y - y0_)];
    if (!r.inside || b <= insideFirst_ || a >= insideEnd_)
        return { Kind::Clear, nullptr };
    const Prepared& top = prepared(r.first, r.second);
    if (r.weight == 0 && a >= straightFirst_ && b <= straightEnd_)
        return { top.opaque ? Kind::Opaque : Kind::Mixed, top.pixels + columns_[size_t(a - x0_)].first };
    const Prepared& bottom = prepared(r.second, r.first);
    const ARGB *t = top.pixels, *u = bottom.pixels;
    // Outside the image's columns the pixels are transparent.
    const int64_t from = std::clamp(insideFirst_, a, b), to = std::clamp(insideEnd_, a, b);
    std::fill(out_.begin(), out_.begin() + (from - a), 0);
    std::fill(out_.begin() + (to - a), out_.begin() + (b - a), 0);
    const Lanes wy = weights(r.weight, r.weight);
    for (int64_t p = from; p < to; p += 2) {
        const Tap& c = columns_[size_t(p - x0_)];
        // At an odd count the last column is paired with itself and the upper half of the result
        // is dropped.
        const Tap& d = p + 1 < to ? columns_[size_t(p + 1 - x0_)] : c;
        const uint64_t pair = bilinearPair(lanesOf(t[c.first], t[d.first]), lanesOf(t[c.second], t[d.second]),
            lanesOf(u[c.first], u[d.first]), lanesOf(u[c.second], u[d.second]), weights(c.weight, d.weight),
            wy);
        out_[size_t(p - a)] = ARGB(pair);
        if (p + 1 < to)
            out_[size_t(p + 1 - a)] = ARGB(pair >> 32);
    }
    // Both weights add up to 256, so mixing pixels of alpha 255 gives 255 again. A stretch that
    // reaches past the image has transparent pixels and stays Mixed.
    const bool opaque = top.opaque && bottom.opaque && a >= insideFirst_ && b <= insideEnd_;
    return { opaque ? Kind::Opaque : Kind::Mixed, out_.data() };
}

} // namespace platform::gdiplus
