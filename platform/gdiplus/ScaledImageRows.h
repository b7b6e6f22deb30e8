#pragma once

#include "platform/gdiplus/ArgbSurface.h"
#include "platform/gdiplus/GpImageAttributes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform::gdiplus {

// What an image gives the device pixels of a drawing without a world
// transform, premultiplied and recoloured: the same colours as sampling each
// pixel centre on its own, with the sampling of every column and every row
// worked out once per drawing and each image row prepared once for the rows
// that read it.
class ScaledImageRows {
public:
    // Device columns [x0, x1) and rows [y0, y1) are the ones asked for.
    ScaledImageRows(const ArgbSurface& image, const RectF& src, const RectF& dst,
        const GpImageAttributes::Recolour* recolour, bool nearest, int64_t x0, int64_t x1, int64_t y0,
        int64_t y1);

    enum class Kind {
        Clear, // all transparent: no pixels
        Opaque, // every pixel of alpha 255
        Mixed,
    };
    struct Run {
        Kind kind;
        const ARGB* pixels;
    };
    // The colours of device columns [a, b) of device row y; valid until the
    // next call.
    Run run(int64_t y, int64_t a, int64_t b);

private:
    // How one device column or row samples the image: pixels first and
    // second, weighted 256 - weight and weight (in 256ths).
    struct Tap {
        int32_t first = 0, second = 0;
        uint32_t weight = 0;
        bool inside = false;
    };
    static std::vector<Tap> axisTaps(int64_t from, int64_t to, float dstStart, float srcStart, double scale,
        int64_t lo, int64_t hi, bool nearest);

    // An image row as the drawing reads it, indexed by image column.
    struct Prepared {
        int64_t row = -1;
        const ARGB* pixels = nullptr;
        bool opaque = false;
        std::vector<ARGB> storage;
    };
    const Prepared& prepared(int32_t row, int32_t keep);

    const ArgbSurface& image_;
    const GpImageAttributes::Recolour* recolour_;
    int64_t x0_, y0_;
    std::vector<Tap> columns_, rows_;
    // Image columns the taps read.
    int64_t readFirst_ = 0, readLast_ = -1;
    // Device columns whose taps are all inside; within [straightFirst_,
    // straightEnd_) they also read one image pixel each, left to right.
    int64_t insideFirst_ = 0, insideEnd_ = 0, straightFirst_ = 0, straightEnd_ = 0;
    std::array<Prepared, 2> cache_;
    std::vector<ARGB> out_;
};

} // namespace platform::gdiplus
