#pragma once

#include "platform/core/Variant.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ole/Com.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <string>

namespace platform::ole {
class MemberTable;
}

// One device-independent bitmap section selected into its own memory device
// context. The header always describes the section while there is one; rows
// are padded to 4 bytes and stored bottom-up for a positive height.
class clsDIB {
public:
    using HDC = platform::gdi::HDC;
    using HBITMAP = platform::gdi::HBITMAP;
    using DWORD = platform::gdi::DWORD;
    using COLORREF = platform::gdi::COLORREF;
    using ByteArray = platform::core::ByteArray;

    enum eBPPCts : int32_t {
        _01_bpp = 1,
        _04_bpp = 4,
        _08_bpp = 8,
        _16_bpp = 16,
        _24_bpp = 24,
        _32_bpp = 32,
    };
    enum eStretchBltModeCts : int32_t {
        sbmColorOnColor = 3,
        sbmHalftone = 4,
    };

    clsDIB() = default;
    ~clsDIB();
    clsDIB(const clsDIB&) = delete;
    clsDIB& operator=(const clsDIB&) = delete;

    // -1 when the section was made, 0 otherwise (the object is then empty).
    // A depth GDI refuses gives 0; a size whose rows or image size leave the
    // signed 32-bit range raises an overflow (6).
    int32_t Create(int32_t NewWidth, int32_t NewHeight, eBPPCts NewBPP);
    // The bitmap file's depth, or 0 when nothing was loaded. A missing file
    // raises 53; an empty file gives 0 and keeps the current bitmap.
    int32_t CreateFromBitmapFile(const std::string& Filename);
    // A bitmap resource of a Windows module, read as data (never loaded as
    // code): its depth, or 0 when the module holds no such bitmap. A missing
    // file raises 53.
    int32_t CreateFromResourceBitmap(const std::string& Filename, int32_t ResID);
    // A copy of a bitmap picture in its own depth (32 bits with Force32bpp);
    // 0 and nothing changed for no picture or one that is not a bitmap.
    int32_t CreateFromStdPicture(const platform::ole::Picture& Image, bool Force32bpp = false);
    // The clipboard's CF_DIB; its depth, or 0. A top-down DIB is turned
    // upright; one whose pixels the block does not hold gives 0.
    int32_t CreateFromClipboard();
    // Puts the section on the clipboard as CF_DIB; the clipboard's handle of
    // the data, 0 when nothing was put there.
    int32_t CopyToClipboard();
    // oDIB becomes a copy of this bitmap (pixels and colour table); its depth.
    int32_t CloneTo(clsDIB& oDIB);
    // A bitmap file of the section. The file is written beside its name and
    // renamed into place: False leaves any earlier file as it was.
    bool Save(const std::string& Filename);
    void Destroy();

    // nWidth and nHeight 0 stand for the section's own.
    int32_t LoadBlt(HDC hSrcDC, int32_t x = 0, int32_t y = 0, int32_t nWidth = 0, int32_t nHeight = 0);
    int32_t Paint(HDC hDC, int32_t x = 0, int32_t y = 0, DWORD ROP = platform::gdi::SRCCOPY,
        eStretchBltModeCts StretchBltMode = sbmColorOnColor) const;
    // nSrcWidth and nSrcHeight 0 stand for the section's own.
    int32_t Stretch(HDC hDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t xSrc = 0,
        int32_t ySrc = 0, int32_t nSrcWidth = 0, int32_t nSrcHeight = 0, DWORD ROP = platform::gdi::SRCCOPY,
        eStretchBltModeCts StretchBltMode = sbmColorOnColor) const;
    // ColorRef is a COLORREF, not an OLE colour.
    void Cls(COLORREF ColorRef = 0);
    void Reset();
    // Entries of 4 bytes (blue, green, red, 0) from entry 0; a partial entry
    // at the end is left out.
    void SetPalette(const ByteArray& Palette);
    // Writes 2^BPP entries from Palette's start; an array too short for them
    // raises 5 and stays as it was.
    void GetPalette(ByteArray& Palette) const;
    // The rectangle that fits a SrcW x SrcH picture into DstW x DstH, centred;
    // never enlarged unless StretchFit.
    static void GetBestFitInfo(int32_t SrcW, int32_t SrcH, int32_t DstW, int32_t DstH, int32_t& bfx,
        int32_t& bfy, int32_t& bfW, int32_t& bfH, bool StretchFit = false);

    HDC hDC() const { return m_hDC; }
    HBITMAP hDIB() const { return m_hDIB; }
    uint8_t* lpBits() const { return m_lpBits; }
    int32_t Width() const { return m_bmi.biWidth; }
    int32_t Height() const { return m_bmi.biHeight; }
    eBPPCts BPP() const { return static_cast<eBPPCts>(m_bmi.biBitCount); }
    // ((Width * BPP + 31) \ 32) * 4; raises 6 when Width * BPP exceeds
    // 2147483616.
    int32_t BytesPerScanline() const;
    int32_t Size() const { return static_cast<int32_t>(m_bmi.biSizeImage); }
    // A new screen-compatible picture of the pixels; none without a bitmap.
    platform::ole::Picture Image() const;

    // The members of _clsDIB by their dispatch ids.
    static const platform::ole::MemberTable& members();

    static constexpr platform::ole::CLSID kClassId { 0xC897BF6F, 0xD066, 0x48FE,
        { 0xA9, 0x56, 0x35, 0x74, 0xCF, 0x6D, 0x5D, 0x0A } };
    static constexpr platform::ole::IID kInterfaceId { 0x59526021, 0x77A1, 0x4A42,
        { 0x87, 0xCF, 0x1F, 0xAB, 0xB9, 0x77, 0xBF, 0x1E } };

private:
    // Selects a loaded bitmap into a new device context and describes it;
    // its depth, or 0 (and the object empty) when there is none.
    int32_t adopt(HBITMAP bitmap);

    platform::gdi::BITMAPINFOHEADER m_bmi {};
    HDC m_hDC = 0;
    HBITMAP m_hDIB = 0;
    platform::gdi::HGDIOBJ m_hOldDIB = 0;
    uint8_t* m_lpBits = nullptr;
};
