/*
 * Scales and turns the store's pixels in plain code, for drawing that GDI+ doesn't do. Both
 * methods walk over the output and compute where each pixel lies in the source, so enlarging
 * leaves no gaps. They copy the pixel found there or, in high quality, mix it with its neighbours
 * through Taps. RenderRotated draws into a square temporary store and hands that to Render for the
 * final blend. Source rows are counted from the top in the arguments but lie bottom-up in memory,
 * so both methods convert SrcY first.
 */
#include "picta/image/c32bppDIB.h"
#include "picta/image/cGDIPlus.h"
#include "platform/gdiplus/ArgbSurface.h"

#include <cmath>
#include <cstring>

namespace picta {

namespace {

// Pixels in the store's format: width * 4 bytes a row, rows bottom-up.
struct SourceView {
    // Borrowed from a store or a work array, so a view must not be used after that array is
    // cleared.
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t rows = 0;

    const uint8_t* at(int32_t column, int32_t row) const
    {
        return pixels + (size_t(row) * size_t(width) + size_t(column)) * 4;
    }
};

// The rows or columns of one bilinear sample with their weights.
struct Taps {
    // Only the first count entries are meaningful, and their weights add up to 1.
    int32_t index[2] = {};
    double weight[2] = {};
    int32_t count = 0;
};

// Row iy with weight sy - iy and row iy - 1 with the rest; row 0 alone at
// iy = 0. A whole sy = k > 0 thus takes row k - 1 alone.
Taps rowTaps(double sy, int32_t lastRow)
{
    const int32_t iy = std::min(int32_t(std::floor(sy)), lastRow);
    if (iy <= 0)
        return { { 0, 0 }, { 1, 0 }, 1 };
    // For sy = 2.25 row 2 gets 0.25 and row 1 gets 0.75.
    const double f = sy - iy;
    return { { iy, iy - 1 }, { f, 1 - f }, 2 };
}

// Column ix with weight 1 - (x - ix) and ix + 1 with x - ix; the last
// column of the source rectangle alone.
Taps columnTaps(double x, int32_t lastColumn)
{
    const int32_t ix = std::min(int32_t(std::floor(x)), lastColumn);
    // Stopping here keeps ix + 1 inside the source rectangle.
    if (ix == lastColumn)
        return { { ix, 0 }, { 1, 0 }, 1 };
    const double f = x - ix;
    return { { ix, ix + 1 }, { 1 - f, f }, 2 };
}

// Each byte the weighted sum of the taps' bytes, cut down to a whole number.
void bilinearSample(const SourceView& view, const Taps& rows, const Taps& columns, uint8_t* out)
{
    double sum[4] = {};
    for (int32_t r = 0; r < rows.count; ++r) {
        // A weight of 0 adds nothing, so a position on a whole number costs fewer reads.
        if (rows.weight[r] == 0)
            continue;
        for (int32_t c = 0; c < columns.count; ++c) {
            if (columns.weight[c] == 0)
                continue;
            const double w = rows.weight[r] * columns.weight[c];
            const uint8_t* p = view.at(columns.index[c], rows.index[r]);
            for (int32_t i = 0; i < 4; ++i)
                sum[i] += w * p[i];
        }
    }
    for (int32_t i = 0; i < 4; ++i)
        out[i] = uint8_t(std::min(std::floor(sum[i]), 255.0));
}

} // namespace

// Takes its pixels from inputArray if it holds any, otherwise from the store. The signs of the
// destination sizes are ignored, as mirroring is done beforehand. On success inputArray is emptied
// and the sizes come back as those really produced; on failure both stay as they were.
bool c32bppDIB::ScaleImage(HDC /*destinationDC*/, PixelArray& outputArray, PixelArray& inputArray,
    c32bppDIB* outputStore, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t destX,
    int32_t destY, int32_t& destWidth, int32_t& destHeight, float& LightAdjustment) const
{
    if (srcWidth == 0)
        srcWidth = width_;
    if (srcHeight == 0)
        srcHeight = height_;
    const SourceView view = inputArray.empty()
        ? SourceView { bits_, width_, height_ }
        : SourceView { inputArray.bytes.data(), inputArray.width, inputArray.rows };
    if (!view.pixels || SrcX < 0 || SrcY < 0 || srcWidth <= 0 || srcHeight <= 0
        || int64_t(SrcX) + srcWidth > view.width || int64_t(SrcY) + srcHeight > view.rows)
        return false;
    int64_t newWidth = 0, newHeight = 0, columnOffset = 0;
    if (outputStore) {
        newWidth = outputStore->Width();
        newHeight = outputStore->Height();
    } else {
        newWidth = std::llabs(destWidth);
        newHeight = std::llabs(destHeight);
    }
    if (newWidth <= 0 || newHeight <= 0)
        return false;
    // Taken before the sizes are cut below, so a picture partly off the edge keeps its scale. With
    // 50 columns drawn 100 wide at destX = -10, rx is 0.5, 90 columns remain and the first one
    // reads source column 0.5 * 10 = 5.
    const double rx = double(srcWidth) / double(newWidth), ry = double(srcHeight) / double(newHeight);
    if (!outputStore) {
        // The columns left of the destination's edge are left out; rows
        // above it drop off the top of the bottom-up output by themselves.
        if (destX < 0) {
            newWidth += destX;
            columnOffset = -int64_t(destX);
        }
        // Output row 0 is the bottom one, so a smaller height loses rows at the top and needs no
        // offset.
        if (destY < 0)
            newHeight += destY;
        if (newWidth <= 0 || newHeight <= 0 || !platform::gdiplus::sizeAllowed(newWidth, newHeight))
            return false;
    }
    uint8_t* out = nullptr;
    if (outputStore) {
        out = outputStore->BitsPointer();
    } else {
        outputArray.resize(int32_t(newWidth), int32_t(newHeight));
        out = outputArray.bytes.data();
    }
    // With 100 rows, SrcY = 10 and srcHeight = 30 this is 60, and the rectangle covers memory rows
    // 60 to 89.
    const int32_t bottomStart = view.rows - srcHeight - SrcY;
    const int32_t lastColumn = SrcX + srcWidth - 1, lastRow = bottomStart + srcHeight - 1;
    const size_t outStride = size_t(newWidth) * 4;
    if (!highQuality_) {
        // The column positions are the same for each row, so they are worked out once. The limit
        // at lastColumn guards against rounding past the edge.
        std::vector<int32_t> columns(static_cast<size_t>(newWidth));
        for (int64_t c = 0; c < newWidth; ++c)
            columns[size_t(c)]
                = std::min(int32_t(std::floor(SrcX + rx * double(c + columnOffset))), lastColumn);
        for (int64_t r = newHeight - 1; r >= 0; --r) {
            const int32_t row = std::min(int32_t(std::floor(ry * double(r))) + bottomStart, lastRow);
            const uint8_t* in = view.at(0, row);
            uint8_t* o = out + size_t(r) * outStride;
            for (const int32_t column : columns) {
                std::memcpy(o, in + size_t(column) * 4, 4);
                o += 4;
            }
        }
    } else {
        std::vector<Taps> columns(static_cast<size_t>(newWidth));
        for (int64_t c = 0; c < newWidth; ++c)
            columns[size_t(c)] = columnTaps(SrcX + rx * double(c + columnOffset), lastColumn);
        for (int64_t r = newHeight - 1; r >= 0; --r) {
            const Taps rows = rowTaps(ry * double(r) + bottomStart, lastRow);
            uint8_t* o = out + size_t(r) * outStride;
            for (const Taps& column : columns) {
                bilinearSample(view, rows, column, o);
                o += 4;
            }
        }
    }
    // The caller blends with these sizes, so they must match the array after the cut.
    destWidth = int32_t(newWidth);
    destHeight = int32_t(newHeight);
    inputArray.clear();
    if (LightAdjustment != 0) {
        AdjustLightness(nullptr, LightAdjustment, outputArray);
        LightAdjustment = 0;
    }
    return true;
}

bool c32bppDIB::RenderRotated(HDC destinationDC, float Angle, int32_t destX, int32_t destY, int32_t destWidth,
    int32_t destHeight, int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t Opacity,
    c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment)
{
    if (!handle_)
        return false;
    // If GDI+ draws the picture the work is done; if it fails, the code below turns the pixels
    // itself.
    if (isGDIplusEnabled()
        && cGDIPlus().RenderGdiplus(*this, destinationDC, Angle, Opacity, destX, destY, destWidth, destHeight,
            SrcX, SrcY, srcWidth, srcHeight, highQuality_, grayScale, gdiToken_, LightAdjustment))
        return true;
    // Moves the origin to the left or top edge while the sign is still there, since MirrorCopy
    // makes the sizes positive: destX = 50 with a width of -40 starts at 10.
    if (destWidth < 0)
        destX += destWidth;
    if (destHeight < 0)
        destY += destHeight;
    PixelArray work;
    // Without mirroring, work receives the whole adjusted store, so SrcX and SrcY stay valid for
    // it. Either way the adjustment is spent by now, which is why the last call passes 0 for it.
    if (!MirrorCopy(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, work, nullptr, LightAdjustment)
        && LightAdjustment != 0)
        AdjustLightness(this, LightAdjustment, work);
    if (destWidth <= 0 || destHeight <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return false;

    const double rx = double(destWidth) / srcWidth, ry = double(destHeight) / srcHeight;
    // The angle as a whole number of degrees, halves to even, as the
    // conversion of the angle to an integer rounds.
    const int32_t degrees = int32_t(std::nearbyint(std::fmod(double(Angle), 360.0))) % 360;
    const double pi = 4 * std::atan(1.0);
    const double theta = -(pi * degrees) / 180;
    // These are source steps for one output pixel, so they divide by the scale: at double size and
    // angle 0, Cx is 0.5.
    const double Cx = std::cos(theta) / rx, Sx = std::sin(theta) / rx;
    const double Cy = std::cos(theta) / ry, Sy = std::sin(theta) / ry;
    // A square with the diagonal as its side holds the rectangle at any angle: 30 by 40 needs 50.
    const double diagonal
        = std::nearbyint(std::sqrt(double(destWidth) * destWidth + double(destHeight) * destHeight));
    if (diagonal > INT32_MAX)
        return false;
    const int32_t n = int32_t(diagonal);
    c32bppDIB turned;
    turned.isGDIplusEnabled(isGDIplusEnabled());
    turned.HighQualityInterpolation(highQuality_);
    if (!turned.InitializeDIB(n, n))
        return false;

    const SourceView view = work.empty() ? SourceView { bits_, width_, height_ }
                                         : SourceView { work.bytes.data(), work.width, work.rows };
    const int32_t xEnd = SrcX + srcWidth;
    const int32_t bottomStart = view.rows - srcHeight - SrcY;
    const int32_t yEnd = bottomStart + srcHeight;
    const int32_t cx = srcWidth / 2 + SrcX, cy = srcHeight / 2 + bottomStart;
    // Puts the middle of the source on the middle of the square: for n = 50 and srcWidth = 30 the
    // offset is 10, so x runs from -10 to 39.
    const int32_t offX = (n - srcWidth) / 2, offY = (n - srcHeight) / 2;
    const size_t stride = size_t(n) * 4;
    for (int32_t y = -offY; y < n - offY; ++y) {
        // The full formula is needed only for the first pixel of a row; after that the inner loop
        // adds the steps Cx and -Sy.
        double sx = (y - cy) * Sx + (-offX - cx) * Cx + cx;
        double sy = (y - cy) * Cy - (-offX - cx) * Sy + cy;
        uint8_t* out = turned.bits_ + size_t(y + offY) * stride;
        for (int32_t x = -offX; x < n - offX; ++x, out += 4, sx += Cx, sy -= Sy) {
            // Pixels outside the source rectangle aren't written and stay as InitializeDIB left
            // them.
            if (!(sy >= bottomStart && sy < yEnd && sx >= SrcX && sx < xEnd))
                continue;
            const int32_t ix = int32_t(std::floor(sx)), iy = int32_t(std::floor(sy));
            if (!highQuality_) {
                std::memcpy(out, view.at(ix, iy), 4);
            } else if (ix == xEnd - 1) {
                // The last column has no right neighbour inside the rectangle, so it is copied
                // without mixing.
                std::memcpy(out, view.at(ix, iy), 4);
            } else {
                const double f = sx - ix;
                bilinearSample(view, rowTaps(sy, yEnd - 1), Taps { { ix, ix + 1 }, { 1 - f, f }, 2 }, out);
            }
        }
    }
    work.clear();
    turned.gdiToken(gdiToken_);
    // Centres the square on the destination: destX = 100, destWidth = 40 and n = 50 give 20 + 100
    // - 25 = 95. Sizes of 0 select the whole square, and the angle of 0 keeps Render from coming
    // back here.
    return turned.Render(destinationDC, destWidth / 2 + destX - n / 2, destHeight / 2 + destY - n / 2, 0, 0,
        0, 0, 0, 0, Opacity, true, destHostDIB == nullptr, destHostDIB, grayScale, 0, 0, false);
}

} // namespace picta
