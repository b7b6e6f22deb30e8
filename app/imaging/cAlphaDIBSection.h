#pragma once

#include "platform/gdi/DibSectionDC.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <memory>
#include <string>

// One picture as a 32-bit bitmap section with alpha (blue, green, red, alpha a
// pixel, rows stored bottom row first, no gap between rows), selected into its
// own memory device context for the object's whole life.
class cAlphaDIBSection {
public:
    using HDC = platform::gdi::HDC;
    using HBITMAP = platform::gdi::HBITMAP;
    using DWORD = platform::gdi::DWORD;

    // The header of the section as it is written into a bitmap file: a 40-byte
    // BITMAPINFOHEADER and one colour entry that stays 0.
    struct Info {
        platform::gdi::BITMAPINFOHEADER bmiHeader;
        platform::gdi::RGBQUAD bmiColor;
    };

    cAlphaDIBSection() = default;
    ~cAlphaDIBSection();
    cAlphaDIBSection(const cAlphaDIBSection&) = delete;
    cAlphaDIBSection& operator=(const cAlphaDIBSection&) = delete;

    // A new bitmap of the screen's format with this picture's pixels; the
    // caller owns it.
    HBITMAP ExtractHBmp();
    bool UseDrawDib() const { return m_hDrawDib != 0; }
    void UseDrawDib(bool bState);
    // Fills the header and makes the section for lHDC into hDIB; an image size
    // beyond the signed 32-bit range raises an overflow error (6).
    bool CreateDIB(HDC lHDC, int32_t lWidth, int32_t lHeight, HBITMAP& hDIB);
    // A section of the picture's size with its pixels; a picture without a
    // bitmap, or one whose copy fails, leaves the object Empty.
    void CreateFromPicture(const platform::ole::Picture& picThis);
    void CreateFromHBitmap(HBITMAP hBmp);
    bool Create(int32_t lWidth, int32_t lHeight);
    // As Create, but the pixels are what the memory held: for a caller that
    // writes every pixel before any is read (no pass clearing them first).
    bool CreateUncleared(int32_t lWidth, int32_t lHeight);
    int32_t BytesPerScanline() const;
    int32_t Width() const { return m_Info.bmiHeader.biWidth; }
    int32_t Height() const { return m_Info.bmiHeader.biHeight; }
    void LoadPictureBlt(HDC lHDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, int32_t lSrcWidth = -1,
        int32_t lSrcHeight = -1, DWORD eRop = platform::gdi::SRCCOPY);
    bool SavePicture(const std::string& sFilename);
    void PaintPicture(HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
        int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
        DWORD eRop = platform::gdi::SRCCOPY);
    void AlphaPaintPicture(HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
        int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, uint8_t lConstantAlpha = 255);
    HDC hDC() const { return m_section.dc(); }
    HBITMAP hDIB() const { return m_section.bitmap(); }
    uint8_t* DIBSectionBitsPtr() const { return m_pBits; }

    // Pixel operations; on an Empty object they change nothing.
    void RandomiseBits(bool bGray = false);
    void PreMultiplyAlpha();
    bool AreAllAlphaBytesZero() const;
    void SetColourTransparent(uint32_t oColor, int32_t lOtherColorAlpha = -1, bool bPreMult = false);
    void SetColourTransparentTolerance(
        uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha = -1, bool bPreMult = false);
    void SetAlpha(uint8_t bAlphaSet);
    // What SetColourTransparent(key, 255, true) makes of pixels, a whole
    // pixel at a time: the key's (an RGB colour) clear, all 0, every other
    // opaque. from and to may be the same memory.
    static void KeyOpaque(const uint8_t* from, uint8_t* to, size_t pixels, uint32_t key);

    void ClearUp();
    std::shared_ptr<cAlphaDIBSection> Clone() const;
    // A new picture lNewWidth wide, its height in proportion; Empty when it
    // cannot be made. A width of 0, or a picture of width 0, raises a division
    // by zero (11).
    std::shared_ptr<cAlphaDIBSection> AlphaResample(int32_t lNewWidth) const;

private:
    bool make(int32_t lWidth, int32_t lHeight, bool cleared);
    // Fills the header for a section of that size; an image size beyond the
    // signed 32-bit range raises an overflow error (6).
    platform::gdi::BITMAPINFO Describe(int32_t lWidth, int32_t lHeight);
    bool WriteBitmapFile(const uint8_t* bits, const std::string& fileName) const;
    static std::string SystemErrorMessage(int code);
    static bool WriteFailed(bool ok, size_t expected, size_t written) { return !ok || written != expected; }
    void SetColourTransparentRange(
        uint32_t oColor, int32_t lTolerance, int32_t lOtherColorAlpha, bool bPreMult);
    size_t PixelCount() const;
    // A negative width or height stands for the picture's own.
    void ownSizeIfNegative(int32_t& width, int32_t& height) const;

    platform::gdi::DibSectionDC m_section;
    uintptr_t m_hDrawDib = 0;
    // The section's pixels; CreateDIB points it at the section it makes.
    uint8_t* m_pBits = nullptr;
    Info m_Info {};
    bool m_LastBltOk = false; // whether the last LoadPictureBlt copied
};
