/*
 * Keeps one GDI brush and fills rectangles with it. The three Create methods differ only in where
 * the brush comes from; each deletes the brush held before and stores the new one in m_hBrush,
 * which Tile then uses as often as needed. The object owns the brush, so it is freed by
 * DestroyPattern, by the next successful path through a Create method, or by the destructor.
 */
#include "peekbox/cTile.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"

#include <cstring>
#include <vector>

namespace gdi = platform::gdi;
namespace core = platform::core;

namespace {

// A system colour at its current value; an OLE colour that stands for none
// gives black, as the translation leaves its result alone.
gdi::COLORREF translated(platform::ole::OLE_COLOR color)
{
    platform::ole::COLORREF rgb = 0;
    platform::ole::OleTranslateColor(color, &rgb);
    return rgb;
}

} // namespace

cTile::~cTile()
{
    DestroyPattern();
}

bool cTile::CreatePatternFromStdPicture(const platform::ole::Picture& Image)
{
    if (!Image)
        core::raise(core::vbErrObjectNotSet);
    const gdi::HBITMAP picture = Image->Handle();
    if (gdi::GetObjectType(picture) == gdi::OBJ_BITMAP) {
        gdi::BITMAP record {};
        gdi::GetObject(picture, record);
        gdi::BITMAPINFO info {};
        gdi::BITMAPINFOHEADER& header = info.bmiHeader;
        header.biWidth = record.bmWidth;
        header.biHeight = record.bmHeight;
        header.biBitCount = 24;
        // Rows of a DIB end on a four-byte boundary: a width of 5 gives 15 bytes, rounded up to
        // 16.
        const int32_t rowBytes
            = core::checkedLong(int64_t(core::checkedLong(int64_t(record.bmWidth) * 3)) + 3) & ~3;
        header.biSizeImage = static_cast<gdi::DWORD>(core::checkedLong(int64_t(rowBytes) * record.bmHeight));

        // A packed DIB is one block with the header first and the pixels right behind it; at 24
        // bits there is no colour table between them.
        std::vector<uint8_t> packed(sizeof header + header.biSizeImage);
        const gdi::UniqueDC dc(gdi::CreateCompatibleDC(0));
        if (dc) {
            const gdi::ScopedSelect selected(dc.get(), picture);
            std::memcpy(packed.data(), &header, sizeof header);
            gdi::GetDIBits(dc.get(), picture, 0, static_cast<gdi::UINT>(record.bmHeight),
                packed.data() + sizeof header, &info, gdi::DIB_RGB_COLORS);
        }
        // The old brush goes only at this point, inside the bitmap branch, so other kinds of
        // picture leave it in place.
        DestroyPattern();
        m_hBrush = gdi::CreateDIBPatternBrushPt(packed.data(), gdi::DIB_RGB_COLORS, packed.size());
    }
    return m_hBrush != 0;
}

bool cTile::CreatePatternFromHatchBrush(HatchBrushStyleCts BrushStyle, OLE_COLOR Color)
{
    // With the old brush deleted first, a failed creation leaves no pattern at all.
    DestroyPattern();
    m_hBrush = gdi::CreateHatchBrush(BrushStyle, translated(Color));
    return m_hBrush != 0;
}

bool cTile::CreatePatternFromSolidColor(OLE_COLOR Color)
{
    DestroyPattern();
    m_hBrush = gdi::CreateSolidBrush(translated(Color));
    return m_hBrush != 0;
}

void cTile::Tile(HDC hDC, int32_t x, int32_t y, int32_t Width, int32_t Height, bool ResetBrushOrigin)
{
    if (!m_hBrush)
        return;
    // Both far edges are computed before the device context is touched, so an overflow changes
    // nothing there.
    const gdi::RECT area { x, y, core::checkedLong(int64_t(x) + Width),
        core::checkedLong(int64_t(y) + Height) };
    if (ResetBrushOrigin)
        gdi::SetBrushOrgEx(hDC, x, y, nullptr);
    else
        gdi::SetBrushOrgEx(hDC, 0, 0, nullptr);
    gdi::FillRect(hDC, &area, m_hBrush);
}

void cTile::DestroyPattern()
{
    if (m_hBrush) {
        gdi::DeleteObject(m_hBrush);
        // The zero marks the brush as gone, so a second call or the destructor does not delete it
        // twice.
        m_hBrush = 0;
    }
}
