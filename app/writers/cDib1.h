#pragma once

#include "platform/gdi/DibSectionDC.h"
#include "platform/ole/OleColor.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One DIB section selected into its own memory device context, so that it can
// take part in block transfers and be read and written in memory. Rows lie
// top-down (row 0 at lpBits), BytesPerScanline apart. Colour tables travel as
// 4 bytes per entry: blue, green, red, 0.
class cDib1 {
public:
    cDib1() = default;
    cDib1(const cDib1&) = delete;
    cDib1& operator=(const cDib1&) = delete;

    // Whether the section exists afterwards; sizes below 1 make none. A row of
    // more than 2^31 - 32 bits or an image beyond 2^31 - 1 bytes raises an
    // overflow error.
    bool Create(int32_t NewWidth, int32_t NewHeight, int32_t Newbpp);
    // The picture's own bits per pixel, 0 when nothing was loaded (no picture,
    // or its handle is not a bitmap).
    uint8_t CreateFromStdPicture(const platform::ole::Picture& picture, bool Force32bpp);
    // A bitmap file as a 32-bit section (the GDI+ layer decodes it, so GDI+
    // must be running); returns 32, or 0 when nothing was loaded. An empty file
    // leaves the object as it was; a missing one raises "File not found".
    uint8_t CreateFromBitmapFile(const std::string& Filename);
    // oDIB becomes a top-down copy of the same size, depth, colours and picture.
    void CloneTo(cDib1& oDIB) const;
    void Destroy();

    // Source copy of the rectangle (x, y) of hSrcDC onto the same place of the
    // section; an extent below 1 stands for the section's own. 0 when empty.
    int32_t LoadBlt(
        platform::gdi::HDC hSrcDC, int32_t x = 0, int32_t y = 0, int32_t nWidth = 0, int32_t nHeight = 0);
    // Draws the section's rectangle (xSrc, ySrc, nSrcWidth, nSrcHeight) into
    // (x, y, nWidth, nHeight) of hDstDC, rows and columns dropped or repeated;
    // a source extent below 1 stands for the whole section. 0 when empty.
    int32_t Stretch(platform::gdi::HDC hDstDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight,
        int32_t xSrc = 0, int32_t ySrc = 0, int32_t nSrcWidth = 0, int32_t nSrcHeight = 0,
        platform::gdi::DWORD lROP = platform::gdi::SRCCOPY) const;
    void Cls(platform::ole::OLE_COLOR BackColor);

    // Depths up to 8 bits only; others leave everything as it was.
    void SetPalette(std::span<const uint8_t> Palette);
    void GetPalette(std::vector<uint8_t>& Palette) const;

    void Resize(int32_t NewWidth, int32_t NewHeight, bool StretchDIB);
    // Where the picture goes in a DstW x DstH box: its own size when it fits
    // and StretchFit is false, else scaled with its aspect ratio; centred.
    void GetBestFitInfo(int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH,
        bool StretchFit) const;

    platform::gdi::HDC hDIBDC() const { return section_.dc(); }
    platform::gdi::HBITMAP hDIB() const { return section_.bitmap(); }
    uint8_t* lpBits() const { return section_.bits(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t BPP() const { return bpp_; }
    int32_t BytesPerScanline() const { return bytesPerScanline_; }
    int32_t Size() const { return size_; }
    // A new picture object of the screen's depth with the content; none when
    // the object is empty.
    platform::ole::Picture Image() const;

    // Row y (0 = top) of an existing section; y must lie in 0 .. Height - 1.
    uint8_t* scanline(int32_t y) const { return lpBits() + static_cast<size_t>(y) * bytesPerScanline_; }

private:
    platform::gdi::DibSectionDC section_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bpp_ = 0;
    int32_t bytesPerScanline_ = 0;
    int32_t size_ = 0;
};
