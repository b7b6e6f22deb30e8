/*
 * Draws images onto the bitmap behind a device context. drawImage finds the device pixels that the
 * destination may cover, and for each visible run of a row gets premultiplied source colours and
 * blends them on. The colours come from ScaledImageRows when there is no world transform,
 * otherwise from ImageSampler, one pixel centre at a time. blendRow then hides the difference
 * between 32-bit targets, which keep alpha, and the other depths. The box around all drawn runs is
 * reported to the device context at the end.
 */
#include "platform/gdiplus/GpGraphics.h"

#include "platform/gdi/internal/DcObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/gdiplus/Compositing.h"
#include "platform/gdiplus/GpImage.h"
#include "platform/gdiplus/GpImageAttributes.h"
#include "platform/gdiplus/ScaledImageRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace platform::gdiplus {

namespace {

// Reads an image at points in its own pixel space (pixel x covers x .. x + 1),
// limited to the source rectangle, recoloured and premultiplied.
class ImageSampler {
public:
    ImageSampler(
        const ArgbSurface& image, const RectF& src, const GpImageAttributes::Recolour* recolour, bool nearest)
        : image_(image)
        , recolour_(recolour)
        , nearest_(nearest)
    {
        const float x0 = std::min(src.X, src.X + src.Width), x1 = std::max(src.X, src.X + src.Width);
        const float y0 = std::min(src.Y, src.Y + src.Height), y1 = std::max(src.Y, src.Y + src.Height);
        // Inclusive bounds of the pixels the source rectangle touches, cut to the image: X 2.5 and
        // Width 3 give pixels 2 to 5. A rectangle beside the image leaves lo above hi.
        loX_ = std::max<int64_t>(0, int64_t(std::floor(x0)));
        hiX_ = std::min<int64_t>(int64_t(image.width()) - 1, int64_t(std::ceil(x1)) - 1);
        loY_ = std::max<int64_t>(0, int64_t(std::floor(y0)));
        hiY_ = std::min<int64_t>(int64_t(image.height()) - 1, int64_t(std::ceil(y1)) - 1);
    }

    // Transparent outside the image and the source rectangle.
    ARGB at(double u, double v) const
    {
        // The test for empty bounds has to come before any fetch, since std::clamp needs lo not to
        // exceed hi.
        if (loX_ > hiX_ || loY_ > hiY_ || u < loX_ || v < loY_ || u >= hiX_ + 1 || v >= hiY_ + 1)
            return 0;
        if (nearest_)
            return fetch(int64_t(u), int64_t(v));
        // Pixel centres lie at halves, so the shift by 0.5 makes the whole part name the left or
        // upper neighbour. At u = 3.75, fx is 3.25: pixel 3 weighs 192 and pixel 4 weighs 64 of
        // 256.
        const double fx = u - 0.5, fy = v - 0.5;
        const double ix = std::floor(fx), iy = std::floor(fy);
        const uint32_t wx = uint32_t(std::lround((fx - ix) * 256)),
                       wy = uint32_t(std::lround((fy - iy) * 256));
        const int64_t x = int64_t(ix), y = int64_t(iy);
        const ARGB p00 = fetch(x, y), p10 = fetch(x + 1, y), p01 = fetch(x, y + 1), p11 = fetch(x + 1, y + 1);
        ARGB out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto c = [shift](ARGB p) { return (p >> shift) & 0xFF; };
            const uint32_t top = c(p00) * (256 - wx) + c(p10) * wx,
                           bottom = c(p01) * (256 - wx) + c(p11) * wx;
            // The two weights multiply to 65536, hence the shift by 16, with 32768 added to round.
            // The largest sum, 255 * 65536 + 32768, still fits into 32 bits.
            out |= ((top * (256 - wy) + bottom * wy + 32768) >> 16) << shift;
        }
        return out;
    }

private:
    // Clamping repeats the edge pixels, so bilinear samples near a border do not mix in colours
    // from outside the source rectangle. Colours are recoloured first and premultiplied
    // afterwards, so that the mixing in at() weighs each colour by its alpha.
    ARGB fetch(int64_t x, int64_t y) const
    {
        const ARGB c = image_.at(uint32_t(std::clamp(x, loX_, hiX_)), uint32_t(std::clamp(y, loY_, hiY_)));
        return premultiply(recolour_ ? recolour_->apply(c) : c);
    }

    const ArgbSurface& image_;
    const GpImageAttributes::Recolour* recolour_;
    bool nearest_;
    int64_t loX_, hiX_, loY_, hiY_;
};

// The pixels whose centres lie in [a, a + extent) or [a + extent, a).
void coveredPixels(double a, double extent, int64_t& first, int64_t& end)
{
    const double lo = std::min(a, a + extent), hi = std::max(a, a + extent);
    // A pixel's centre is its number plus 0.5. From 1.2 to 3.7 this gives first = 1 and end = 4,
    // that is the centres 1.5, 2.5 and 3.5. Rectangles that share an edge never both cover a pixel
    // there.
    first = int64_t(std::ceil(lo - 0.5));
    end = int64_t(std::ceil(hi - 0.5));
}

// Premultiplied colours s over n pixels of row y from column a. A 32-bit
// target composes alpha; other depths are opaque: their colours stand for
// themselves and get the nearest value they can show.
void blendRow(gdi::BitmapObject& target, int y, int a, int n, const ScaledImageRows::Run& s,
    std::vector<gdi::ColorWord>& row, std::vector<uint32_t>& values)
{
    using Kind = ScaledImageRows::Kind;
    if (target.bpp() == 32) {
        auto* d = reinterpret_cast<gdi::ColorWord*>(target.row(y)) + a;
        // Opaque source pixels replace the target outright, and a Clear run leaves it untouched.
        if (s.kind == Kind::Opaque)
            std::memcpy(d, s.pixels, size_t(n) * sizeof *d);
        else if (s.kind == Kind::Mixed)
            for (int i = 0; i < n; ++i)
                d[i] = sourceOver(s.pixels[i], d[i]);
        return;
    }
    row.resize(size_t(n));
    values.resize(size_t(n));
    target.readColors(y, a, n, row.data());
    for (int i = 0; i < n; ++i) {
        // The target's colours are given full alpha before composing, because these depths store
        // none.
        const ARGB c
            = s.kind == Kind::Clear ? row[size_t(i)] : sourceOver(s.pixels[i], row[size_t(i)] | 0xFF000000);
        values[size_t(i)] = target.valueOfColor(c & 0xFFFFFF);
    }
    target.writeValues(y, a, n, values.data());
}

} // namespace

// The product of this and b, with points as row vectors, so the order matters: scaling by 2 and
// then moving by 5 gives dx = 5, while moving first and then scaling gives dx = 10.
GpGraphics::Matrix GpGraphics::Matrix::then(const Matrix& b) const
{
    return { m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
        m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy };
}

GpStatus GpGraphics::drawImage(
    const GpImage& image, const RectF& dst, const RectF& src, const GpImageAttributes* attributes)
{
    const float all[] = { dst.X, dst.Y, dst.Width, dst.Height, src.X, src.Y, src.Width, src.Height };
    if (std::any_of(std::begin(all), std::end(all), [](float v) { return !std::isfinite(v); })
        || src.Width == 0 || src.Height == 0)
        return InvalidParameter;
    auto dc = gdi::lookup<gdi::DcObject>(hdc_);
    if (!dc)
        return Win32Error;
    auto target = dc->target();
    if (!target)
        return Win32Error;
    // Comes after the handle checks, so an empty destination succeeds only on a usable device
    // context.
    if (dst.Width == 0 || dst.Height == 0)
        return Ok;

    const bool nearest = interpolationMode == InterpolationModeNearestNeighbor;
    // Source pixels per destination pixel; a negative size makes the factor negative, which
    // mirrors. With dst.X 10, Width -4 and a source from 0 to 8 the factor is -2: the centre 9.5
    // reads u = 1 and 6.5 reads u = 7.
    const double scaleX = double(src.Width) / dst.Width, scaleY = double(src.Height) / dst.Height;
    int64_t x0, x1, y0, y1;
    // Device pixel centres back to world points: through the inverse of the
    // world transform, which must be invertible.
    const bool transformed = !world.identity();
    const double det = world.m11 * world.m22 - world.m12 * world.m21;
    // A transform without an inverse flattens the image to a line or a point, so there is nothing
    // to draw.
    if (transformed && (det == 0 || !std::isfinite(det)))
        return Ok;
    if (!transformed) {
        coveredPixels(dst.X, dst.Width, x0, x1);
        coveredPixels(dst.Y, dst.Height, y0, y1);
    } else {
        // The box around the four mapped corners. It may hold pixels outside a turned or sheared
        // destination; sourcePoint rejects those one by one.
        double lx = INFINITY, hx = -INFINITY, ly = INFINITY, hy = -INFINITY;
        for (const double cx : { double(dst.X), double(dst.X) + dst.Width })
            for (const double cy : { double(dst.Y), double(dst.Y) + dst.Height }) {
                const double px = cx * world.m11 + cy * world.m21 + world.dx;
                const double py = cx * world.m12 + cy * world.m22 + world.dy;
                lx = std::min(lx, px);
                hx = std::max(hx, px);
                ly = std::min(ly, py);
                hy = std::max(hy, py);
            }
        // Large transforms can move corners far away, so the box is limited before its edges are
        // converted to integers.
        const double limit = double(INT32_MAX);
        coveredPixels(std::clamp(lx, -limit, limit),
            std::clamp(hx, -limit, limit) - std::clamp(lx, -limit, limit), x0, x1);
        coveredPixels(std::clamp(ly, -limit, limit),
            std::clamp(hy, -limit, limit) - std::clamp(ly, -limit, limit), y0, y1);
    }
    // The source point of a device pixel centre; false outside dst.
    const auto sourcePoint = [&](double px, double py, double& u, double& v) {
        double wx = px, wy = py;
        if (transformed) {
            const double qx = px - world.dx, qy = py - world.dy;
            // Solves the world mapping for the world point: the offset is taken off first, then
            // the inverse of the 2 x 2 part is applied.
            wx = (qx * world.m22 - qy * world.m21) / det;
            wy = (qy * world.m11 - qx * world.m12) / det;
            const double fx = (wx - dst.X) / dst.Width, fy = (wy - dst.Y) / dst.Height;
            if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1)
                return false;
        }
        u = src.X + (wx - dst.X) * scaleX;
        v = src.Y + (wy - dst.Y) * scaleY;
        return true;
    };
    // Rows are cut to the target here, before ScaledImageRows is given their range. Columns are
    // cut separately for it, and visibleRuns gets the target's size for the rest.
    y0 = std::max<int64_t>(y0, 0);
    y1 = std::min<int64_t>(y1, target->height());

    const GpImageAttributes::Recolour* recolour = attributes ? attributes->forImages() : nullptr;
    std::optional<ScaledImageRows> rows;
    if (!transformed && !pixelByPixel)
        rows.emplace(image.pixels(), src, dst, recolour, nearest, std::max<int64_t>(x0, 0),
            std::min<int64_t>(x1, target->width()), y0, y1);
    const ImageSampler sampler(image.pixels(), src, recolour, nearest);
    std::vector<ARGB> samples;
    const auto sampled = [&](int64_t y, int a, int b) {
        if (rows)
            return rows->run(y, a, b);
        // The buffer is reused, so a returned run is valid only until the next call; the loop
        // below blends each run before it asks for another.
        samples.resize(size_t(b - a));
        for (int i = 0; i < b - a; ++i) {
            double u = 0, v = 0;
            samples[size_t(i)]
                = sourcePoint(double(a + i) + 0.5, double(y) + 0.5, u, v) ? sampler.at(u, v) : 0;
        }
        // Marked Mixed because the samples may have any alpha, including 0 for points outside the
        // destination.
        return ScaledImageRows::Run { ScaledImageRows::Kind::Mixed, samples.data() };
    };

    std::vector<gdi::ColorWord> row;
    std::vector<uint32_t> values;
    // Starts inside out, so the first run sets all four edges. Runs 3 to 8 on row 2 and 1 to 5 on
    // row 3 then give left 1, top 2, right 8 and bottom 4, with right and bottom exclusive.
    gdi::RECT touched { INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN };
    for (int64_t y = y0; y < y1; ++y) {
        dc->visibleRuns(int(y), x0, x1, target->width(), target->height(), [&](int a, int b) {
            const ScaledImageRows::Run s = sampled(y, a, b);
            blendRow(*target, int(y), a, b - a, s, row, values);
            touched = { std::min(touched.left, a), std::min<gdi::LONG>(touched.top, gdi::LONG(y)),
                std::max(touched.right, b), std::max<gdi::LONG>(touched.bottom, gdi::LONG(y + 1)) };
        });
    }
    dc->changed(touched);
    return Ok;
}

} // namespace platform::gdiplus
