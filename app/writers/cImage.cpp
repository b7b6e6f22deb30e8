/*
 * Holds one picture in a bitmap section, fills it from a picture object or a device context, and
 * derives grey, resized, mirrored and turned copies. Create is the common base: it sets up the
 * header in m_tBI, from which size and depth are read afterwards, and makes the section that the
 * transfers write into. The derived copies are new objects and leave this one unchanged. Resizing
 * and greying go through GDI transfers, while mirrors and turns move pixel values row by row in
 * memory.
 */
#include "app/writers/cImage.h"

#include "platform/gdi/Gdi.h"

using namespace platform::gdi;

// The header goes together with the section, so after a failed Create the width, height and depth
// read 0 instead of describing a picture that is not there.
void cImage::Release()
{
    m_section.reset();
    m_tBI.bmiHeader = {};
}

int32_t cImage::BytesPerScanline() const
{
    // In 64 bits, so that no width overflows on the way.
    const int64_t w = Width();
    int64_t bytes;
    // Rows are padded to a multiple of 4 bytes. At 1 bit a width of 33 needs 5 bytes: 32 / 8 + 4 =
    // 8, which stays 8. At 4 bits a width of 9 also gives 8 / 2 + 4 = 8, and at 24 bits a width of
    // 5 gives 15 + 3 = 18, cut to 16.
    switch (BitCount()) {
    case 1:
        bytes = ((w - 1) / 8 + 4) & ~int64_t { 3 };
        break;
    case 4:
        bytes = ((w - 1) / 2 + 4) & ~int64_t { 3 };
        break;
    case 8:
        bytes = (w + 3) & ~int64_t { 3 };
        break;
    default:
        bytes = (3 * w + 3) & ~int64_t { 3 };
    }
    return static_cast<int32_t>(bytes);
}

// The previous picture is released first, so it is lost even when the depth is refused or the
// section cannot be made.
bool cImage::Create(int32_t lWidth, int32_t lHeight, int16_t iBitCount)
{
    Release();
    if (iBitCount != 1 && iBitCount != 4 && iBitCount != 8 && iBitCount != 24)
        return false;
    BITMAPINFOHEADER& h = m_tBI.bmiHeader;
    h = {};
    h.biSize = 40;
    h.biWidth = lWidth;
    h.biHeight = lHeight;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(iBitCount);
    h.biCompression = BI_RGB;
    // BytesPerScanline reads the width and depth from this same header, so both must be set before
    // this line.
    h.biSizeImage = static_cast<DWORD>(static_cast<int64_t>(lHeight) * BytesPerScanline());
    if (iBitCount <= 8) {
        const int entries = 1 << iBitCount;
        for (int i = 0; i < entries; ++i) {
            // The ramp runs from 0 to 255 whatever the depth: 4 bits give steps of 17 (entry 3 is
            // 51), 1 bit gives just black and white.
            const auto grey = static_cast<BYTE>(i * 255 / (entries - 1));
            m_tBI.bmiColors[i] = { grey, grey, grey, 0 };
        }
    }

    m_section = DibSectionDC(0, m_tBI);
    if (!m_section) {
        Release();
        return false;
    }
    return true;
}

// Without a usable bitmap this returns before Create, and the current picture survives; after that
// point it is replaced. iBitCount is written before Create runs, so it holds the chosen depth even
// if Create then fails.
bool cImage::CopyStdPicture(const platform::ole::Picture& TheStdPicture, int16_t& iBitCount)
{
    if (!platform::ole::hasPicture(TheStdPicture))
        return false;
    const HBITMAP source = TheStdPicture->Handle();
    BITMAP bm;
    if (GetObject(source, bm) == 0)
        return false;
    const bool ownDepth = iBitCount == 0;
    if (ownDepth)
        iBitCount = static_cast<int16_t>(bm.bmBitsPixel == 16 ? 24 : bm.bmBitsPixel);
    if (!Create(bm.bmWidth, bm.bmHeight, iBitCount))
        return false;

    UniqueDC temp(CreateCompatibleDC(0));
    if (!temp) {
        Release();
        return false;
    }
    // Declared after temp and so destroyed before it: the selection ends while the context still
    // exists.
    ScopedSelect select(temp.get(), source);
    if (iBitCount == 24) {
        // A bitmap held by another device context cannot be selected; its
        // rows are read in this image's format instead.
        if (select.previous())
            BitBlt(hDC(), 0, 0, bm.bmWidth, bm.bmHeight, temp.get(), 0, 0, SRCCOPY);
        else
            GetDIBits(
                temp.get(), source, 0, static_cast<UINT>(bm.bmHeight), DIBitsPtr(), &m_tBI, DIB_RGB_COLORS);
        return true;
    }
    // The source's colours replace the grey ramp only when the caller left the depth open. The
    // table is read through the context, which works only if the bitmap could be selected there;
    // otherwise the ramp stays.
    if (ownDepth) {
        RGBQUAD colours[256];
        const UINT count = select.previous() ? GetDIBColorTable(temp.get(), 0, 1u << iBitCount, colours) : 0;
        if (count > 0)
            SetDIBColorTable(hDC(), 0, count, colours);
    }
    // GetDIBits fills the colour table of the header it is given; the image's
    // own table stays as it is.
    BITMAPINFO info = m_tBI;
    GetDIBits(temp.get(), source, 0, static_cast<UINT>(bm.bmHeight), DIBitsPtr(), &info, DIB_RGB_COLORS);
    return true;
}

// With depth 0 the size of the source's colour table decides: none gives 24 bits, up to 2 entries
// 1 bit, up to 16 entries 4 bits, more 8 bits. A table of 20 colours therefore leads to 8 bits.
bool cImage::CopyHDC(
    HDC lHDC, int32_t lWidth, int32_t lHeight, int16_t iBitCount, int32_t lSrcLeft, int32_t lSrcTop)
{
    RGBQUAD colours[256];
    UINT count = 0;
    if (iBitCount == 0) {
        count = GetDIBColorTable(lHDC, 0, 256, colours);
        iBitCount = count == 0 ? 24 : count <= 2 ? 1 : count <= 16 ? 4 : 8;
    }
    if (!Create(lWidth, lHeight, iBitCount))
        return false;
    // The table must be in place before the transfer, because BitBlt matches the source's colours
    // to the entries it finds in the target.
    if (count > 0)
        SetDIBColorTable(hDC(), 0, count, colours);
    BitBlt(hDC(), 0, 0, lWidth, lHeight, lHDC, lSrcLeft, lSrcTop, SRCCOPY);
    return true;
}

bool cImage::CopyPalletHDC(HDC lHDC)
{
    // Asks for no more entries than this depth can index, for example 16 at 4 bits. If the source
    // has fewer, the remaining entries keep their colours.
    const UINT wanted = BitCount() <= 8 ? 1u << BitCount() : 256u;
    const UINT read = GetDIBColorTable(lHDC, 0, wanted, m_tPal.data());
    if (read == 0)
        return false;
    return SetDIBColorTable(hDC(), 0, read, m_tPal.data()) == read;
}

void cImage::PaintHDC(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, DWORD eRop)
{
    BitBlt(lHDC, lDestLeft, lDestTop, Width(), Height(), hDC(), 0, 0, eRop);
}

// Gives a picture of the same depth and colour table but without content. The equal table is what
// lets MovePixels carry bare index values across.
std::shared_ptr<cImage> cImage::Derived(int32_t lWidth, int32_t lHeight) const
{
    auto image = std::make_shared<cImage>();
    image->Create(lWidth, lHeight, BitCount());
    if (BitCount() < 24)
        image->CopyPalletHDC(hDC());
    return image;
}

// Relies on the grey ramp that Create leaves in an 8-bit table: the transfer maps each colour to
// an entry of it.
std::shared_ptr<cImage> cImage::Greyscale() const
{
    auto image = std::make_shared<cImage>();
    image->Create(Width(), Height(), 8);
    BitBlt(image->hDC(), 0, 0, Width(), Height(), hDC(), 0, 0, SRCCOPY);
    return image;
}

std::shared_ptr<cImage> cImage::Resample(int32_t lWidth, int32_t lHeight) const
{
    auto image = Derived(lWidth, lHeight);
    if (lWidth == Width() && lHeight == Height()) {
        BitBlt(image->hDC(), 0, 0, lWidth, lHeight, hDC(), 0, 0, SRCCOPY);
    } else {
        // HALFTONE averages source pixels when shrinking; where it cannot be set, rows and columns
        // are dropped instead.
        if (SetStretchBltMode(image->hDC(), HALFTONE) == 0)
            SetStretchBltMode(image->hDC(), COLORONCOLOR);
        StretchBlt(image->hDC(), 0, 0, lWidth, lHeight, hDC(), 0, 0, Width(), Height(), SRCCOPY);
    }
    return image;
}

uint8_t* cImage::Row(int32_t y) const
{
    const int32_t h = Height() < 0 ? -Height() : Height();
    // y counts from the top of the picture. A positive height means the bottom row comes first in
    // memory, so with 10 rows y = 0 is memory row 9; a negative height needs no reversal.
    const int32_t memoryRow = Height() > 0 ? h - 1 - y : y;
    return DIBitsPtr() + static_cast<std::ptrdiff_t>(memoryRow) * BytesPerScanline();
}

// The turns and mirrors carry whole pixels, so they work on the pixel
// values of the rows instead of going through a parallelogram transfer.
template <class Place> void cImage::MovePixels(cImage& target, Place place) const
{
    // Derived hands back its object even when Create failed, so the target may have no pixels.
    if (!DIBitsPtr() || !target.DIBitsPtr())
        return;
    const int bpp = BitCount();
    const int32_t w = Width(), h = Height() < 0 ? -Height() : Height();
    // Reads a palette index or a 24-bit colour value. Leftmost pixels sit in the highest bits: at
    // 1 bit, x = 10 is byte 1 shifted by 5; at 4 bits, x = 5 is the low half of byte 2.
    const auto get = [bpp](const uint8_t* row, int32_t x) -> uint32_t {
        switch (bpp) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        case 8:
            return row[x];
        default:
            return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
        }
    };
    // The counterpart of get. Below 8 bits several pixels share a byte, so the neighbours' bits
    // are masked and kept.
    const auto set = [bpp](uint8_t* row, int32_t x, uint32_t v) {
        switch (bpp) {
        case 1: {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<uint8_t>(v ? row[x >> 3] | bit : row[x >> 3] & ~bit);
            break;
        }
        case 4: {
            const int shift = (x & 1) ? 0 : 4;
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0xF << shift)) | (v << shift));
            break;
        }
        case 8:
            row[x] = static_cast<uint8_t>(v);
            break;
        default:
            row[3 * x] = static_cast<uint8_t>(v);
            row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
        }
    };
    // The target row is looked up with the target's own height, so place must return coordinates
    // inside the target, whose sides are swapped for quarter turns.
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* row = Row(y);
        for (int32_t x = 0; x < w; ++x) {
            const auto [tx, ty] = place(x, y);
            set(target.Row(ty), tx, get(row, x));
        }
    }
}

std::shared_ptr<cImage> cImage::Mirror(bool Vertical) const
{
    const int32_t w = Width(), h = Height();
    auto image = Derived(w, h);
    if (Vertical)
        MovePixels(*image, [h](int32_t x, int32_t y) { return std::pair { x, h - 1 - y }; });
    else
        MovePixels(*image, [w](int32_t x, int32_t y) { return std::pair { w - 1 - x, y }; });
    return image;
}

std::shared_ptr<cImage> cImage::Rotate(int32_t Degrees) const
{
    // The remainder keeps the sign of Degrees, so -90 becomes 270 and 450 becomes 90.
    int32_t angle = Degrees % 360;
    if (angle < 0)
        angle += 360;
    const int32_t w = Width(), h = Height();
    std::shared_ptr<cImage> image;
    switch (angle) {
    case 90:
        image = Derived(h, w);
        // With w = 3 the top right pixel (2, 0) lands at (0, 0), the top left.
        MovePixels(*image, [w](int32_t x, int32_t y) { return std::pair { y, w - 1 - x }; });
        break;
    case 180:
        image = Derived(w, h);
        MovePixels(*image, [w, h](int32_t x, int32_t y) { return std::pair { w - 1 - x, h - 1 - y }; });
        break;
    case 270:
        image = Derived(h, w);
        // With h = 2 the top left pixel (0, 0) lands at (1, 0), the top right.
        MovePixels(*image, [h](int32_t x, int32_t y) { return std::pair { h - 1 - y, x }; });
        break;
    // Angle 0 also ends here, so an unturned picture is returned as a null pointer and not as a
    // copy.
    default:
        break;
    }
    return image;
}
