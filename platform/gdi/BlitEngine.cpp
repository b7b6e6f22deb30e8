#include "platform/gdi/internal/BlitEngine.h"

#include "platform/gdi/RasterOps.h"
#include "platform/gdi/internal/RowPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::gdi {

namespace {

// One axis of a stretch: destination [d0, d0 + n), source [s0, s0 + m).
struct Axis {
    long long d0 = 0, n = 0;
    long long s0 = 0, m = 0;
    bool mirror = false;
};

Axis axisOf(long long d, long long dw, long long s, long long sw)
{
    Axis a;
    a.d0 = dw < 0 ? d + dw : d;
    a.n = dw < 0 ? -dw : dw;
    a.s0 = sw < 0 ? s + sw : s;
    a.m = sw < 0 ? -sw : sw;
    a.mirror = (dw < 0) != (sw < 0);
    return a;
}

// Both axes of a transfer and the part of the destination that is visible.
struct Mapping {
    Axis ax, ay;
    long long vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;

    Mapping(const DcObject& dc, const BitmapObject& target, const BlitRect& dst, const BlitRect& src)
        : ax(axisOf(dst.x, dst.w, src.x, src.w))
        , ay(axisOf(dst.y, dst.h, src.y, src.h))
    {
        const RECT visible = dc.visibleBounds(target.width(), target.height());
        vx0 = std::max<long long>(ax.d0, visible.left);
        vx1 = std::min<long long>(ax.d0 + ax.n, visible.right);
        vy0 = std::max<long long>(ay.d0, visible.top);
        vy1 = std::min<long long>(ay.d0 + ay.n, visible.bottom);
    }
    bool empty() const { return vx0 >= vx1 || vy0 >= vy1; }
};

enum class Sampling { Nearest, And, Or, Area };

struct Tap {
    int index;
    double weight;
};

// The source pixels (within [0, limit)) that make destination offset i.
void tapsOf(const Axis& a, long long i, Sampling sampling, int limit, std::vector<Tap>& out)
{
    out.clear();
    const long long j = a.mirror ? a.n - 1 - i : i;
    if (sampling == Sampling::Nearest || (sampling != Sampling::Area && a.m <= a.n) || a.m == a.n) {
        const long long k
            = a.m == a.n ? j : static_cast<long long>((static_cast<__int128>(2 * j + 1) * a.m) / (2 * a.n));
        const long long s = a.s0 + k;
        if (s >= 0 && s < limit)
            out.push_back({ static_cast<int>(s), 1.0 });
        return;
    }
    // Footprint [lo, hi) in units of 1/n source pixels.
    const __int128 lo = static_cast<__int128>(j) * a.m, hi = static_cast<__int128>(j + 1) * a.m;
    long long first = static_cast<long long>(lo / a.n);
    long long last = sampling == Sampling::Area ? static_cast<long long>((hi + a.n - 1) / a.n)
                                                : static_cast<long long>(hi / a.n);
    first = std::max(first, -a.s0);
    last = std::min(last, limit - a.s0);
    for (long long k = first; k < last; ++k) {
        double w = 1.0;
        if (sampling == Sampling::Area) {
            const __int128 a0 = std::max<__int128>(lo, static_cast<__int128>(k) * a.n);
            const __int128 a1 = std::min<__int128>(hi, static_cast<__int128>(k + 1) * a.n);
            w = static_cast<double>(a1 - a0);
        }
        out.push_back({ static_cast<int>(a.s0 + k), w });
    }
}

Sampling samplingOf(int mode)
{
    switch (mode) {
    case HALFTONE:
        return Sampling::Area;
    case BLACKONWHITE:
        return Sampling::And;
    case WHITEONBLACK:
        return Sampling::Or;
    default:
        return Sampling::Nearest;
    }
}

// The columns of the destination range and the source pixels of each.
struct ColumnTaps {
    std::vector<int> start; // taps of column c: [start[c], start[c + 1])
    std::vector<Tap> taps;
    int minIndex = 0, maxIndex = -1;

    ColumnTaps(const Axis& a, long long vx0, long long vx1, Sampling sampling, int limit)
    {
        std::vector<Tap> one;
        start.reserve(static_cast<size_t>(vx1 - vx0) + 1);
        for (long long x = vx0; x < vx1; ++x) {
            start.push_back(static_cast<int>(taps.size()));
            tapsOf(a, x - a.d0, sampling, limit, one);
            taps.insert(taps.end(), one.begin(), one.end());
        }
        start.push_back(static_cast<int>(taps.size()));
        if (!taps.empty()) {
            minIndex = maxIndex = taps.front().index;
            for (const Tap& t : taps) {
                minIndex = std::min(minIndex, t.index);
                maxIndex = std::max(maxIndex, t.index);
            }
        }
    }
};

struct FixedSurface : DcSurface {
    explicit FixedSurface(std::shared_ptr<BitmapObject> b)
        : bitmap(std::move(b))
    {
    }
    std::shared_ptr<BitmapObject> pixels() override { return bitmap; }
    std::shared_ptr<BitmapObject> bitmap;
};

// Paints the runs of row y where have[] is set.
template <class Paint>
void forEachCovered(const DcObject& dc, const BitmapObject& target, int y, long long vx0, long long vx1,
    const std::vector<char>& have, Paint paint)
{
    dc.visibleRuns(y, vx0, vx1, target.width(), target.height(), [&](int a, int b) {
        int x = a;
        while (x < b) {
            while (x < b && !have[x - vx0])
                ++x;
            int e = x;
            while (e < b && have[e - vx0])
                ++e;
            if (x < e)
                paint(x, e);
            x = e;
        }
    });
}

} // namespace

std::shared_ptr<BitmapObject> dibView(
    const BITMAPINFOHEADER& header, const RGBQUAD* colors, const void* bits, long long rows)
{
    if (!bits || header.biCompression != BI_RGB)
        return nullptr;
    auto layout = PixelLayout::make(header.biWidth, rows ? rows : header.biHeight, header.biBitCount, 4);
    if (!layout)
        return nullptr;
    layout->topDown = header.biHeight < 0;
    auto view = std::make_shared<BitmapObject>(*layout, const_cast<void*>(bits));
    if (colors) {
        const int count = header.biClrUsed == 0
            ? view->colorCount()
            : std::min<int>(static_cast<int>(header.biClrUsed), view->colorCount());
        std::copy(colors, colors + count, view->colors.begin());
    }
    return view;
}

std::shared_ptr<DcObject> scratchDC(std::shared_ptr<BitmapObject> target)
{
    return std::make_shared<DcObject>(std::make_shared<FixedSurface>(std::move(target)));
}

bool stretchBlit(
    const DcObject& dc, const BlitSource& src, BlitRect dst, BlitRect srcRect, DWORD rop, int mode)
{
    auto target = dc.target();
    if (!target)
        return false;
    const std::uint8_t code = raster::ropIndex(rop);
    const bool useSource = raster::usesSource(code);
    if (useSource && !src.bitmap)
        return false;
    if (dst.w == 0 || dst.h == 0 || (useSource && (srcRect.w == 0 || srcRect.h == 0)))
        return true;
    if (!useSource)
        srcRect = dst;
    const Mapping map(dc, *target, dst, srcRect);
    if (map.empty())
        return true;
    const Axis &ax = map.ax, &ay = map.ay;
    const long long vx0 = map.vx0, vx1 = map.vx1, vy0 = map.vy0, vy1 = map.vy1;

    RowPainter painter(dc, *target, code);
    painter.useBrush(dc.brush.object.get());
    if (!useSource) {
        for (long long y = vy0; y < vy1; ++y)
            painter.paintVisible(static_cast<int>(y), vx0, vx1);
        return true;
    }

    std::shared_ptr<BitmapObject> snapshot;
    const BitmapObject* source = src.bitmap;
    if (source == target.get()) {
        snapshot = source->copy(source->storage() == BitmapObject::Storage::View
                ? BitmapObject::Storage::DibSection
                : source->storage());
        if (!snapshot)
            return false;
        source = snapshot.get();
    }

    // Same size both ways: every mode takes the one covered pixel.
    const bool identity = !ax.mirror && !ay.mirror && ax.m == ax.n && ay.m == ay.n;
    const Sampling sampling = identity ? Sampling::Nearest : samplingOf(mode);
    const bool raw = source->sameFormatAs(*target) && sampling != Sampling::Area;
    const bool monoRule = target->isMonochromeDevice() && src.bkColor && !source->isMonochromeDevice();
    const ColorWord bkWord = src.bkColor ? toColorWord(*src.bkColor) & 0xFFFFFF : 0;
    const ColorWord zero = toColorWord(dc.textColor), one = toColorWord(dc.bkColor);
    const ColumnTaps columns(ax, vx0, vx1, sampling, source->width());
    if (columns.taps.empty())
        return true;

    const size_t count = static_cast<size_t>(vx1 - vx0);
    std::vector<std::uint32_t> line(static_cast<size_t>(columns.maxIndex - columns.minIndex + 1));
    std::vector<std::uint32_t> values(count);
    std::vector<double> sums(sampling == Sampling::Area ? count * 4 : 0);
    std::vector<double> weights(sampling == Sampling::Area ? count : 0);
    std::vector<char> have(count);
    std::vector<Tap> rowTaps;

    for (long long y = vy0; y < vy1; ++y) {
        tapsOf(ay, y - ay.d0, sampling, source->height(), rowTaps);
        if (rowTaps.empty())
            continue;
        if (identity) {
            // The covered columns are one run of the source row.
            const int n = columns.maxIndex - columns.minIndex + 1;
            std::uint32_t* into = values.data() + (columns.minIndex - (ax.s0 + (vx0 - ax.d0)));
            if (raw)
                source->readValues(rowTaps.front().index, columns.minIndex, n, into);
            else
                source->readColors(rowTaps.front().index, columns.minIndex, n, into, zero, one);
        }
        const std::uint32_t start = sampling == Sampling::And ? 0xFFFFFFFF : 0;
        if (!identity)
            std::fill(values.begin(), values.end(), start);
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(weights.begin(), weights.end(), 0.0);
        for (const Tap& rowTap : rowTaps) {
            if (identity)
                break;
            const int n = columns.maxIndex - columns.minIndex + 1;
            if (raw)
                source->readValues(rowTap.index, columns.minIndex, n, line.data());
            else
                source->readColors(rowTap.index, columns.minIndex, n, line.data(), zero, one);
            for (size_t c = 0; c < count; ++c) {
                for (int t = columns.start[c]; t < columns.start[c + 1]; ++t) {
                    const std::uint32_t v = line[columns.taps[t].index - columns.minIndex];
                    if (sampling == Sampling::Area) {
                        const double w = rowTap.weight * columns.taps[t].weight;
                        for (int ch = 0; ch < 4; ++ch)
                            sums[c * 4 + ch] += w * ((v >> (8 * ch)) & 0xFF);
                        weights[c] += w;
                    } else if (sampling == Sampling::And) {
                        values[c] &= v;
                    } else if (sampling == Sampling::Or) {
                        values[c] |= v;
                    } else {
                        values[c] = v;
                    }
                }
            }
        }
        for (size_t c = 0; c < count; ++c) {
            have[c] = columns.start[c + 1] > columns.start[c];
            if (!have[c])
                continue;
            std::uint32_t v = values[c];
            if (sampling == Sampling::Area) {
                v = 0;
                for (int ch = 0; ch < 4; ++ch)
                    v |= static_cast<std::uint32_t>(std::lround(sums[c * 4 + ch] / weights[c])) << (8 * ch);
            }
            if (!raw)
                v = monoRule ? ((v & 0xFFFFFF) == bkWord ? 1u : 0u) : target->valueOfColor(v);
            values[c] = v;
        }
        forEachCovered(dc, *target, static_cast<int>(y), vx0, vx1, have,
            [&](int a, int b) { painter.paint(static_cast<int>(y), a, b, values.data() + (a - vx0)); });
    }
    return true;
}

bool alphaBlend(
    const DcObject& dc, const BitmapObject& src, BlitRect dst, BlitRect srcRect, BLENDFUNCTION blend)
{
    auto target = dc.target();
    if (!target || blend.BlendOp != AC_SRC_OVER || blend.AlphaFormat > AC_SRC_ALPHA)
        return false;
    if (dst.w < 0 || dst.h < 0 || srcRect.w < 0 || srcRect.h < 0 || srcRect.x < 0 || srcRect.y < 0
        || srcRect.x + srcRect.w > src.width() || srcRect.y + srcRect.h > src.height())
        return false;
    const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
    if (perPixel && src.bpp() != 32)
        return false;
    if (dst.w == 0 || dst.h == 0 || srcRect.w == 0 || srcRect.h == 0)
        return true;
    const Mapping map(dc, *target, dst, srcRect);
    if (map.empty())
        return true;
    const Axis &ax = map.ax, &ay = map.ay;
    const long long vx0 = map.vx0, vx1 = map.vx1, vy0 = map.vy0, vy1 = map.vy1;

    std::shared_ptr<BitmapObject> snapshot;
    const BitmapObject* source = &src;
    if (source == target.get()) {
        snapshot = source->copy(BitmapObject::Storage::DibSection);
        if (!snapshot)
            return false;
        source = snapshot.get();
    }
    const ColumnTaps columns(ax, vx0, vx1, Sampling::Nearest, source->width());
    const int n = columns.maxIndex - columns.minIndex + 1;
    std::vector<ColorWord> line(static_cast<size_t>(n));
    std::vector<ColorWord> dest;
    std::vector<std::uint32_t> out;
    std::vector<Tap> rowTaps;
    const int sca = blend.SourceConstantAlpha;
    const auto scaled = [](int a, int b) { return (a * b + 127) / 255; };
    RECT touched {};

    for (long long y = vy0; y < vy1; ++y) {
        tapsOf(ay, y - ay.d0, Sampling::Nearest, source->height(), rowTaps);
        if (rowTaps.empty())
            continue;
        source->readColors(rowTaps.front().index, columns.minIndex, n, line.data());
        const int row = static_cast<int>(y);
        dc.visibleRuns(row, vx0, vx1, target->width(), target->height(), [&](int a, int b) {
            const int len = b - a;
            dest.resize(len);
            out.resize(len);
            target->readColors(row, a, len, dest.data());
            for (int i = 0; i < len; ++i) {
                const ColorWord s = line[columns.taps[columns.start[a - vx0 + i]].index - columns.minIndex];
                const ColorWord d = dest[i];
                ColorWord r = 0;
                const int alpha = perPixel ? scaled(static_cast<int>(s >> 24), sca) : 0;
                for (int ch = 0; ch < 4; ++ch) {
                    const int sc = (s >> (8 * ch)) & 0xFF, dcv = (d >> (8 * ch)) & 0xFF;
                    const int v = perPixel ? std::min(255, scaled(sc, sca) + scaled(dcv, 255 - alpha))
                                           : (sc * sca + dcv * (255 - sca) + 127) / 255;
                    r |= static_cast<ColorWord>(v) << (8 * ch);
                }
                out[i] = target->valueOfColor(r);
            }
            target->writeValues(row, a, len, out.data());
            touched = touched.left < touched.right ? RECT { std::min<LONG>(touched.left, a), touched.top,
                std::max<LONG>(touched.right, b), row + 1 }
                                                   : RECT { a, row, b, row + 1 };
        });
    }
    dc.changed(touched);
    return true;
}

} // namespace platform::gdi
