/*
 * Turns a rectangle of a device context into the quantised coefficients of each component.
 * SampleHDC groups neighbouring components that need the same sample size, finds pixel rows for
 * each group and passes them to SampleRows, which hands them to the block pipeline. The rows come
 * straight from the source's memory where sourceRows allows it and no scaling is needed; otherwise
 * the group is drawn into a WorkBitmap first. Only a complete run sets m_Sampled, and a failure on
 * the way discards what was gathered.
 */
#include "app/writers/JpegBlockPipeline.h"
#include "app/writers/cJPG.h"
#include "platform/gdi/Gdi.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>

using namespace platform::gdi;

namespace {

// The rows of the rectangle straight from the source's memory, when the
// source is a DIB section of 24 or 32 bits that holds all of it: a copy into
// the work bitmap would give the same bytes.
std::optional<JpegPixelRows> sourceRows(HDC hdc, int32_t width, int32_t height, int32_t left, int32_t top)
{
    DIBSECTION ds;
    const HBITMAP bitmap = GetCurrentObject(hdc, OBJ_CURRENT_BITMAP);
    // GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it reports a
    // smaller size, and the work bitmap is used.
    if (!bitmap || GetObject(bitmap, ds) != static_cast<int>(sizeof ds) || !ds.dsBm.bmBits)
        return std::nullopt;
    const int bpp = ds.dsBm.bmBitsPixel;
    // The sums are made in 64 bits so that a large offset cannot wrap around and appear to fit.
    if ((bpp != 24 && bpp != 32) || left < 0 || top < 0 || int64_t { left } + width > ds.dsBm.bmWidth
        || int64_t { top } + height > ds.dsBm.bmHeight)
        return std::nullopt;
    const std::ptrdiff_t stride = ds.dsBm.bmWidthBytes;
    const auto* bits = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    const bool bottomUp = ds.dsBmih.biHeight > 0;
    // Points at the rectangle's top row. In a bottom-up bitmap 100 rows high, top = 10 is memory
    // row 89, and the negative stride returned below then walks down the picture.
    const uint8_t* topRow = bottomUp ? bits + (ds.dsBm.bmHeight - 1 - top) * stride : bits + top * stride;
    return JpegPixelRows { topRow + static_cast<std::ptrdiff_t>(left) * (bpp / 8),
        bottomUp ? -stride : stride, bpp / 8, width, height };
}

// The 24-bit bottom-up work bitmap in its own memory device context.
class WorkBitmap {
public:
    bool create(HDC source, int32_t width, int32_t height)
    {
        BITMAPINFO info {};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = 24;
        section_ = DibSectionDC(source, info);
        if (!section_)
            return false;
        if (SetStretchBltMode(section_.dc(), HALFTONE) == 0)
            SetStretchBltMode(section_.dc(), COLORONCOLOR);
        height_ = height;
        // Rows are padded to 4 bytes: a width of 10 takes 30 bytes, rounded up to 32.
        stride_ = ((static_cast<std::ptrdiff_t>(width) * 3 + 3) & ~std::ptrdiff_t { 3 });
        return true;
    }

    HDC dc() const { return section_.dc(); }

    // The top-left width x height pixels.
    JpegPixelRows rows(int width, int height) const
    {
        // The top row is the last in memory, hence the start at height_ - 1 and the negative
        // stride. The rows point into the section and are valid only as long as this object lives.
        return { section_.bits() + (height_ - 1) * stride_, -stride_, 3, width, height };
    }

private:
    DibSectionDC section_;
    int32_t height_ = 0;
    std::ptrdiff_t stride_ = 0;
};

} // namespace

int32_t cJPG::SampleHDC(HDC lHDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft, int32_t lSrcTop)
{
    m_Precision = 8;
    m_Y = lHeight;
    m_X = lWidth;
    // Runs before the arguments are checked, so a refused call also leaves the instance without a
    // picture.
    DiscardSamples();
    const int type = GetObjectType(lHDC);
    // Sizes are rounded up to whole blocks below.
    constexpr int32_t kLargest = INT32_MAX - 7;
    // The upper limit keeps m_X + 7 and m_Y + 7 below from overflowing.
    if (lWidth <= 0 || lHeight <= 0 || lWidth > kLargest || lHeight > kLargest
        || (type != OBJ_DC && type != OBJ_MEMDC))
        return 1;

    try {
        const std::optional<JpegPixelRows> direct = sourceRows(lHDC, lWidth, lHeight, lSrcLeft, lSrcTop);
        WorkBitmap work;
        bool haveWork = false;
        size_t first = 0;
        while (first < m_Components.size()) {
            const JpegComponent& c = m_Components[first];
            // Rounded up so that a partly covered sample at the edge still counts: 101 pixels with
            // H = 1 and m_Hmax = 2 give 51 columns. The product is formed in double, where it
            // cannot overflow.
            const int cw = static_cast<int>(std::ceil(static_cast<double>(m_X) * c.H / m_Hmax));
            const int ch = static_cast<int>(std::ceil(static_cast<double>(m_Y) * c.V / m_Vmax));
            // Components of one sampled size in a row share one drawing.
            size_t last = first + 1;
            // With factors 2x1, 1x1, 1x1 the first component forms its own group and the other two
            // share one reduced drawing.
            while (last < m_Components.size()
                && std::ceil(static_cast<double>(m_X) * m_Components[last].H / m_Hmax) == cw
                && std::ceil(static_cast<double>(m_Y) * m_Components[last].V / m_Vmax) == ch)
                ++last;

            const bool plainCopy = cw == m_X && ch == m_Y;
            if (plainCopy && direct) {
                SampleRows(*direct, first, last);
            } else {
                // Made only when a group needs it, and then once, at full size rounded up to
                // multiples of 8 (101 becomes 104). No factor exceeds its maximum, so later groups
                // fit too.
                if (!haveWork) {
                    haveWork = work.create(lHDC, (m_X + 7) & ~7, (m_Y + 7) & ~7);
                    if (!haveWork) {
                        DiscardSamples();
                        return 1;
                    }
                }
                const bool drawn = plainCopy
                    ? BitBlt(work.dc(), 0, 0, cw, ch, lHDC, lSrcLeft, lSrcTop, SRCCOPY)
                    : StretchBlt(work.dc(), 0, 0, cw, ch, lHDC, lSrcLeft, lSrcTop, m_X, m_Y, SRCCOPY);
                // Earlier groups may already hold coefficients; they are dropped so that no
                // half-sampled picture remains.
                if (!drawn) {
                    DiscardSamples();
                    return 1;
                }
                SampleRows(work.rows(cw, ch), first, last);
            }
            first = last;
        }
    } catch (const std::bad_alloc&) {
        DiscardSamples();
        return 1;
    }
    // SampleRows quantised with m_QuantTables, so their state is recorded here, before a later
    // Quality call can change them.
    m_SampledTables = { m_QuantTables[0], m_QuantTables[1] };
    m_Sampled = true;
    return 0;
}

// The targets hold pointers into m_Components and m_QuantTables, so neither may be resized or
// replaced until the pipeline returns.
void cJPG::SampleRows(const JpegPixelRows& rows, size_t first, size_t last)
{
    std::vector<JpegBlockPipeline::SampleTarget> targets;
    for (size_t i = first; i < last; ++i)
        targets.push_back({ static_cast<int>(i), &m_QuantTables[m_Components[i].Tq], &m_Components[i] });
    JpegBlockPipeline::SampleComponents(rows, targets);
}
