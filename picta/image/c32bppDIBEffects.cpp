/*
 * Changes or derives pictures pixel by pixel: shadows, checkerboards, inversion, a transparent
 * colour, mirroring and regions. Most methods work straight on the section's bytes, while the
 * checkerboard is painted through GDI and needs its alpha repaired afterwards. Methods that alter
 * transparency also bring alpha_ and the image type into line, since later saving and copying go
 * by them.
 */
#include "picta/image/SelectedStore.h"
#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"

#include <cstring>

namespace picta {

namespace gdi = platform::gdi;

namespace {

// A colour value 0x00BBGGRR as an opaque pixel word B, G, R, A.
uint32_t opaqueWord(int32_t color)
{
    const uint32_t c = uint32_t(color);
    // Red and blue change places: 0x000000FF, pure red, becomes 0xFFFF0000, which lies in memory
    // as 0, 0, 255, 255.
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

} // namespace

std::shared_ptr<c32bppDIB> c32bppDIB::CreateDropShadow(int32_t blurDepth, int32_t Color) const
{
    if (!handle_)
        return nullptr;
    // A depth of 2 gives d = 4, a box of 5 x 5 pixels and a divisor of 25.
    blurDepth = std::clamp(blurDepth, 0, 10);
    const int32_t d = 2 * blurDepth;
    const int32_t box = d + 1, divisor = box * box;
    auto shadow = std::make_shared<c32bppDIB>();
    shadow->gdiToken(gdiToken_);
    if (!shadow->InitializeDIB(width_ + d, height_ + d))
        return nullptr;
    const uint32_t red = uint32_t(Color) & 255, green = uint32_t(Color) >> 8 & 255,
                   blue = uint32_t(Color) >> 16 & 255;
    const size_t stride = size_t(scanWidth()), shadowStride = size_t(shadow->scanWidth());
    // The sums of the last box columns. Each step adds one new column and subtracts the oldest, so
    // the box is never summed afresh.
    std::vector<int32_t> ring(static_cast<size_t>(box));
    for (int32_t i = 0; i < height_ + d; ++i) {
        // Both stores are bottom-up, so i needs no turning. The box covers source rows i - d to i,
        // cut to those that exist.
        const int32_t firstRow = std::max(0, i - d), lastRow = std::min(i, height_ - 1);
        const auto columnSum = [&](int32_t column) {
            int32_t sum = 0;
            for (int32_t row = firstRow; row <= lastRow; ++row)
                sum += bits_[size_t(row) * stride + size_t(column) * 4 + 3];
            return sum;
        };
        uint8_t* out = shadow->bits_ + size_t(i) * shadowStride;
        const auto put = [&](int32_t column, int32_t sum) {
            // At depth 1 the divisor is 9: one opaque column of three rows sums to 765 and gives
            // alpha 85. A red of 200 is then stored as 85 * 200 / 255 = 66.
            const uint32_t a = uint32_t(sum / divisor);
            uint8_t* p = out + size_t(column) * 4;
            if (a == 0)
                return;
            p[0] = uint8_t(a == 255 ? blue : a * blue / 255);
            p[1] = uint8_t(a == 255 ? green : a * green / 255);
            p[2] = uint8_t(a == 255 ? red : a * red / 255);
            p[3] = uint8_t(a);
        };
        std::fill(ring.begin(), ring.end(), 0);
        int32_t sum = columnSum(0);
        // The first column takes the newest slot; the zeros before it stand for the empty space
        // left of the picture.
        ring[size_t(d)] = sum;
        size_t position = 0;
        int32_t column = 0;
        // The source's last column never joins the sum, and the shadow's
        // last column stays empty: both belong to the shadow's look.
        for (; column <= width_ - 3; ++column) {
            put(column, sum);
            const int32_t added = columnSum(column + 1);
            sum += added - ring[position];
            ring[position] = added;
            position = (position + 1) % size_t(box);
        }
        // Columns now only leave the box. The loop takes at most box steps, so no slot is
        // subtracted twice.
        for (; column <= width_ + d - 2; ++column) {
            put(column, sum);
            sum -= ring[position];
            position = (position + 1) % size_t(box);
        }
    }
    shadow->SetAlpha(true);
    shadow->SetImageType(img_BmpPARGB);
    return shadow;
}

bool c32bppDIB::RenderDropShadow_JIT(
    HDC hDC, int32_t x, int32_t y, int32_t blurDepth, int32_t Color, int32_t Opacity)
{
    const std::shared_ptr<c32bppDIB> shadow = CreateDropShadow(blurDepth, Color);
    if (!shadow)
        return false;
    return shadow->Render(hDC, x, y, 0, 0, 0, 0, 0, 0, Opacity, true, true, nullptr, -1, 0, 0, false);
}

bool c32bppDIB::CreateCheckerBoard(int32_t CheckerSize, int32_t FirstColor, int32_t SecondColor)
{
    // A cell below one pixel would never move on.
    if (!handle_ || CheckerSize < 1)
        return false;
    {
        const SelectedStore selected(this);
        if (!selected.dc())
            return false;
        const gdi::UniqueGdiObject first(gdi::CreateSolidBrush(gdi::COLORREF(FirstColor)));
        const gdi::UniqueGdiObject second(gdi::CreateSolidBrush(gdi::COLORREF(SecondColor)));
        int64_t rowIndex = 0;
        // 64-bit counters keep y + CheckerSize from overflowing with a very large cell.
        for (int64_t y = 0; y <= height_ - 1; y += CheckerSize, ++rowIndex) {
            bool useFirst = rowIndex % 2 == 0;
            for (int64_t x = 0; x <= width_ - 1; x += CheckerSize) {
                const gdi::RECT cell { gdi::LONG(x), gdi::LONG(y),
                    gdi::LONG(std::min<int64_t>(x + CheckerSize, width_)),
                    gdi::LONG(std::min<int64_t>(y + CheckerSize, height_)) };
                gdi::FillRect(selected.dc(), &cell, useFirst ? first.get() : second.get());
                useFirst = !useFirst;
            }
        }
    }
    // FillRect knows no alpha, so each pixel is made opaque here, after the selection has ended.
    for (size_t i = 3; i < Pixels().size(); i += 4)
        bits_[i] = 255;
    alpha_ = false;
    imageType_ = img_CheckerBoard;
    return true;
}

bool c32bppDIB::MakeImageInverse()
{
    if (!handle_)
        return false;
    const std::span<uint8_t> pixels = Pixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        const uint8_t a = pixels[i + 3];
        if (a == 0)
            continue;
        // Colour bytes above the alpha are no premultiplied pixel; they stay.
        for (size_t c = 0; c < 3; ++c)
            if (pixels[i + c] <= a)
                pixels[i + c] = uint8_t(a - pixels[i + c]);
    }
    return true;
}

bool c32bppDIB::MakeTransparent(int32_t TransparentColor, bool Revert)
{
    if (!handle_)
        return false;
    const uint32_t word = opaqueWord(TransparentColor);
    const std::span<uint8_t> pixels = Pixels();
    bool changed = false;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, &pixels[i], 4);
        // Only fully opaque pixels of exactly this colour match. Revert fills every all-zero
        // pixel, including those that were transparent before.
        if (!Revert && pixel == word) {
            std::memset(&pixels[i], 0, 4);
            changed = true;
        } else if (Revert && pixel == 0) {
            std::memcpy(&pixels[i], &word, 4);
        }
    }
    if (!Revert) {
        // Without a match the picture keeps its alpha state and type.
        if (changed) {
            alpha_ = true;
            if (imageType_ == img_Bitmap)
                imageType_ = img_BmpPARGB;
        }
        return true;
    }
    int32_t format = 0;
    bool hasAlpha = false;
    // Filling may have removed the last transparency, so the alpha state is worked out again and
    // an ARGB bitmap type can fall back to img_Bitmap.
    modParsers::ClassifyAlpha(pixels, false, hasAlpha, format);
    alpha_ = hasAlpha;
    if (!alpha_ && (imageType_ == img_BmpARGB || imageType_ == img_BmpPARGB))
        imageType_ = img_Bitmap;
    return true;
}

bool c32bppDIB::MirrorImage(bool MirrorAxisX, bool MirrorAxisY)
{
    if (!handle_ || (!MirrorAxisX && !MirrorAxisY))
        return false;
    int32_t x = 0, y = 0;
    // A negative size tells MirrorCopy which axis to turn.
    int32_t w = MirrorAxisX ? -width_ : width_, h = MirrorAxisY ? -height_ : height_;
    float light = 0;
    PixelArray mirrored;
    if (!MirrorCopy(x, y, width_, height_, w, h, mirrored, nullptr, light))
        return false;
    // The result is built in a separate array and copied back, since turning within bits_ would
    // overwrite pixels not yet read. The original bytes keep the unturned picture.
    std::memcpy(bits_, mirrored.bytes.data(), mirrored.bytes.size());
    return true;
}

gdi::HRGN c32bppDIB::CreateRegion(int32_t Style, int32_t xOffset, int32_t yOffset) const
{
    if (!handle_ || Style < 0 || Style > 2)
        return 0;
    const gdi::HRGN region = modParsers::CreateAlphaRegion(*this, Style);
    if (region && (xOffset != 0 || yOffset != 0))
        gdi::OffsetRgn(region, xOffset, yOffset);
    return region;
}

} // namespace picta
