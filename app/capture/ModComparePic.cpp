#include "app/capture/ModComparePic.h"

#include "app/capture/ShownPicture.h"
#include "platform/desktop/Desktop.h"
#include "platform/gdi/DibBits.h"

#include <cstdlib>

using namespace platform::gdi;

namespace ModComparePic {

namespace {

std::vector<uint32_t> signaturesOf(HBITMAP bitmap)
{
    PixelArray pixels;
    GetPicturePixels(pixels, bitmap);
    std::vector<uint32_t> signatures;
    GetRowSignatures(signatures, pixels);
    return signatures;
}

} // namespace

void GetPicturePixels(PixelArray& pixels, HBITMAP bitmap)
{
    const HDC screen = platform::desktop::GetDC(0);
    pixels = PixelArray {};
    BITMAPINFO info {};
    GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
    const LONG width = info.bmiHeader.biWidth, height = std::abs(info.bmiHeader.biHeight);
    if (width > 0 && height > 0) {
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        pixels.resize(width, height);
        info.bmiHeader.biHeight = -height;
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.words.data(), &info, DIB_RGB_COLORS);
    }
    platform::desktop::ReleaseDC(0, screen);
}

void GetRowSignatures(std::vector<uint32_t>& signatures, const PixelArray& pixels)
{
    signatures.assign(static_cast<size_t>(pixels.height), 0);
    for (int32_t y = 0; y < pixels.height; ++y) {
        uint32_t h = 0xEDB88320;
        for (int32_t x = 0; x < pixels.width; ++x) {
            const uint32_t negated = 0u - static_cast<uint32_t>(pixels.at(x, y));
            h = ShiftRight1(h) ^ negated ^ h;
        }
        signatures[static_cast<size_t>(y)] = h;
    }
}

bool IsPictureUniform(const platform::ole::Picture& picture)
{
    if (!picture)
        return false;
    const std::vector<uint32_t> rows = signaturesOf(picture->Handle());
    if (rows.size() < 2)
        return false;
    uint32_t reference = rows[1];
    for (size_t i = 1; i + 1 < rows.size(); ++i) {
        if (rows[i] != reference)
            return false;
        reference = rows[i];
    }
    return true;
}

int32_t FindPictureOverlap(const platform::forms::PictureBoxSurface& boxA,
    const platform::forms::PictureBoxSurface& boxB, int32_t& startRow, int32_t rowCount)
{
    const std::vector<uint32_t> a = signaturesOf(shownBitmap(boxA));
    const std::vector<uint32_t> b = signaturesOf(shownBitmap(boxB));
    // Rows B does not have compare as 0.
    std::vector<uint32_t> probe(rowCount >= 0 ? static_cast<size_t>(rowCount) + 1 : 1, 0);
    for (size_t t = 0; t < probe.size() && t < b.size(); ++t)
        probe[t] = b[t];
    if (startRow < 0)
        startRow = 0;
    const double needed = static_cast<double>(rowCount) / 100.0 * 80.0;
    const auto heightA = static_cast<int64_t>(a.size());
    for (int64_t m = startRow; m < heightA; ++m) {
        if (a[static_cast<size_t>(m)] != probe[0])
            continue;
        int32_t agreeing = 0;
        bool lastAgrees = false;
        for (int32_t t = 0; t < rowCount; ++t) {
            const int64_t row = m + t;
            const bool agrees
                = row >= heightA || a[static_cast<size_t>(row)] == probe[static_cast<size_t>(t)];
            agreeing += agrees ? 1 : 0;
            lastAgrees = agrees;
        }
        if (lastAgrees && agreeing >= needed)
            return static_cast<int32_t>(m);
    }
    return 0;
}

} // namespace ModComparePic
