/*
 * Makes, fills, copies and paints one 32-bit picture held in a bitmap section. Create,
 * CreateUncleared and CreateFromHBitmap go through make, which empties the object, records the
 * size in m_Info and then points m_pBits at the new section's pixels. Width and Height read
 * m_Info, which ClearUp leaves as it was, so a null m_pBits is what marks an object without
 * pixels. Painting with PaintPicture goes through DrawDib while its handle is open and otherwise
 * through a blit from the section's own context.
 */
#include "app/imaging/cAlphaDIBSection.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/gdi/Gdi.h"
#include "platform/vfw/DrawDib.h"

#include <cstdlib>
#include <cstring>

using namespace platform::gdi;
using platform::core::checkedLong;
namespace vfw = platform::vfw;

cAlphaDIBSection::~cAlphaDIBSection()
{
    ClearUp();
}

int32_t cAlphaDIBSection::BytesPerScanline() const
{
    // The product is formed in 64 bits so that checkedLong sees an overflow before it is narrowed.
    // Rows of 32-bit pixels need no padding.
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
    // Width and Height keep their old values after ClearUp, so the pointer decides. The count of 0
    // stops loops that would otherwise walk a null pointer.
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

BITMAPINFO cAlphaDIBSection::Describe(int32_t lWidth, int32_t lHeight)
{
    BITMAPINFOHEADER& h = m_Info.bmiHeader;
    h.biSize = 40;
    h.biWidth = lWidth;
    h.biHeight = lHeight;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    // BytesPerScanline reads biWidth, so the width must be stored before this line. A 10 x 5
    // picture gives 40 * 5 = 200.
    h.biSizeImage = static_cast<DWORD>(checkedLong(static_cast<int64_t>(BytesPerScanline()) * lHeight));
    BITMAPINFO info {};
    info.bmiHeader = h;
    return info;
}

bool cAlphaDIBSection::CreateDIB(HDC lHDC, int32_t lWidth, int32_t lHeight, HBITMAP& hDIB)
{
    const BITMAPINFO info = Describe(lWidth, lHeight);
    // Only bottom-up sections of a positive size: every pixel operation of the
    // class walks Width x Height pixels from m_pBits.
    hDIB = 0;
    m_pBits = nullptr;
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    void* bits = nullptr;
    hDIB = CreateDIBSection(lHDC, &info, DIB_RGB_COLORS, &bits, 0, 0);
    m_pBits = hDIB ? static_cast<uint8_t*>(bits) : nullptr;
    return hDIB != 0;
}

bool cAlphaDIBSection::Create(int32_t lWidth, int32_t lHeight)
{
    return make(lWidth, lHeight, true);
}

bool cAlphaDIBSection::CreateUncleared(int32_t lWidth, int32_t lHeight)
{
    return make(lWidth, lHeight, false);
}

bool cAlphaDIBSection::make(int32_t lWidth, int32_t lHeight, bool cleared)
{
    // ClearUp closes the DrawDib handle, so its state is read first and restored once the new
    // section exists. After a failure it stays closed.
    const bool drawDib = UseDrawDib();
    ClearUp();
    const BITMAPINFO info = Describe(lWidth, lHeight);
    if (lWidth <= 0 || lHeight <= 0)
        return false;
    if (cleared)
        m_section = DibSectionDC(0, info);
    else
        m_section = DibSectionDC(
            0, info.bmiHeader, std::malloc(static_cast<size_t>(lWidth) * static_cast<size_t>(lHeight) * 4));
    if (!m_section)
        return false;
    m_pBits = m_section.bits();
    UseDrawDib(drawDib);
    return true;
}

void cAlphaDIBSection::CreateFromPicture(const platform::ole::Picture& picThis)
{
    // A null picture becomes handle 0, which CreateFromHBitmap turns into a 0 x 0 request that
    // fails and leaves the object Empty.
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
    // The copy below writes every pixel, or the object ends Empty.
    if (!CreateUncleared(bm.bmWidth, bm.bmHeight))
        return;
    bool copied = false;
    {
        // A memory context compatible with the screen (the desktop window's).
        const UniqueDC temp(CreateCompatibleDC(0));
        if (temp) {
            const ScopedSelect selected(temp.get(), hBmp);
            if (selected.previous()) {
                LoadPictureBlt(temp.get(), 0, 0, -1, -1, SRCCOPY);
                copied = m_LastBltOk;
            }
        }
    }
    if (!copied)
        ClearUp();
}

void cAlphaDIBSection::LoadPictureBlt(
    HDC lHDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth, int32_t lSrcHeight, DWORD eRop)
{
    ownSizeIfNegative(lSrcWidth, lSrcHeight);
    // No scaling takes place. CreateFromHBitmap reads the flag to tell a filled section from one
    // still holding raw memory.
    m_LastBltOk = BitBlt(hDC(), 0, 0, lSrcWidth, lSrcHeight, lHDC, lSrcLeft, lSrcTop, eRop);
}

void cAlphaDIBSection::PaintPicture(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
    int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop, DWORD eRop)
{
    ownSizeIfNegative(lDestWidth, lDestHeight);
    // DrawDib draws from the pixel memory, not from a context, so it needs m_pBits, and eRop has
    // no effect on this path.
    if (m_hDrawDib != 0) {
        if (!m_pBits)
            return;
        BITMAPINFO info {};
        info.bmiHeader = m_Info.bmiHeader;
        vfw::DrawDibDraw(m_hDrawDib, lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, &info.bmiHeader,
            m_pBits, lSrcLeft, lSrcTop, lDestWidth, lDestHeight, 0);
    } else {
        BitBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, hDC(), lSrcLeft, lSrcTop, eRop);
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
    // This format expects colours already multiplied by their alpha. lConstantAlpha scales that
    // further: a pixel of alpha 128 painted with 128 counts as about 64.
    blend.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, hDC(), lSrcLeft, lSrcTop, lDestWidth,
        lDestHeight, blend);
}

HBITMAP cAlphaDIBSection::ExtractHBmp()
{
    // Device context 0 is the screen: the bitmap takes the screen's format.
    const UniqueDC mem(CreateCompatibleDC(0));
    const HBITMAP bitmap = CreateCompatibleBitmap(0, Width(), Height());
    const ScopedSelect selected(mem.get(), bitmap);
    PaintPicture(mem.get(), 0, 0, -1, -1, 0, 0, SRCCOPY);
    return bitmap;
}

void cAlphaDIBSection::ClearUp()
{
    m_section.reset();
    m_pBits = nullptr;
    if (m_hDrawDib != 0) {
        vfw::DrawDibClose(m_hDrawDib);
        m_hDrawDib = 0;
    }
}

std::shared_ptr<cAlphaDIBSection> cAlphaDIBSection::Clone() const
{
    auto copy = std::make_shared<cAlphaDIBSection>();
    // Neither section has gaps between rows, so one copy moves all pixels. An Empty source, or a
    // section that cannot be made, gives an Empty object, not a null pointer. The DrawDib state is
    // not carried over.
    if (m_pBits && copy->Create(Width(), Height()))
        std::memcpy(copy->m_pBits, m_pBits, PixelCount() * 4);
    return copy;
}
