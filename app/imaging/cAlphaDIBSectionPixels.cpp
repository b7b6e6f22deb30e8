// The members of cAlphaDIBSection that read or change the pixels themselves.
#include "app/imaging/cAlphaDIBSection.h"

#include "platform/core/CheckedArithmetic.h"

#include "platform/core/FileReplacement.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/Random.h"
#include "platform/core/VbError.h"
#include "platform/ole/OleColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using platform::core::checkedLong;
using platform::core::raise;

// c * alpha / 255 brought to the nearest integer for every byte c; such a
// quotient is never exactly halfway.
std::array<uint8_t, 256> nearestScaledTable(int32_t alpha)
{
    std::array<uint8_t, 256> table {};
    // Rounding can differ from the truncation in PreMultiplyAlpha: for alpha 128 a byte of 3 gives
    // 1.506, stored as 2, where truncation gives 1. alpha must be 0 to 255 for the result to fit a
    // byte.
    for (uint32_t c = 0; c < 256; ++c)
        table[c] = static_cast<uint8_t>(std::lround(c * alpha / 255.0));
    return table;
}

uint32_t rgbOf(uint32_t oleColor)
{
    platform::ole::COLORREF rgb = 0;
    if (platform::ole::OleTranslateColor(oleColor, &rgb) != platform::ole::S_OK)
        raise(platform::core::vbErrInvalidCall);
    return rgb;
}

// VB's assignment of a floating-point value to a Long: nearest, halves to even.
int32_t nearestLong(double v)
{
    return platform::core::checkedWhole<int32_t>(std::nearbyint(v));
}

uint8_t nearestByte(double v)
{
    return static_cast<uint8_t>(std::nearbyint(v));
}

} // namespace

// Each colour is truncated: 200 at alpha 128 becomes 25600 / 255 = 100. The alpha stays, so a
// second call scales the colours again, to 50.
void cAlphaDIBSection::PreMultiplyAlpha()
{
    uint8_t* p = m_pBits;
    for (size_t i = 0, n = PixelCount(); i < n; ++i, p += 4) {
        const uint32_t a = p[3];
        p[0] = static_cast<uint8_t>(p[0] * a / 255);
        p[1] = static_cast<uint8_t>(p[1] * a / 255);
        p[2] = static_cast<uint8_t>(p[2] * a / 255);
    }
}

// The colours are scaled by the new alpha whatever the old one was: 100 with bAlphaSet 51 becomes
// 20. A value of 255 keeps the colours, and 0 wipes them for good.
void cAlphaDIBSection::SetAlpha(uint8_t bAlphaSet)
{
    uint8_t* p = m_pBits;
    for (size_t i = 0, n = PixelCount(); i < n; ++i, p += 4) {
        p[0] = static_cast<uint8_t>(p[0] * bAlphaSet / 255);
        p[1] = static_cast<uint8_t>(p[1] * bAlphaSet / 255);
        p[2] = static_cast<uint8_t>(p[2] * bAlphaSet / 255);
        p[3] = bAlphaSet;
    }
}

// Stops at the first pixel with any alpha. An object without pixels answers true.
bool cAlphaDIBSection::AreAllAlphaBytesZero() const
{
    const uint8_t* p = m_pBits;
    for (size_t i = 0, n = PixelCount(); i < n; ++i, p += 4)
        if (p[3] != 0)
            return false;
    return true;
}

void cAlphaDIBSection::SetColourTransparent(uint32_t oColor, int32_t lOtherColorAlpha, bool bPreMult)
{
    SetColourTransparentRange(oColor, 0, lOtherColorAlpha, bPreMult);
}

void cAlphaDIBSection::SetColourTransparentTolerance(
    uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha, bool bPreMult)
{
    SetColourTransparentRange(oColor, lTolerance, lOtherColorAlpha, bPreMult);
}

// A pixel loaded as a 32-bit number has blue lowest, the reverse of the colour order in key: key
// 0x0000FF, pure red, is compared as 0xFF0000. This relies on a little-endian machine. Each pixel
// is read whole before it is written, so from and to may be equal, but they must not overlap at
// another offset.
void cAlphaDIBSection::KeyOpaque(const uint8_t* from, uint8_t* to, size_t pixels, uint32_t key)
{
    // The key as a pixel's colour bits: blue, green, red from the low byte.
    const uint32_t keyColour = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    for (size_t i = 0; i < pixels; ++i) {
        uint32_t p;
        std::memcpy(&p, from + i * 4, 4);
        p = (p & 0xFFFFFF) == keyColour ? 0 : p | 0xFF000000;
        std::memcpy(to + i * 4, &p, 4);
    }
}

// The exact key is the range of tolerance 0.
void cAlphaDIBSection::SetColourTransparentRange(
    uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha, bool bPreMult)
{
    const uint32_t key = rgbOf(oColor);
    // With alpha 255 the scaling changes no colour, so KeyOpaque gives the same pixels as the loop
    // below with one comparison a pixel.
    if (lTolerance == 0 && lOtherColorAlpha == 255 && bPreMult) {
        KeyOpaque(m_pBits, m_pBits, PixelCount(), key);
        return;
    }
    const int32_t keyRed = static_cast<int32_t>(key & 0xFF);
    const int32_t keyGreen = static_cast<int32_t>((key >> 8) & 0xFF);
    const int32_t keyBlue = static_cast<int32_t>((key >> 16) & 0xFF);
    // Held in 64 bits so that the sums cannot wrap before checkedLong tests them. The bounds
    // include both ends: a key green of 100 with tolerance 10 matches 90 to 110. A negative
    // tolerance gives an empty range, so no pixel matches.
    const int64_t t = lTolerance;
    const int32_t loB = checkedLong(keyBlue - t), hiB = checkedLong(keyBlue + t);
    const int32_t loG = checkedLong(keyGreen - t), hiG = checkedLong(keyGreen + t);
    const int32_t loR = checkedLong(keyRed - t), hiR = checkedLong(keyRed + t);
    const auto scaled = nearestScaledTable(std::clamp(lOtherColorAlpha, 0, 255));
    uint8_t* p = m_pBits;
    for (size_t i = 0, n = PixelCount(); i < n; ++i, p += 4) {
        if (p[0] >= loB && p[0] <= hiB && p[1] >= loG && p[1] <= hiG && p[2] >= loR && p[2] <= hiR) {
            p[3] = 0;
            // A clear pixel must have colour 0 when colours are premultiplied, or AlphaBlend would
            // still add it to the background.
            if (bPreMult)
                p[0] = p[1] = p[2] = 0;
        } else if (lOtherColorAlpha > 0) {
            // The default of -1, and also 0, skip this branch and leave non-matching pixels
            // untouched, even with bPreMult.
            p[3] = platform::core::checkedWhole<uint8_t>(lOtherColorAlpha);
            if (bPreMult) {
                p[0] = scaled[p[0]];
                p[1] = scaled[p[1]];
                p[2] = scaled[p[2]];
            }
        }
    }
}

void cAlphaDIBSection::RandomiseBits(bool bGray)
{
    using platform::core::Rnd;
    platform::core::Randomize();
    uint8_t* p = m_pBits;
    for (size_t i = 0, n = PixelCount(); i < n; ++i, p += 4) {
        if (bGray) {
            const uint8_t l = nearestByte(Rnd() * 255);
            p[3] = nearestByte(Rnd() * 255);
            // The grey is premultiplied by the pixel's own random alpha: level 200 at alpha 128 is
            // stored as 100.
            p[0] = p[1] = p[2] = nearestByte(p[3] * l / 255.0);
        } else {
            p[3] = nearestByte(Rnd() * 255);
            for (int c = 0; c < 3; ++c)
                p[c] = nearestByte(Rnd() * 255 * p[3] / 255);
        }
    }
}

std::shared_ptr<cAlphaDIBSection> cAlphaDIBSection::AlphaResample(int32_t lNewWidth) const
{
    using platform::core::vbErrDivisionByZero;
    const int32_t W = Width(), H = Height(), N = lNewWidth;
    // An object never given a size has width 0 and raises here, while one emptied by ClearUp keeps
    // its old width and can reach the Empty result below.
    if (W == 0)
        raise(vbErrDivisionByZero);
    const int64_t scaled = static_cast<int64_t>(H) * N;
    checkedLong(scaled);
    // The height is rounded up: 100 x 33 resampled to 30 wide gives 990 / 100, so 10 rows. The
    // checkedLong call above is there only to raise when H * N overflows.
    const int32_t M = static_cast<int32_t>(scaled / W + (scaled % W != 0 ? 1 : 0));
    if (M == 0)
        raise(vbErrDivisionByZero); // H Mod M below
    auto result = std::make_shared<cAlphaDIBSection>();
    if (!m_pBits || !result->Create(N, M))
        return result;
    const uint8_t* src = m_pBits;
    uint8_t* dst = result->m_pBits;
    const size_t srcRow = static_cast<size_t>(W) * 4, dstRow = static_cast<size_t>(N) * 4;

    if (N == W) {
        // Blocks of one pixel: each colour premultiplied by its own alpha,
        // a clear pixel's colour 0, the alpha kept.
        for (size_t i = 0, n = PixelCount() * 4; i < n; i += 4) {
            const uint32_t a = src[i + 3];
            dst[i] = static_cast<uint8_t>(src[i] * a / 255);
            dst[i + 1] = static_cast<uint8_t>(src[i + 1] * a / 255);
            dst[i + 2] = static_cast<uint8_t>(src[i + 2] * a / 255);
            dst[i + 3] = static_cast<uint8_t>(a);
        }
        return result;
    }
    // Each result pixel covers a whole block of source pixels, so integers suffice. The block need
    // not be square: 4 x 1 resampled to 2 wide has M = 1 and blocks 2 wide and 1 high.
    if (H % M == 0 && W % N == 0) {
        const int32_t bx = W / N, by = H / M;
        for (int32_t ty = 0; ty < M; ++ty) {
            for (int32_t tx = 0; tx < N; ++tx) {
                int64_t sum[3] = { 0, 0, 0 }, alpha = 0, count = 0;
                for (int32_t y = ty * by; y < ty * by + by; ++y) {
                    const uint8_t* p
                        = src + static_cast<size_t>(y) * srcRow + static_cast<size_t>(tx) * bx * 4;
                    for (int32_t x = 0; x < bx; ++x, p += 4) {
                        if (p[3] != 0) {
                            for (int c = 0; c < 3; ++c)
                                sum[c] += p[c] * p[3] / 255;
                            ++count;
                        }
                        alpha += p[3];
                    }
                }
                uint8_t* q = dst + static_cast<size_t>(ty) * dstRow + static_cast<size_t>(tx) * 4;
                // The colours are divided by the number of pixels with any alpha, but the alpha by
                // the whole block: two opaque pixels and two clear ones give 510 / 4 = 127. With
                // count 0 the colour stays 0 because Create cleared the section.
                if (count > 0)
                    for (int c = 0; c < 3; ++c)
                        q[c] = static_cast<uint8_t>(sum[c] / count);
                q[3] = static_cast<uint8_t>(alpha / (static_cast<int64_t>(bx) * by));
            }
        }
        return result;
    }

    // Area-weighted path. The grid has a spill column and row; a contribution
    // that single-precision rounding would push past them is dropped.
    const float s = static_cast<float>(static_cast<double>(N) / W);
    const size_t gridW = static_cast<size_t>(N) + 1, gridH = static_cast<size_t>(M) + 1;
    std::vector<int32_t> grid(gridW * gridH * 4, 0);
    auto contribute = [&](const uint8_t* p, int64_t cx, int64_t cy, float w) {
        if (cx < 0 || cy < 0 || cx >= static_cast<int64_t>(gridW) || cy >= static_cast<int64_t>(gridH))
            return;
        int32_t* cell = &grid[(static_cast<size_t>(cy) * gridW + static_cast<size_t>(cx)) * 4];
        if (w == 1.0f) {
            if (p[3] != 0)
                for (int c = 0; c < 3; ++c)
                    cell[c] = checkedLong(static_cast<int64_t>(cell[c]) + p[c]);
            cell[3] = checkedLong(static_cast<int64_t>(cell[3]) + p[3]);
            return;
        }
        // Every addition is rounded to a whole number, so the order of contributions, and with it
        // the order of the loops below, affects the result: 127.5 added to 0 gives 128, and added
        // again gives 256.
        if (p[3] != 0)
            for (int c = 0; c < 3; ++c)
                cell[c] = nearestLong(p[c] * static_cast<double>(w) + cell[c]);
        cell[3] = nearestLong(p[3] * static_cast<double>(w) + cell[3]);
    };
    for (int32_t i = 0; i < W; ++i) {
        const float sx = static_cast<float>(static_cast<double>(i) * N / W);
        const double dx = std::floor(sx);
        const bool crossX = static_cast<double>(sx) + s > dx + 1;
        // The share of the pixel that lies left of the next cell border. From width 3 to 2, s is
        // 2/3 and pixel 1 spans 0.667 to 1.333, so half goes to each column. Pixel 2 ends at about
        // 2.00000006 in single precision and so reaches the spill column.
        const float wx
            = crossX ? static_cast<float>(1 - ((static_cast<double>(sx) + s) - (dx + 1)) / s) : 1.0f;
        for (int32_t j = 0; j < H; ++j) {
            const float sy = static_cast<float>(static_cast<double>(j) * N / W);
            const double dy = std::floor(sy);
            const bool crossY = static_cast<double>(sy) + s > dy + 1;
            const float wy
                = crossY ? static_cast<float>(1 - ((static_cast<double>(sy) + s) - (dy + 1)) / s) : 1.0f;
            const uint8_t* p = src + static_cast<size_t>(j) * srcRow + static_cast<size_t>(i) * 4;
            const int64_t cx = static_cast<int64_t>(dx), cy = static_cast<int64_t>(dy);
            const float ux = 1.0f - wx, uy = 1.0f - wy;
            if (!crossX && !crossY) {
                contribute(p, cx, cy, 1.0f);
            } else if (crossX && !crossY) {
                contribute(p, cx, cy, wx);
                contribute(p, cx + 1, cy, ux);
            } else if (!crossX) {
                contribute(p, cx, cy, wy);
                contribute(p, cx, cy + 1, uy);
            } else {
                contribute(p, cx, cy, wx * wy);
                contribute(p, cx + 1, cy, ux * wy);
                contribute(p, cx, cy + 1, wx * uy);
                contribute(p, cx + 1, cy + 1, ux * uy);
            }
        }
    }
    for (int32_t ty = 0; ty < M; ++ty) {
        for (int32_t tx = 0; tx < N; ++tx) {
            const int32_t* cell = &grid[(static_cast<size_t>(ty) * gridW + static_cast<size_t>(tx)) * 4];
            uint8_t* q = dst + static_cast<size_t>(ty) * dstRow + static_cast<size_t>(tx) * 4;
            for (int c = 0; c < 4; ++c) {
                // When shrinking, a full cell gathers about (W / N) squared pixels, so the sum is
                // scaled by N / W twice, truncating each time: from width 3 to 2, 573 becomes 382
                // and then 254. The spill column and row are not read.
                const int32_t v
                    = checkedLong(
                          static_cast<int64_t>(checkedLong(static_cast<int64_t>(cell[c]) * N) / W) * N)
                    / W;
                q[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
    }
    return result;
}

bool cAlphaDIBSection::SavePicture(const std::string& sFilename)
{
    return WriteBitmapFile(m_pBits, sFilename);
}

std::string cAlphaDIBSection::SystemErrorMessage(int code)
{
    const char* text = std::strerror(code);
    return text ? std::string(text).substr(0, 255) : std::string();
}

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first, the order a bitmap file uses on every machine; put32 builds on it, so
    // 0x12345678 is written 78 56 34 12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

// The file replaces its final name only when every write succeeded, so a
// failed save leaves an older file as it was and no partial one.
bool cAlphaDIBSection::WriteBitmapFile(const uint8_t* bits, const std::string& fileName) const
{
    if (!bits)
        return false;
    platform::core::FileReplacement file(fileName);
    // A file that cannot be opened raises an error, while a failed write or commit below returns
    // false, so callers meet both.
    if (const int code = file.open())
        platform::core::raise(17, platform::core::exeName() + ".cDIBSection", SystemErrorMessage(code));

    const platform::gdi::BITMAPINFOHEADER& h = m_Info.bmiHeader;
    std::vector<uint8_t> head;
    head.reserve(58);
    head.push_back('B');
    head.push_back('M');
    // 58 is the 14-byte file header, the 40-byte picture header and the 4-byte colour entry. It is
    // also the offset of the pixels, written below. A 10 x 5 picture makes a file of 200 + 58 =
    // 258 bytes.
    put32(head, h.biSizeImage + 58);
    put16(head, 0);
    put16(head, 0);
    put32(head, 58);
    const size_t fileHeaderSize = head.size();
    put32(head, h.biSize);
    put32(head, static_cast<uint32_t>(h.biWidth));
    put32(head, static_cast<uint32_t>(h.biHeight));
    put16(head, h.biPlanes);
    put16(head, h.biBitCount);
    put32(head, h.biCompression);
    put32(head, h.biSizeImage);
    put32(head, static_cast<uint32_t>(h.biXPelsPerMeter));
    put32(head, static_cast<uint32_t>(h.biYPelsPerMeter));
    put32(head, h.biClrUsed);
    put32(head, h.biClrImportant);
    put32(head, 0); // the colour entry

    // Each part is written, then checked; a failed part ends the writing.
    const size_t infoSize = head.size() - fileHeaderSize;
    // biSizeImage is the length read from bits, so m_Info must still describe the section that
    // bits points to.
    const struct {
        const void* data;
        size_t size;
    } parts[] = { { head.data(), fileHeaderSize }, { head.data() + fileHeaderSize, infoSize },
        { bits, h.biSizeImage } };
    for (const auto& part : parts) {
        const bool ok = file.write(part.data, part.size) == 0;
        if (WriteFailed(ok, part.size, ok ? part.size : 0))
            return false;
    }
    return file.commit() == 0;
}
