#include "app/imaging/cAlphaDIBSection.h"

#include "app/imaging/LongArithmetic.h"
#include "platform/gdi/Gdi.h"
#include "platform/vfw/DrawDib.h"

#include <cstring>

using namespace platform::gdi;
namespace vfw = platform::vfw;

cAlphaDIBSection::~cAlphaDIBSection()
{
    ClearUp();
}

int32_t cAlphaDIBSection::BytesPerScanline() const
{
    return checkedLong(static_cast<int64_t>(Width()) * 4);
}

void cAlphaDIBSection::ownSizeIfNegative(int32_t& width, int32_t& height) const
{
    if (width < 0)
        width = Width();
    if (height < 0)
        height = Height();
}

size_t cAlphaDIBSection::PixelCount() const
{
    if (!m_pBits)
        return 0;
    return static_cast<size_t>(Width()) * static_cast<size_t>(Height());
}

void cAlphaDIBSection::UseDrawDib(bool bState)
{
    if (bState && m_hDrawDib == 0)
        m_hDrawDib = vfw::DrawDibOpen();
    else if (!bState && m_hDrawDib != 0) {
        vfw::DrawDibClose(m_hDrawDib);
        m_hDrawDib = 0;
    }
}

bool cAlphaDIBSection::CreateDIB(HDC lHDC, int32_t lWidth, int32_t lHeight, HBITMAP& hDIB)
{
    BITMAPINFOHEADER& h = m_Info.bmiHeader;
    h.biSize = 40;
    h.biWidth = lWidth;
    h.biHeight = lHeight;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(checkedLong(static_cast<int64_t>(BytesPerScanline()) * lHeight));

    // Only bottom-up sections of a positive size: every pixel operation of the
    // class walks Width x Height pixels from m_pBits.
    hDIB = 0;
    m_pBits = nullptr;
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    BITMAPINFO info {};
    info.bmiHeader = h;
    void* bits = nullptr;
    hDIB = CreateDIBSection(lHDC, &info, DIB_RGB_COLORS, &bits, 0, 0);
    m_pBits = hDIB ? static_cast<uint8_t*>(bits) : nullptr;
    return hDIB != 0;
}

bool cAlphaDIBSection::Create(int32_t lWidth, int32_t lHeight)
{
    const bool drawDib = UseDrawDib();
    ClearUp();
    m_hMemDC = CreateCompatibleDC(0);
    if (m_hMemDC == 0)
        return false;
    if (CreateDIB(m_hMemDC, lWidth, lHeight, m_hSection)) {
        m_hOldBitmap = SelectObject(m_hMemDC, m_hSection);
        UseDrawDib(drawDib);
        return true;
    }
    DeleteDC(m_hMemDC);
    m_hMemDC = 0;
    return false;
}

void cAlphaDIBSection::CreateFromPicture(const platform::ole::Picture& picThis)
{
    CreateFromHBitmap(picThis ? picThis->Handle() : 0);
}

// Any failure after the section was made empties the object again, so a
// caller sees an Empty object (hDC 0) rather than a transparent black picture.
void cAlphaDIBSection::CreateFromHBitmap(HBITMAP hBmp)
{
    BITMAP bm {};
    if (hBmp == 0 || GetObject(hBmp, bm) == 0) {
        bm.bmWidth = 0;
        bm.bmHeight = 0;
    }
    if (!Create(bm.bmWidth, bm.bmHeight))
        return;
    // A memory context compatible with the screen (the desktop window's).
    const HDC temp = CreateCompatibleDC(0);
    if (temp == 0) {
        ClearUp();
        return;
    }
    const HGDIOBJ old = SelectObject(temp, hBmp);
    if (old != 0)
        LoadPictureBlt(temp, 0, 0, -1, -1, SRCCOPY);
    const bool copied = old != 0 && m_LastBltOk;
    if (old != 0)
        SelectObject(temp, old);
    DeleteDC(temp);
    if (!copied)
        ClearUp();
}

void cAlphaDIBSection::LoadPictureBlt(
    HDC lHDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth, int32_t lSrcHeight, DWORD eRop)
{
    ownSizeIfNegative(lSrcWidth, lSrcHeight);
    m_LastBltOk = BitBlt(m_hMemDC, 0, 0, lSrcWidth, lSrcHeight, lHDC, lSrcLeft, lSrcTop, eRop);
}

void cAlphaDIBSection::PaintPicture(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
    int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, DWORD eRop)
{
    ownSizeIfNegative(lDestWidth, lDestHeight);
    if (m_hDrawDib != 0) {
        if (!m_pBits)
            return;
        BITMAPINFO info {};
        info.bmiHeader = m_Info.bmiHeader;
        vfw::DrawDibDraw(m_hDrawDib, lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, &info.bmiHeader,
            m_pBits, lSrcLeft, lSrcTop, lDestWidth, lDestHeight, 0);
    } else {
        BitBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, m_hMemDC, lSrcLeft, lSrcTop, eRop);
    }
}

void cAlphaDIBSection::AlphaPaintPicture(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
    int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, uint8_t lConstantAlpha)
{
    ownSizeIfNegative(lDestWidth, lDestHeight);
    BLENDFUNCTION blend;
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    blend.SourceConstantAlpha = lConstantAlpha;
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, m_hMemDC, lSrcLeft, lSrcTop, lDestWidth,
        lDestHeight, blend);
}

HBITMAP cAlphaDIBSection::ExtractHBmp()
{
    // Device context 0 is the screen: the bitmap takes the screen's format.
    const HDC mem = CreateCompatibleDC(0);
    const HBITMAP bitmap = CreateCompatibleBitmap(0, Width(), Height());
    const HGDIOBJ old = SelectObject(mem, bitmap);
    PaintPicture(mem, 0, 0, -1, -1, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bitmap;
}

void cAlphaDIBSection::ClearUp()
{
    if (m_hMemDC != 0) {
        if (m_hSection != 0) {
            SelectObject(m_hMemDC, m_hOldBitmap);
            DeleteObject(m_hSection);
        }
        DeleteDC(m_hMemDC);
    }
    m_hMemDC = 0;
    m_hSection = 0;
    m_hOldBitmap = 0;
    m_pBits = nullptr;
    if (m_hDrawDib != 0) {
        vfw::DrawDibClose(m_hDrawDib);
        m_hDrawDib = 0;
    }
}

std::shared_ptr<cAlphaDIBSection> cAlphaDIBSection::Clone() const
{
    auto copy = std::make_shared<cAlphaDIBSection>();
    if (m_pBits && copy->Create(Width(), Height()))
        std::memcpy(copy->m_pBits, m_pBits, PixelCount() * 4);
    return copy;
}
