/*
 * Keeps an image in a DIB section with its own device context and fills, copies, scales and draws
 * it. Create is the one way to a new image: it drops the old one, makes the section and only then
 * sets the size fields, so those fields are zero whenever there is no image. Loading, cloning and
 * resizing go through it, and the drawing methods do nothing without a section. Images of up to 8
 * bits per pixel also need their colour table, which has to be in place before pixels are blitted
 * in, because GDI matches colours against it.
 */
#include "app/writers/cDib1.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/ImageFunctions.h"

#include <cstring>
#include <filesystem>
#include <limits>

using namespace platform::gdi;
using platform::core::checkedLong;
namespace ole = platform::ole;

namespace {

// Upper bound for the unsigned sizes from GDI+, tested before they are cast to int32_t.
constexpr int64_t kLongMax = std::numeric_limits<int32_t>::max();

// Four bytes make one entry and an incomplete last entry is dropped: 1024 bytes give 256 entries,
// 6 bytes give one.
std::vector<RGBQUAD> colorTable(std::span<const uint8_t> palette)
{
    std::vector<RGBQUAD> table(palette.size() / 4);
    if (!table.empty())
        std::memcpy(table.data(), palette.data(), table.size() * sizeof(RGBQUAD));
    return table;
}

} // namespace

// The old image is gone even when this returns false or raises an overflow, so callers that still
// need it must save it first.
bool cDib1::Create(int32_t NewWidth, int32_t NewHeight, int32_t Newbpp)
{
    Destroy();
    // Rows are padded to whole 32-bit units: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes. The product is formed in 64 bits so that checkedLong sees the true
    // value.
    const int32_t rowBytes = checkedLong(int64_t { NewWidth } * Newbpp + 31) / 32 * 4;
    const int32_t size = checkedLong(int64_t { rowBytes } * NewHeight);
    if (NewWidth < 1 || NewHeight < 1)
        return false;

    BITMAPINFO info {};
    info.bmiHeader.biWidth = NewWidth;
    // A negative height makes the bitmap top-down, with the first row in memory being the top one.
    info.bmiHeader.biHeight = -NewHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(Newbpp);
    info.bmiHeader.biCompression = BI_RGB;

    section_ = DibSectionDC(0, info);
    if (!section_)
        return false;
    width_ = NewWidth;
    height_ = NewHeight;
    bpp_ = Newbpp;
    bytesPerScanline_ = rowBytes;
    size_ = size;
    return true;
}

// Returns the source bitmap's own depth, also when the copy is forced to 32 bits, and 0 when
// nothing was copied. A picture that is missing or not a bitmap is turned away before Create, so
// the present image then survives.
uint8_t cDib1::CreateFromStdPicture(const ole::Picture& picture, bool Force32bpp)
{
    if (!ole::hasPicture(picture) || GetObjectType(picture->Handle()) != OBJ_BITMAP)
        return 0;
    BITMAP bm;
    GetObject(picture->Handle(), bm);
    const int32_t ownBpp = bm.bmBitsPixel;
    if (!Create(bm.bmWidth, bm.bmHeight, Force32bpp ? 32 : ownBpp))
        return 0;

    UniqueDC source(CreateCompatibleDC(0));
    // Declared after the device context, so the picture's bitmap is deselected before that context
    // is deleted.
    ScopedSelect selected(source.get(), picture->Handle());
    if (!selected.previous()) {
        // The bitmap is held by another device context and cannot be read.
        Destroy();
        return 0;
    }
    if (ownBpp <= 8 && !Force32bpp) {
        RGBQUAD table[256];
        // One entry for each pixel value: 2, 16 or 256 for 1, 4 or 8 bits.
        const UINT count = 1u << ownBpp;
        if (GetDIBColorTable(source.get(), 0, count, table) == count)
            SetDIBColorTable(section_.dc(), 0, count, table);
        else if (ownBpp == 1) {
            // A monochrome device bitmap has no table of its own.
            table[0] = RGBQUAD {};
            table[1] = RGBQUAD { 255, 255, 255, 0 };
            SetDIBColorTable(section_.dc(), 0, 2, table);
        }
    }
    // When 32 bits were forced, this blit also converts the pixels.
    BitBlt(section_.dc(), 0, 0, width_, height_, source.get(), 0, 0, SRCCOPY);
    return static_cast<uint8_t>(ownBpp);
}

uint8_t cDib1::CreateFromBitmapFile(const std::string& Filename)
{
    namespace gp = platform::gdiplus;
    std::error_code error;
    const auto length = std::filesystem::file_size(Filename, error);
    if (error)
        platform::core::raise(platform::core::vbErrFileNotFound);
    // An empty file is refused before Destroy, so the present image stays; failures from there on
    // leave no image.
    if (length == 0)
        return 0;
    Destroy();

    gp::GpBitmap* loaded = nullptr;
    if (gp::GdipCreateBitmapFromFile(Filename, &loaded) != gp::Ok)
        return 0;
    const gp::ImagePtr owner(loaded);
    gp::RawFormat format {};
    uint32_t w = 0, h = 0;
    // The order matters: sizes are read and bounded before the casts, and Create runs last, only
    // for a file that really is in BMP format.
    if (gp::GdipGetImageRawFormat(loaded, &format) != gp::Ok || format != gp::RawFormat::BMP
        || gp::GdipGetImageWidth(loaded, &w) != gp::Ok || gp::GdipGetImageHeight(loaded, &h) != gp::Ok
        || w > static_cast<uint32_t>(kLongMax) || h > static_cast<uint32_t>(kLongMax)
        || !Create(static_cast<int32_t>(w), static_cast<int32_t>(h), 32))
        return 0;

    gp::BitmapData data;
    if (gp::GdipBitmapLockBits(loaded, nullptr, gp::ImageLockModeRead, gp::PixelFormat32bppARGB, &data)
        != gp::Ok) {
        // Create has already made a blank section, which must not be left looking like a loaded
        // image.
        Destroy();
        return 0;
    }
    // Copied row by row because the locked data has its own stride, which may differ from this
    // image's row length.
    for (int32_t y = 0; y < height_; ++y)
        std::memcpy(scanline(y),
            static_cast<const uint8_t*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
            static_cast<size_t>(width_) * 4);
    gp::GdipBitmapUnlockBits(loaded, &data);
    return 32;
}

// oDIB must be another object, since Create discards its image before the copy. If Create fails,
// or this image is empty, oDIB ends up empty.
void cDib1::CloneTo(cDib1& oDIB) const
{
    if (!oDIB.Create(width_, height_, bpp_))
        return;
    if (bpp_ <= 8) {
        std::vector<uint8_t> palette;
        GetPalette(palette);
        oDIB.SetPalette(palette);
    }
    // One block is enough, as equal size and depth give both images the same row length.
    std::memcpy(oDIB.lpBits(), lpBits(), static_cast<size_t>(size_));
}

void cDib1::Destroy()
{
    section_.reset();
    width_ = height_ = bpp_ = bytesPerScanline_ = size_ = 0;
}

// x and y serve as the offset in both the source and this image, so a region lands where it came
// from. A width or height below 1 means the full size of this image.
int32_t cDib1::LoadBlt(HDC hSrcDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight)
{
    if (!section_)
        return 0;
    const int32_t w = nWidth < 1 ? width_ : nWidth;
    const int32_t h = nHeight < 1 ? height_ : nHeight;
    return BitBlt(section_.dc(), x, y, w, h, hSrcDC, x, y, SRCCOPY) ? 1 : 0;
}

int32_t cDib1::Stretch(HDC hDstDC, int32_t x, int32_t y, int32_t nWidth, int32_t nHeight, int32_t xSrc,
    int32_t ySrc, int32_t nSrcWidth, int32_t nSrcHeight, DWORD lROP) const
{
    if (!section_)
        return 0;
    const int32_t sw = nSrcWidth < 1 ? width_ : nSrcWidth;
    const int32_t sh = nSrcHeight < 1 ? height_ : nSrcHeight;
    // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them. The
    // mode belongs to the caller's device context and is therefore put back afterwards.
    const int previousMode = SetStretchBltMode(hDstDC, COLORONCOLOR);
    const bool done = StretchBlt(hDstDC, x, y, nWidth, nHeight, section_.dc(), xSrc, ySrc, sw, sh, lROP);
    if (previousMode)
        SetStretchBltMode(hDstDC, previousMode);
    return done ? 1 : 0;
}

void cDib1::Cls(ole::OLE_COLOR BackColor)
{
    if (!section_)
        return;
    ole::COLORREF color = 0;
    // Resolves system colour numbers to a plain RGB value, which the brush needs.
    ole::OleTranslateColor(BackColor, &color);
    UniqueGdiObject brush(CreateSolidBrush(color));
    const RECT all { 0, 0, width_, height_ };
    FillRect(section_.dc(), &all, brush.get());
}

void cDib1::SetPalette(std::span<const uint8_t> Palette)
{
    if (!section_ || bpp_ > 8)
        return;
    const std::vector<RGBQUAD> table = colorTable(Palette);
    if (!table.empty())
        SetDIBColorTable(section_.dc(), 0, static_cast<UINT>(table.size()), table.data());
}

void cDib1::GetPalette(std::vector<uint8_t>& Palette) const
{
    // Leaves the caller's vector as it was. Resize relies on this: its palette stays empty for
    // deeper images, and SetPalette ignores it.
    if (!section_ || bpp_ > 8)
        return;
    const UINT count = 1u << bpp_;
    std::vector<RGBQUAD> table(count);
    GetDIBColorTable(section_.dc(), 0, count, table.data());
    Palette.resize(count * 4);
    std::memcpy(Palette.data(), table.data(), Palette.size());
}

void cDib1::Resize(int32_t NewWidth, int32_t NewHeight, bool StretchDIB)
{
    if (!section_)
        return;
    std::vector<uint8_t> palette;
    GetPalette(palette);
    cDib1 scaled;
    // The result is built in a second image first, so a failure here leaves this one unchanged.
    if (!scaled.Create(NewWidth, NewHeight, bpp_))
        return;
    scaled.SetPalette(palette);
    if (StretchDIB)
        Stretch(scaled.hDIBDC(), 0, 0, NewWidth, NewHeight);
    else
        Stretch(scaled.hDIBDC(), 0, 0, width_, height_);
    if (!Create(NewWidth, NewHeight, scaled.bpp_))
        return;
    // Create made a fresh section, so the colour table has to be set again before the pixels
    // return.
    SetPalette(palette);
    LoadBlt(scaled.hDIBDC());
}

void cDib1::GetBestFitInfo(
    int32_t DstW, int32_t DstH, int32_t& bfx, int32_t& bfy, int32_t& bfW, int32_t& bfH, bool StretchFit) const
{
    if (!section_)
        return;
    if (width_ <= DstW && height_ <= DstH && !StretchFit) {
        bfW = width_;
        bfH = height_;
    } else {
        // The smaller ratio decides, so the whole image fits. For 400 x 300 into 200 x 200 the
        // ratios are 0.5 and 0.67, giving 200 x 150 at offset 0, 25.
        const float sx = static_cast<float>(DstW) / static_cast<float>(width_);
        const float sy = static_cast<float>(DstH) / static_cast<float>(height_);
        if (sx < sy) {
            bfW = DstW;
            bfH = static_cast<int32_t>(platform::core::roundHalfEven(double { sx } * height_));
        } else {
            bfH = DstH;
            bfW = static_cast<int32_t>(platform::core::roundHalfEven(double { sy } * width_));
        }
    }
    bfx = (DstW - bfW) / 2;
    bfy = (DstH - bfH) / 2;
}

ole::Picture cDib1::Image() const
{
    if (!section_)
        return nullptr;
    UniqueGdiObject bitmap(CreateCompatibleBitmap(0, width_, height_));
    if (!bitmap)
        return nullptr;
    {
        // The inner block ends the selection and deletes the device context before the bitmap is
        // handed on.
        UniqueDC dc(CreateCompatibleDC(0));
        ScopedSelect selected(dc.get(), bitmap.get());
        Stretch(dc.get(), 0, 0, width_, height_);
    }
    ole::PICTDESC desc;
    // Ownership moves to the picture object, which is told by the true below to delete the bitmap
    // itself; release keeps the local holder from deleting it too.
    desc.hbitmap = bitmap.release();
    return ole::OleCreatePictureIndirect(desc, true);
}
