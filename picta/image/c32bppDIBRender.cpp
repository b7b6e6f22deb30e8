/*
 * Draws the store onto a device context or into another store. Render settles the arguments and
 * then takes one of four roads: rotation, GDI+, AlphaBlend or the pixel loop in
 * BlendToDestination. On the last road MirrorCopy and ScaleImage run first where needed, in that
 * order, and pass their pixels on in work arrays. The first step that copies pixels applies the
 * light adjustment, and the two preparing steps then set it to 0 so that it isn't applied twice.
 * Pixels are premultiplied, in the byte order blue, green, red, alpha, with rows bottom-up, and a
 * negative destination size means mirrored.
 */
#include "picta/image/SelectedStore.h"
#include "picta/image/c32bppDIB.h"
#include "picta/image/cGDIPlus.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/ArgbSurface.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace picta {

namespace gdi = platform::gdi;

namespace {

// A channel value the store can hold; a sum past a byte is skipped and the
// channel keeps its value, as an overflow in one pixel skips its statement.
inline void putChannel(uint8_t& channel, int32_t value)
{
    if (value >= 0 && value <= 255)
        channel = uint8_t(value);
}

// Rounded to the nearest integer, halves to even (the current rounding mode).
inline int32_t roundEven(float value)
{
    return int32_t(std::nearbyint(value));
}

// Source over destination, as BlendToDestination defines it. d has four
// bytes (withAlpha, a host store's pixel) or three.
void blendPixel(const uint8_t* s, uint8_t* d, bool withAlpha, int32_t o, const std::array<float, 3>* grey)
{
    const int32_t a = s[3];
    if (a == 0)
        return;
    const int32_t channels = withAlpha ? 4 : 3;
    if (!grey) {
        if (o == 255 && a == 255) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            if (withAlpha)
                d[3] = 255;
        } else if (o == 255) {
            // The source is premultiplied, so s[i] is added unscaled: with d = 200, a = 128 and s
            // = 64 the result is 200 * 127 / 255 + 64 = 99 + 64 = 163. With four channels the
            // alpha byte goes through the same formula.
            for (int32_t i = 0; i < channels; ++i)
                putChannel(d[i], d[i] * (255 - a) / 255 + s[i]);
        } else {
            // k is the share the destination keeps. For a = 128 and o = 127 it is 255 - 63 = 192,
            // so d = 200 and s = 64 give (38400 + 8128) / 255 = 182.
            const int32_t k = 255 - a * o / 255;
            for (int32_t i = 0; i < channels; ++i)
                putChannel(d[i], (d[i] * k + s[i] * o) / 255);
        }
        return;
    }
    const auto& [wR, wG, wB] = *grey;
    // The weights come in the order red, green, blue while the bytes start with blue, hence the
    // crossed indices. The sum is premultiplied like its inputs.
    const float value = float(s[0]) * wB + float(s[1]) * wG + float(s[2]) * wR;
    if (o == 255 && a == 255) {
        const int32_t g = roundEven(value);
        // Leaves the whole pixel as it was, its alpha included.
        if (g < 0 || g > 255)
            return;
        d[0] = d[1] = d[2] = uint8_t(g);
        if (withAlpha)
            d[3] = 255;
    } else if (o == 255) {
        const int32_t g = roundEven(value) & 0xFF;
        for (int32_t i = 0; i < 3; ++i)
            putChannel(d[i], d[i] * (255 - a) / 255 + g);
        // The grey value replaces the three colours only, so alpha is blended apart from them,
        // with a in the place of g.
        if (withAlpha)
            putChannel(d[3], d[3] * (255 - a) / 255 + a);
    } else {
        const int32_t k = 255 - a * o / 255;
        const int32_t g = (roundEven(value) & 0xFF) * o;
        for (int32_t i = 0; i < 3; ++i)
            putChannel(d[i], (d[i] * k + g) / 255);
        if (withAlpha)
            putChannel(d[3], (d[3] * k + a * o) / 255);
    }
}

// The light adjustment of one premultiplied pixel run, from in to out.
void adjustPixels(const uint8_t* in, uint8_t* out, size_t pixels, float LightAdjustment)
{
    // Turns percent into a signed byte range: 20 becomes 51 and -100 becomes -255.
    const float b = LightAdjustment / 100 * 255;
    for (size_t i = 0; i < pixels; ++i, in += 4, out += 4) {
        const int32_t a = in[3];
        if (a == 0)
            continue;
        // The shift is scaled by alpha because the colours are premultiplied: with a = 128 and b =
        // 51 it is 6528 / 255 = 25.
        const int32_t s = roundEven(float(a) * b) / 255;
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t v = in[c] + s;
            // Brightening stops at alpha, since a premultiplied colour must not exceed it: 120 +
            // 25 with a = 128 gives 128. Darkening stops at 0.
            out[c] = uint8_t(b > 0 ? std::min(v, a) : std::max(v, 0));
        }
        out[3] = uint8_t(a);
    }
}

} // namespace

// A size of 0 stands for the full size of the store, and a negative size mirrors along that axis.
// The source rectangle is cut to the store, but the destination size isn't reduced with it, so a
// cut source is stretched.
bool c32bppDIB::Render(HDC destinationDC, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
    int32_t SrcX, int32_t SrcY, int32_t srcWidth, int32_t srcHeight, int32_t Opacity, bool /*Blend*/,
    bool SetHalfTone, c32bppDIB* destHostDIB, int32_t grayScale, float LightAdjustment, float Angle,
    bool CenterOnDestXY)
{
    // Nothing would be visible, so nothing is drawn, and the call counts as done if there is a
    // picture.
    if (Opacity < 1)
        return handle_ != 0;
    // A destination store without a bitmap is ignored, and the device context is used in its
    // place.
    if (destHostDIB && !destHostDIB->Handle())
        destHostDIB = nullptr;
    if (!handle_ || (!destinationDC && !destHostDIB) || !std::isfinite(Angle))
        return false;
    // INT32_MIN has no positive counterpart, so the negations and std::abs calls below would
    // overflow on it.
    for (const int32_t size : { destWidth, destHeight, srcWidth, srcHeight })
        if (size == INT32_MIN)
            return false;
    if (destWidth == 0)
        destWidth = width_;
    if (destHeight == 0)
        destHeight = height_;
    SrcX = std::max(SrcX, 0);
    SrcY = std::max(SrcY, 0);
    if (srcWidth == 0) {
        srcWidth = width_;
    } else if (srcWidth < 0) {
        // The sign moves to the destination, so from here on only the destination sizes say what
        // is mirrored. Two negative signs cancel out.
        destWidth = -destWidth;
        srcWidth = -srcWidth;
    }
    if (srcHeight == 0) {
        srcHeight = height_;
    } else if (srcHeight < 0) {
        destHeight = -destHeight;
        srcHeight = -srcHeight;
    }
    // Computed in 64 bits because SrcX may be far larger than the width; a start outside the
    // picture gives a size of 0 or less and ends the call below.
    srcWidth = int32_t(std::min<int64_t>(srcWidth, int64_t(width_) - SrcX));
    srcHeight = int32_t(std::min<int64_t>(srcHeight, int64_t(height_) - SrcY));
    if (srcWidth <= 0 || srcHeight <= 0)
        return false;

    // Whole turns such as 360 or -720 count as unrotated and take the simpler roads.
    const bool rotated = Angle != std::trunc(Angle) || std::fmod(Angle, 360.f) != 0;
    // Values above 100 wrap: 150 becomes 50, while 100 and 200 leave 0 and are put back to 100.
    Opacity = Opacity % 100;
    if (Opacity == 0)
        Opacity = 100;
    // Written as a negated comparison so that NaN is caught as well as values out of range.
    if (!(std::fabs(LightAdjustment) <= 100))
        LightAdjustment = 0;

    if (rotated) {
        if (CenterOnDestXY) {
            // The halves keep their sign because the pixel road in RenderRotated moves a negative
            // size back by its full amount: a width of -40 adds 20 here and takes off 40 there,
            // which leaves destX 20 to the left.
            destX -= destWidth / 2;
            destY -= destHeight / 2;
        }
        SelectedStore host(destHostDIB);
        return RenderRotated(destHostDIB ? host.dc() : destinationDC, Angle, destX, destY, destWidth,
            destHeight, SrcX, SrcY, srcWidth, srcHeight, Opacity, destHostDIB, grayScale, LightAdjustment);
    }
    if (CenterOnDestXY) {
        // No later step here shifts the origin for a mirrored size, so the halves are taken
        // without their sign.
        destX -= std::abs(destWidth / 2);
        destY -= std::abs(destHeight / 2);
    }

    const bool mirrored = destWidth < 1 || destHeight < 0;
    const bool scaled = std::abs(destWidth) != srcWidth || std::abs(destHeight) != srcHeight;
    bool alphaBlendRoad = false;
    // AlphaBlend can't mirror, turn to grey, change lightness or interpolate smoothly, so it is
    // chosen only when none of these is asked for, and only if GDI+ isn't both enabled and started
    // with a token.
    if (!(isGDIplusEnabled() && gdiToken_ != 0))
        alphaBlendRoad = isAlphaBlendFriendly() && !mirrored && grayScale == -1 && LightAdjustment == 0
            && (!scaled || !highQuality_);

    if (isGDIplusEnabled() && !alphaBlendRoad) {
        SelectedStore host(destHostDIB);
        return cGDIPlus().RenderGdiplus(*this, destHostDIB ? host.dc() : destinationDC, 0, Opacity, destX,
            destY, destWidth, destHeight, SrcX, SrcY, srcWidth, srcHeight, highQuality_, grayScale, gdiToken_,
            LightAdjustment);
    }

    const SelectedStore self(this);
    if (!self.dc())
        return false;
    if (alphaBlendRoad) {
        SelectedStore host(destHostDIB);
        const HDC dc = destHostDIB ? host.dc() : destinationDC;
        const bool halftone = SetHalfTone && !(flags_ & capNoHalftone);
        // The previous mode is put back after the draw, so a caller's device context keeps its own
        // stretch mode. A result of 0 means the mode wasn't changed.
        const int previousMode = halftone ? gdi::SetStretchBltMode(dc, gdi::HALFTONE) : 0;
        gdi::BLENDFUNCTION blend;
        blend.BlendOp = gdi::AC_SRC_OVER;
        blend.SourceConstantAlpha = uint8_t(Opacity * 255 / 100);
        // Without an alpha channel in use, the alpha bytes are ignored and only the constant
        // opacity counts.
        blend.AlphaFormat = alpha_ ? gdi::AC_SRC_ALPHA : 0;
        const bool drawn = gdi::AlphaBlend(
            dc, destX, destY, destWidth, destHeight, self.dc(), SrcX, SrcY, srcWidth, srcHeight, blend);
        if (previousMode)
            gdi::SetStretchBltMode(dc, previousMode);
        return drawn;
    }

    const int32_t opacity = Opacity * 255 / 100;
    PixelArray work;
    // Afterwards the source offsets are 0, the sizes positive and the light adjustment spent, so
    // the steps below can treat work as a plain picture. The scaled flag still holds, as it was
    // taken from absolute sizes.
    if (mirrored)
        MirrorCopy(SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, work, nullptr, LightAdjustment);
    if (!scaled)
        return BlendToDestination(destinationDC, work, SrcX, SrcY, destX, destY, destWidth, destHeight,
            opacity, destHostDIB, grayScale, LightAdjustment);
    PixelArray resampled;
    if (!ScaleImage(destinationDC, resampled, work, nullptr, SrcX, SrcY, srcWidth, srcHeight, destX, destY,
            destWidth, destHeight, LightAdjustment))
        return false;
    // The resampler left out what lies left of or above the destination.
    return BlendToDestination(destinationDC, resampled, 0, 0, std::max(destX, 0), std::max(destY, 0),
        destWidth, destHeight, opacity, destHostDIB, grayScale, LightAdjustment);
}

// Reads from sourceArray if it holds pixels, otherwise from the store, and empties the array on
// each return. Here opacity runs from 0 to 255, not in percent.
bool c32bppDIB::BlendToDestination(HDC destinationDC, PixelArray& sourceArray, int32_t SrcX, int32_t SrcY,
    int32_t destX, int32_t destY, int32_t width, int32_t height, int32_t opacity, c32bppDIB* destHostDIB,
    int32_t grayScale, float LightAdjustment) const
{
    PixelArray adjusted;
    const uint8_t* pixels = bits_;
    int32_t viewWidth = width_, viewRows = height_;
    if (!sourceArray.empty()) {
        pixels = sourceArray.bytes.data();
        viewWidth = sourceArray.width;
        viewRows = sourceArray.rows;
        SrcX = SrcY = 0;
    } else if (LightAdjustment != 0) {
        AdjustLightness(this, LightAdjustment, adjusted);
        pixels = adjusted.bytes.data();
    }
    // A negative destination cuts the source as the destination's edge
    // cuts the picture; the work array, cut already, sees none.
    if (destX < 0) {
        // With destX = -10 and width = 50, the first 10 source columns are skipped and 40 are
        // drawn from column 0.
        SrcX -= destX;
        width += destX;
        destX = 0;
    }
    if (destY < 0) {
        SrcY -= destY;
        height += destY;
        destY = 0;
    }
    width = int32_t(std::min<int64_t>(width, int64_t(viewWidth) - SrcX));
    height = int32_t(std::min<int64_t>(height, int64_t(viewRows) - SrcY));
    if (destHostDIB) {
        width = int32_t(std::min<int64_t>(width, int64_t(destHostDIB->Width()) - destX));
        height = int32_t(std::min<int64_t>(height, int64_t(destHostDIB->Height()) - destY));
    }
    // The size limit applies only to a device context, since that road has to create a bitmap of
    // the drawn size.
    if (!pixels || SrcX < 0 || SrcY < 0 || width <= 0 || height <= 0
        || (!destHostDIB && (!destinationDC || !platform::gdiplus::sizeAllowed(width, height)))) {
        sourceArray.clear();
        return false;
    }

    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biBitCount = 24;
    gdi::DibSectionDC copy;
    uint8_t* target = nullptr;
    size_t targetStride = 0, targetPixel = 4;
    if (destHostDIB) {
        target = destHostDIB->BitsPointer();
        targetStride = size_t(destHostDIB->scanWidth());
    } else {
        copy = gdi::DibSectionDC(0, info);
        if (!copy) {
            sourceArray.clear();
            return false;
        }
        // The pixels already on the device are fetched first, because blending needs them as its
        // background.
        gdi::BitBlt(copy.dc(), 0, 0, width, height, destinationDC, destX, destY, gdi::SRCCOPY);
        target = copy.bits();
        targetStride = size_t(modParsers::ScanWidthFor(24, width));
        targetPixel = 3;
    }
    // A host store is addressed as a whole, so the destination offset counts; the copy holds just
    // the drawn rectangle and starts at 0.
    const int32_t targetRows = destHostDIB ? destHostDIB->Height() : height;
    const int32_t targetX = destHostDIB ? destX : 0, targetY = destHostDIB ? destY : 0;
    const std::array<float, 3> weights = modParsers::GrayScaleWeights(grayScale);
    const std::array<float, 3>* grey = grayScale == -1 ? nullptr : &weights;
    const size_t sourceStride = size_t(viewWidth) * 4;
    for (int32_t row = 0; row < height; ++row) {
        // Turns a row counted from the top into one counted from the bottom: with 100 rows and
        // SrcY = 10, the first row drawn is row 89 in memory.
        const uint8_t* s = pixels + size_t(viewRows - 1 - SrcY - row) * sourceStride + size_t(SrcX) * 4;
        uint8_t* d
            = target + size_t(targetRows - 1 - targetY - row) * targetStride + size_t(targetX) * targetPixel;
        for (int32_t column = 0; column < width; ++column, s += 4, d += targetPixel)
            blendPixel(s, d, destHostDIB != nullptr, opacity, grey);
    }
    sourceArray.clear();
    // A host store was changed in place, while the blended copy still has to go back to the
    // device.
    if (!destHostDIB)
        gdi::SetDIBitsToDevice(destinationDC, destX, destY, gdi::DWORD(width), gdi::DWORD(height), 0, 0, 0,
            gdi::UINT(height), copy.bits(), &info, gdi::DIB_RGB_COLORS);
    return true;
}

// Returns false and leaves the arguments alone when nothing is to be mirrored or the rectangle
// doesn't fit the store. On success the arguments describe the mirrored copy, so the caller can go
// on with them unchanged.
bool c32bppDIB::MirrorCopy(int32_t& SrcX, int32_t& SrcY, int32_t srcWidth, int32_t srcHeight,
    int32_t& destWidth, int32_t& destHeight, PixelArray& outputArray, c32bppDIB* outputStore,
    float& LightAdjustment) const
{
    if (destWidth > 0 && destHeight > 0)
        return false;
    const bool flipY = destHeight < 0;
    const bool flipX = destWidth < 0 || (destWidth == 0 && flipY);
    if ((!flipX && !flipY) || !handle_ || SrcX < 0 || SrcY < 0 || srcWidth <= 0 || srcHeight <= 0
        || int64_t(SrcX) + srcWidth > width_ || int64_t(SrcY) + srcHeight > height_)
        return false;
    uint8_t* out = nullptr;
    if (outputStore) {
        if (outputStore->Width() != srcWidth || outputStore->Height() != srcHeight)
            return false;
        out = outputStore->BitsPointer();
    } else {
        outputArray.resize(srcWidth, srcHeight);
        out = outputArray.bytes.data();
    }
    const size_t stride = size_t(scanWidth()), outStride = size_t(srcWidth) * 4;
    // With a height of 100 and SrcY = 10, output row 0 comes from memory row 10 when flipped and
    // from row 89 when not.
    for (int32_t row = 0; row < srcHeight; ++row) {
        // Bottom-up source row of the output's top-down row `row`: SrcY and
        // SrcX count in the picture mirrored as a whole.
        const int32_t sourceRow = flipY ? SrcY + row : height_ - 1 - SrcY - row;
        const uint8_t* in = bits_ + size_t(sourceRow) * stride;
        uint8_t* o = out + size_t(srcHeight - 1 - row) * outStride;
        if (!flipX) {
            std::memcpy(o, in + size_t(SrcX) * 4, outStride);
            continue;
        }
        // Counts back from the right edge: with a width of 100 and SrcX = 10, output columns 0 and
        // 1 come from columns 89 and 88.
        for (int32_t column = 0; column < srcWidth; ++column)
            std::memcpy(o + size_t(column) * 4, in + size_t(width_ - SrcX - 1 - column) * 4, 4);
    }
    SrcX = SrcY = 0;
    destWidth = std::abs(destWidth);
    destHeight = std::abs(destHeight);
    if (LightAdjustment != 0) {
        AdjustLightness(nullptr, LightAdjustment, outputArray);
        LightAdjustment = 0;
    }
    return true;
}

// Given a store, makes an adjusted copy of its full picture in array; an empty store leaves array
// as it is. Given null, adjusts array in place, which works because each byte is read before it is
// overwritten.
void c32bppDIB::AdjustLightness(const c32bppDIB* store, float LightAdjustment, PixelArray& array)
{
    if (store) {
        if (!store->Handle())
            return;
        array.resize(store->Width(), store->Height());
        adjustPixels(store->BitsPointer(), array.bytes.data(), store->Pixels().size() / 4, LightAdjustment);
    } else {
        adjustPixels(array.bytes.data(), array.bytes.data(), array.bytes.size() / 4, LightAdjustment);
    }
}

} // namespace picta
