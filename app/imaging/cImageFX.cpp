/*
 * Draws effects from one device context into a rectangle of another. The pixel effects differ only
 * in a small rule they pass to PixelEffect, which copies both rectangles into 24-bit work
 * sections, applies the rule to every source pixel that is not the mask colour and copies the
 * result back in one go. A VbError or a failed allocation there ends in a message box naming the
 * step reached, not with the caller. FxBitBlt and FxStretchBlt use the system's blits directly,
 * without mask or progress calls.
 */
#include "app/imaging/cImageFX.h"

#include "app/imaging/DibInfo.h"
#include "platform/core/CheckedArithmetic.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/MsgBox.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

using namespace platform::gdi;
using platform::core::checkedLong;

namespace {

uint32_t GetTickCount()
{
    using namespace std::chrono;
    // Cutting to 32 bits lets the count wrap, yet an unsigned difference stays right: from
    // 0xFFFFFFF0 to 0x10 is 32 ms.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t toRgb(uint32_t& color)
{
    // The top bit marks a system colour, whose index is in the remaining bits. The result is
    // written back, so the caller's variable changes too.
    if (color & 0x80000000u)
        color = platform::ole::GetSysColor(color & 0x7FFFFFFF);
    return color;
}

uint8_t roundedByte(double v)
{
    return static_cast<uint8_t>(std::nearbyint(v));
}

double luminance(const uint8_t* p)
{
    // The weights add up to 1000, so white stays 255; pure green gives 180.285, rounded to 180.
    return std::nearbyint((707.0 * p[1] + 222.0 * p[2] + 71.0 * p[0]) / 1000);
}

// A bottom-up 24-bit section selected into a memory context of its own; a
// section that cannot be made is out of memory.
DibSectionDC workSection(HDC compatible, int32_t width, int32_t height)
{
    DibSectionDC section(compatible, dibInfo(width, height, 24));
    if (!section)
        platform::core::raise(platform::core::vbErrOutOfMemory);
    return section;
}

} // namespace

void cImageFX::raiseComplete(uint32_t startTick)
{
    const uint32_t endTick = GetTickCount();
    if (Complete)
        Complete(static_cast<int32_t>(endTick - startTick));
}

void cImageFX::PixelEffect(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, uint32_t& maskColor, const PixelRule& rule)
{
    int step = 0;
    try {
        step = 10;
        const uint32_t startTick = GetTickCount();
        step = 20;
        // Rows of a 24-bit section are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and
        // give (15 + 3) & ~3 = 16.
        const int32_t stride = checkedLong(3 * static_cast<int64_t>(dstW) + 3) & ~3;
        checkedLong(static_cast<int64_t>(stride) * dstH);
        const DibSectionDC source = workSection(srcDC, dstW, dstH);
        const DibSectionDC target = workSection(dstDC, dstW, dstH);
        BitBlt(source.dc(), 0, 0, dstW, dstH, srcDC, srcX, srcY, SRCCOPY);
        // The target starts as a copy of the destination, so masked pixels keep what was there and
        // the rules can blend with it.
        BitBlt(target.dc(), 0, 0, dstW, dstH, dstDC, dstX, dstY, SRCCOPY);
        step = 30;
        const uint32_t mask = toRgb(maskColor);
        if (InitProgress)
            InitProgress(dstW - 1);
        step = 40;
        for (int32_t column = 0; column < dstW; ++column) {
            for (int32_t row = 0; row < dstH; ++row) {
                const size_t at = static_cast<size_t>(row) * static_cast<size_t>(stride)
                    + static_cast<size_t>(column) * 3;
                const uint8_t* s = source.bits() + at;
                const uint32_t rgb = s[2] | (s[1] << 8) | (static_cast<uint32_t>(s[0]) << 16);
                // mask has red lowest, so the pixel's bytes are put in that order above. A mask
                // with a non-zero top byte equals no pixel, and nothing is left out.
                if (rgb != mask)
                    rule(s, target.bits() + at);
            }
            if (Progress)
                Progress(3 * column);
        }
        step = 50;
        // The destination is written only here, so an error in an earlier step leaves it as it
        // was.
        BitBlt(dstDC, dstX, dstY, dstW, dstH, target.dc(), 0, 0, SRCCOPY);
        step = 60;
        raiseComplete(startTick);
    } catch (const platform::core::VbError& e) {
        platform::ui::MsgBox(e.description(), platform::ui::vbCritical,
            "Error: " + std::to_string(e.number()) + "\nLocation: " + std::to_string(step));
    } catch (const std::bad_alloc&) {
        platform::ui::MsgBox(platform::core::standardDescription(platform::core::vbErrOutOfMemory),
            platform::ui::vbCritical,
            "Error: " + std::to_string(platform::core::vbErrOutOfMemory)
                + "\nLocation: " + std::to_string(step));
    }
}

void cImageFX::FxGrayScale(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t, int32_t, uint32_t& maskColor)
{
    PixelEffect(dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, maskColor,
        [](const uint8_t* s, uint8_t* d) { d[0] = d[1] = d[2] = static_cast<uint8_t>(luminance(s)); });
}

void cImageFX::FxAlphaBlend(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t, int32_t, uint8_t alpha, uint32_t& maskColor)
{
    PixelEffect(
        dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, maskColor, [alpha](const uint8_t* s, uint8_t* d) {
            // alpha is the destination's share: 0 gives the source, 255 keeps the destination.
            // With alpha 64, 200 over 100 gives 149.8 + 25.1, stored as 175.
            for (int c = 0; c < 3; ++c)
                d[c] = roundedByte((255.0 - alpha) * s[c] / 255 + d[c] * static_cast<double>(alpha) / 255);
        });
}

void cImageFX::FxSaturation(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t, int32_t, uint8_t value, uint32_t& maskColor)
{
    // k is the share of grey: a value of 255 keeps the colour and 0 gives pure grey. For value
    // 155, a byte of 200 with luminance 100 becomes 161.
    const double k = std::abs(255 - static_cast<int>(value));
    PixelEffect(
        dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, maskColor, [k](const uint8_t* s, uint8_t* d) {
            const double L = luminance(s);
            for (int c = 0; c < 3; ++c)
                d[c] = roundedByte((255 - k) * s[c] / 255 + L * k / 255);
        });
}

void cImageFX::FxTransBlt(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t, int32_t, uint32_t& maskColor)
{
    PixelEffect(
        dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, maskColor, [](const uint8_t* s, uint8_t* d) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        });
}

void cImageFX::FxColorFill(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t, int32_t, uint8_t value, uint32_t& tintColor, uint32_t& maskColor)
{
    const uint32_t tint = toRgb(tintColor);
    // Blue, green, red, to match the byte order of a pixel.
    const double t[3] = { double((tint >> 16) & 0xFF), double((tint >> 8) & 0xFF), double(tint & 0xFF) };
    PixelEffect(dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, maskColor,
        [&t, value](const uint8_t* s, uint8_t* d) {
            for (int c = 0; c < 3; ++c)
                d[c] = roundedByte((255.0 - value) * s[c] / 255 + t[c] * value / 255);
        });
}

void cImageFX::FxBitBlt(
    HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC, int32_t srcX, int32_t srcY)
{
    const uint32_t startTick = GetTickCount();
    BitBlt(dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, SRCCOPY);
    raiseComplete(startTick);
}

void cImageFX::FxStretchBlt(HDC dstDC, int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, HDC srcDC,
    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH)
{
    const uint32_t startTick = GetTickCount();
    // HALFTONE averages source pixels when shrinking. It must be set before the stretch and stays
    // set on dstDC afterwards.
    SetStretchBltMode(dstDC, HALFTONE);
    StretchBlt(dstDC, dstX, dstY, dstW, dstH, srcDC, srcX, srcY, srcW, srcH, SRCCOPY);
    raiseComplete(startTick);
}
