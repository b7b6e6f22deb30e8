#pragma once

#include "platform/gdi/DibSectionDC.h"
#include "platform/ole/StdPicture.h"

#include <array>
#include <cstdint>
#include <memory>

// One picture as a bitmap section of 1, 4, 8 or 24 bits per pixel (rows
// bottom-up) selected into its own memory device context: the source image
// of the JPEG encoder.
class cImage {
public:
    using HDC = platform::gdi::HDC;
    using DWORD = platform::gdi::DWORD;

    cImage() = default;
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;

    int32_t Width() const { return m_tBI.bmiHeader.biWidth; }
    int32_t Height() const { return m_tBI.bmiHeader.biHeight; }
    int16_t BitCount() const { return static_cast<int16_t>(m_tBI.bmiHeader.biBitCount); }
    HDC hDC() const { return m_section.dc(); }
    uint8_t* DIBitsPtr() const { return m_section.bits(); }
    int32_t BytesPerScanline() const;

    // 1, 4 and 8 bits start with a grey ramp; any other depth but 24 fails.
    bool Create(int32_t lWidth, int32_t lHeight, int16_t iBitCount);
    // iBitCount 0 takes the picture's own depth (16 becoming 24) and hands it
    // back; then a depth of up to 8 bits also takes the picture's colours.
    bool CopyStdPicture(const platform::ole::Picture& TheStdPicture, int16_t& iBitCount);
    // iBitCount 0 chooses the depth from the source's colour table.
    bool CopyHDC(
        HDC lHDC, int32_t lWidth, int32_t lHeight, int16_t iBitCount, int32_t lSrcLeft, int32_t lSrcTop);
    // True when the source's colour table was taken over whole.
    bool CopyPalletHDC(HDC lHDC);
    void PaintHDC(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, DWORD eRop);

    std::shared_ptr<cImage> Greyscale() const;
    std::shared_ptr<cImage> Resample(int32_t lWidth, int32_t lHeight) const;
    // Vertical: upside down; else left to right.
    std::shared_ptr<cImage> Mirror(bool Vertical) const;
    // 90 turns anticlockwise, 180, 270 clockwise (any multiple of 360 away);
    // none for another angle.
    std::shared_ptr<cImage> Rotate(int32_t Degrees) const;

private:
    void Release();
    std::shared_ptr<cImage> Derived(int32_t lWidth, int32_t lHeight) const;
    // Moves every pixel (x, y) of this picture to place(x, y) of the target.
    template <class Place> void MovePixels(cImage& target, Place place) const;
    uint8_t* Row(int32_t y) const;

    platform::gdi::DibSectionDC m_section;
    platform::gdi::BITMAPINFO m_tBI {};
    std::array<platform::gdi::RGBQUAD, 256> m_tPal {};
};
