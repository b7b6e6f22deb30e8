/*
 * Holds one picture as a 32-bit GDI section and moves its pixels in and out as windows, BMP or PNG
 * bytes and scaled or mirrored copies. InitializeDIB and the two Adopt methods first empty the
 * store, then hand the new section to useSection, so handle, pixel pointer and size change
 * together. Rows lie bottom-up while callers count y from the top, so pixel access turns y into
 * height - 1 - y. The memory DC is made on demand, and a non-zero previousBitmap_ is the mark that
 * the section is selected in it.
 */
#include "picta/image/c32bppDIB.h"

#include "picta/codecs/cICOparser.h"
#include "picta/codecs/cPNGwriter.h"
#include "picta/image/SelectedStore.h"
#include "picta/image/cGDIPlus.h"
#include "platform/core/OsVersion.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/ArgbSurface.h"
#include "platform/gdiplus/Compositing.h"

#include <algorithm>
#include <cstring>

namespace picta {

namespace gdi = platform::gdi;

namespace {

void putLe16(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// Low half first: putLe16 keeps just the low 16 bits of what it gets, so v needs no mask.
void putLe32(uint8_t* p, uint32_t v)
{
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

// The figure SourceIconSizes gives for a bit depth.
int32_t colourFigure(int32_t depth)
{
    switch (depth) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 4:
        return 16;
    case 8:
        return 256;
    case 24:
        // As a signed number this is -16777216.
        return int32_t(0xFF000000u);
    default:
        // A depth of 16 gives 0xFFFF00 and one of 32 gives -1.
        return depth < 24 ? 0xFFFF00 : -1;
    }
}

// A window of GetDIBbits or SetDIBbits, cut at the picture's right and
// bottom edges (0 for a size: the picture's), and its rows' layout.
struct BitsWindow {
    int32_t width;
    int32_t height;
    size_t pixelSize;
    size_t rowSize;
};

BitsWindow bitsWindow(int32_t imageWidth, int32_t imageHeight, int32_t x, int32_t y, int32_t width,
    int32_t height, bool is32bpp, bool wordAligned)
{
    BitsWindow w;
    // Callers have checked that x and y lie inside the picture, so at least one pixel remains.
    // With a picture 100 wide, x = 30 and width 0, min(100, 70) gives 70.
    w.width = std::min(width <= 0 ? imageWidth : width, imageWidth - x);
    w.height = std::min(height <= 0 ? imageHeight : height, imageHeight - y);
    w.pixelSize = is32bpp ? 4 : 3;
    // Alignment matters for 24 bits alone, since four-byte pixels fill whole words anyway. Five
    // pixels take 15 bytes packed and 16 aligned.
    w.rowSize = is32bpp ? size_t(w.width) * 4
        : wordAligned   ? size_t(modParsers::ScanWidthFor(24, w.width))
                        : size_t(w.width) * 3;
    return w;
}

} // namespace

c32bppDIB::c32bppDIB()
    : zlibNames_(modParsers::DefaultZlibNames())
{
    platform::core::OSVERSIONINFOA version;
    // GetVersionExA needs the structure's size filled in before the call.
    version.dwOSVersionInfoSize = sizeof version;
    if (platform::core::GetVersionExA(&version)) {
        // On the Windows 9x line, minor version 0 rules GDI+ out and the later ones blend without
        // halftone stretching. On the NT line, major versions above 4 get both blend flags. If the
        // version query fails, no flag is set and GDI+ is still tried below.
        if (version.dwPlatformId == platform::core::VER_PLATFORM_WIN32_WINDOWS)
            flags_ = version.dwMinorVersion == 0 ? capNoGdiplus : capSystemAlphaBlend | capNoHalftone;
        else if (version.dwMajorVersion > 4)
            flags_ = capAlphaBlendFriendly | capSystemAlphaBlend;
        else
            flags_ = capNoGdiplus;
    }
    // This must follow the flags, because the setter refuses when capNoGdiplus is set. It may
    // leave GDI+ off, so the next line asks for the outcome before choosing high quality.
    isGDIplusEnabled(true);
    if (isGDIplusEnabled())
        highQuality_ = true;
}

c32bppDIB::~c32bppDIB()
{
    DestroyDIB();
}

std::span<uint8_t> c32bppDIB::Pixels() const
{
    // The span points into the section itself, so it is valid only until DestroyDIB.
    if (!bits_)
        return {};
    return { bits_, size_t(width_) * size_t(height_) * 4 };
}

void c32bppDIB::isAlphaBlendFriendly(bool enabled)
{
    // Switching on is ignored unless the constructor found system support; switching off works at
    // any time.
    if (!enabled)
        flags_ &= ~uint32_t(capAlphaBlendFriendly);
    else if (flags_ & capSystemAlphaBlend)
        flags_ |= capAlphaBlendFriendly;
}

void c32bppDIB::isGDIplusEnabled(bool enabled)
{
    if (enabled == isGDIplusEnabled())
        return;
    // The bit is cleared first and set again only after GDI+ answers, so a failed test leaves it
    // off.
    flags_ &= ~uint32_t(capGdiplusEnabled);
    if (enabled && !(flags_ & capNoGdiplus)) {
        uint32_t token = 0;
        if (cGDIPlus().isGDIplusOk(token, false))
            flags_ |= capGdiplusEnabled;
    }
}

bool c32bppDIB::isZlibEnabled() const
{
    std::string name;
    int32_t number = 0;
    bool cConvention = false, compress2 = false;
    return modParsers::DetectZlib(name, number, cConvention, compress2, true, zlibNames_);
}

bool c32bppDIB::InitializeDIB(int32_t Width, int32_t Height)
{
    // The old picture goes before the checks, so a refused size leaves the store empty rather than
    // unchanged.
    DestroyDIB();
    if (Width < 0 || Height == 0)
        return false;
    // A negative height counts by its magnitude. It is widened before the sign change because
    // -INT32_MIN does not fit in 32 bits.
    const int64_t rows = Height < 0 ? -int64_t(Height) : Height;
    const int64_t bytes = int64_t(Width) * rows * 4;
    // The byte count must fit a signed 32-bit number: 30000 x 20000 pixels need 2,400,000,000
    // bytes and are refused.
    if (bytes > INT32_MAX || !platform::gdiplus::sizeAllowed(uint64_t(Width), uint64_t(rows)))
        return false;
    gdi::BITMAPINFOHEADER header;
    header.biWidth = Width;
    // A positive height asks GDI for bottom-up rows, the order that the rest of the class relies
    // on.
    header.biHeight = int32_t(rows);
    header.biBitCount = 32;
    header.biSizeImage = uint32_t(bytes);
    void* bits = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    if (!section || !bits) {
        if (section)
            gdi::DeleteObject(section);
        return false;
    }
    useSection(section, bits, Width, int32_t(rows));
    return true;
}

// Last step of each way to gain a section. It expects DestroyDIB to have run, as it overwrites the
// handle without freeing an old one. Alpha and image type get defaults here, so callers must set
// their own values afterwards.
void c32bppDIB::useSection(gdi::HBITMAP section, void* bits, int32_t width, int32_t height)
{
    handle_ = section;
    bits_ = static_cast<uint8_t*>(bits);
    if (manageOwnDC_ && !dc_)
        dc_ = gdi::CreateCompatibleDC(0);
    width_ = width;
    height_ = height;
    alpha_ = true;
    imageType_ = img_None;
}

bool c32bppDIB::AdoptArgbPixels(platform::gdiplus::ArgbSurface& pixels)
{
    namespace gp = platform::gdiplus;
    DestroyDIB();
    const uint32_t width = pixels.width(), height = pixels.height();
    if (!gp::sizeAllowed(width, height) || uint64_t(width) * height * 4 > INT32_MAX)
        return false;
    // Rows are swapped from both ends inwards and premultiplied on the way. The count is rounded
    // up so that an odd middle row is converted too: height 5 runs y = 0, 1, 2. There top and
    // bottom are the same row, and since upper is taken before the write, each pixel is
    // premultiplied once.
    for (uint32_t y = 0; y < (height + 1) / 2; ++y) {
        gp::ARGB* top = pixels.row(y);
        gp::ARGB* bottom = pixels.row(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x) {
            const gp::ARGB upper = gp::premultiply(top[x]);
            top[x] = gp::premultiply(bottom[x]);
            bottom[x] = upper;
        }
    }
    gdi::BITMAPINFOHEADER header;
    header.biWidth = int32_t(width);
    header.biHeight = int32_t(height);
    header.biBitCount = 32;
    // The surface gives up its memory here, so this has to follow the loop, which reaches the rows
    // through it.
    void* bits = pixels.release();
    const gdi::HBITMAP section = gdi::CreateDIBSectionOver(&header, bits);
    if (!section)
        return false;
    useSection(section, bits, int32_t(width), int32_t(height));
    return true;
}

bool c32bppDIB::AdoptPictureSection(platform::ole::Picture& picture)
{
    DestroyDIB();
    gdi::DIBSECTION section;
    // A use count of 1 means that no other holder can draw on or free the bitmap once the store
    // works on it directly.
    if (!picture || picture.use_count() != 1 || picture->Type() != platform::ole::PICTYPE_BITMAP
        || picture->Transparent() || !gdi::GetObject(picture->Handle(), section))
        return false;
    const gdi::BITMAP& bm = section.dsBm;
    // The layout must match the store's exactly: a positive header height for bottom-up rows, and
    // no padding, so a width of 10 needs 40 bytes a row.
    if (bm.bmBitsPixel != 32 || !bm.bmBits || section.dsBmih.biHeight <= 0 || bm.bmWidth <= 0
        || int64_t(bm.bmWidthBytes) != int64_t(bm.bmWidth) * 4 || bm.bmHeight != section.dsBmih.biHeight
        || !platform::gdiplus::sizeAllowed(uint64_t(bm.bmWidth), uint64_t(bm.bmHeight)))
        return false;
    useSection(picture->Handle(), bm.bmBits, bm.bmWidth, bm.bmHeight);
    // Moved only now, because the call above still reads the picture. While this owner is set,
    // DestroyDIB leaves deleting the bitmap to it.
    sectionOwner_ = std::move(picture);
    return true;
}

void c32bppDIB::DestroyDIB()
{
    // The DC goes first: GDI does not delete a bitmap that is still selected, so the earlier
    // bitmap is put back before the section is freed.
    if (dc_) {
        if (previousBitmap_)
            gdi::SelectObject(dc_, previousBitmap_);
        gdi::DeleteDC(dc_);
        dc_ = 0;
    }
    if (handle_) {
        if (!sectionOwner_)
            gdi::DeleteObject(handle_);
        // The original bytes are dropped only together with a section; bytes set on an empty store
        // survive this call.
        original_.clear();
    }
    sectionOwner_.reset();
    width_ = height_ = 0;
    handle_ = 0;
    bits_ = nullptr;
    previousBitmap_ = 0;
    alpha_ = false;
    imageType_ = img_Error;
}

void c32bppDIB::EraseDIB()
{
    if (!handle_)
        return;
    // Only the pixels are cleared, to transparent black; the section, its DC and the original
    // bytes stay.
    std::fill(Pixels().begin(), Pixels().end(), uint8_t(0));
    imageType_ = img_None;
    alpha_ = true;
}

// Selections are not counted: one call with false undoes any number with true. Nested users
// therefore have to check isSelectedInDC first, as SelectedStore does.
gdi::HDC c32bppDIB::LoadDIBinDC(bool bLoad)
{
    if (bLoad) {
        if (!handle_)
            return 0;
        if (!dc_)
            dc_ = gdi::CreateCompatibleDC(0);
        // Selecting a second time would return the section's own handle and lose the bitmap that
        // must be put back later.
        if (dc_ && !previousBitmap_)
            previousBitmap_ = gdi::SelectObject(dc_, handle_);
        return dc_;
    }
    if (previousBitmap_) {
        gdi::SelectObject(dc_, previousBitmap_);
        previousBitmap_ = 0;
    }
    // With ManageOwnDC on, the DC outlives the selection and is reused by the next load.
    if (!manageOwnDC_ && dc_) {
        gdi::DeleteDC(dc_);
        dc_ = 0;
    }
    return 0;
}

void c32bppDIB::ManageOwnDC(bool bManage)
{
    if (!bManage) {
        // Switching off deletes the DC even while the section is selected, so handles from
        // LoadDIBinDC become invalid.
        if (dc_) {
            if (handle_ && previousBitmap_)
                gdi::SelectObject(dc_, previousBitmap_);
            previousBitmap_ = 0;
            gdi::DeleteDC(dc_);
            dc_ = 0;
        }
    } else if (!dc_ && handle_) {
        // Without a section nothing is made yet; useSection creates the DC when one arrives.
        dc_ = gdi::CreateCompatibleDC(0);
    }
    manageOwnDC_ = bManage;
}

int32_t c32bppDIB::GetPixel(int32_t x, int32_t y, int32_t& AlphaValue, bool asPreMultiplied) const
{
    AlphaValue = 0;
    if (!handle_ || x < 0 || x >= width_ || y < 0 || y >= height_)
        return -1;
    const uint8_t* p = bits_ + size_t(height_ - 1 - y) * size_t(scanWidth()) + size_t(x) * 4;
    const uint32_t a = p[3];
    AlphaValue = int32_t(a);
    uint32_t b = p[0], g = p[1], r = p[2];
    // Undoes the premultiplication, rounding down: a stored 64 with alpha 128 gives 64 * 255 / 128
    // = 127. With alpha 0 the stored bytes are returned as they are.
    if (!asPreMultiplied && a != 0 && a != 255) {
        b = b * 255 / a;
        g = g * 255 / a;
        r = r * 255 / a;
    }
    return int32_t(r | g << 8 | b << 16);
}

bool c32bppDIB::GetDIBbits(ByteArray& outStream, bool /*as2dArray*/, bool asBGRformat, bool as32bpp,
    bool asWordAligned, bool asBottomUp, int32_t x, int32_t y, int32_t Width, int32_t Height,
    bool asPreMultiplied) const
{
    if (!handle_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    const auto [w, h, pixelSize, rowSize]
        = bitsWindow(width_, height_, x, y, Width, Height, as32bpp, asWordAligned);
    // The zero fill also sets the padding bytes of aligned rows, which the loop never writes.
    outStream.assign(rowSize * size_t(h), 0);
    // The request matches the store's own layout, so one copy does. A full width and height after
    // cutting imply that x and y are 0.
    if (as32bpp && asBGRformat && asBottomUp && asPreMultiplied && w == width_ && h == height_) {
        std::memcpy(outStream.data(), bits_, outStream.size());
        return true;
    }
    const size_t scan = size_t(scanWidth());
    for (int32_t row = 0; row < h; ++row) {
        // In a picture 10 high, y = 2 and row 0 read memory row 7.
        const uint8_t* in = bits_ + size_t(height_ - 1 - (y + row)) * scan + size_t(x) * 4;
        uint8_t* out = outStream.data() + size_t(asBottomUp ? h - 1 - row : row) * rowSize;
        for (int32_t i = 0; i < w; ++i, in += 4, out += pixelSize) {
            const uint32_t a = in[3];
            uint8_t c[3] = { in[0], in[1], in[2] };
            // Unlike GetPixel, this turns the colour of fully transparent pixels into 0.
            if (!asPreMultiplied && a != 255) {
                for (uint8_t& v : c)
                    v = a == 0 ? 0 : uint8_t(v * 255u / a);
            }
            if (!asBGRformat)
                std::swap(c[0], c[2]);
            out[0] = c[0];
            out[1] = c[1];
            out[2] = c[2];
            if (as32bpp)
                out[3] = uint8_t(a);
        }
    }
    return true;
}

bool c32bppDIB::SetDIBbits(std::span<const uint8_t> inStream, bool isBGRformat, bool is32bpp,
    bool isWordAligned, bool isBottomUp, int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight)
{
    if (!handle_ || dstX < 0 || dstY < 0 || dstX >= width_ || dstY >= height_ || inStream.empty())
        return false;
    const auto [w, h, pixelSize, rowSize]
        = bitsWindow(width_, height_, dstX, dstY, dstWidth, dstHeight, is32bpp, isWordAligned);
    // Input rows are measured by the cut window, not by the size asked for: at dstX 90 in a
    // picture 100 wide, a dstWidth of 20 means rows of 10 pixels.
    if (inStream.size() < rowSize * size_t(h))
        return false;
    const size_t scan = size_t(scanWidth());
    for (int32_t row = 0; row < h; ++row) {
        // Input row `row` lands on top-down row dstY + h - 1 - row (bottom-up) or dstY + row.
        const int32_t topDown = isBottomUp ? dstY + h - 1 - row : dstY + row;
        const uint8_t* in = inStream.data() + size_t(row) * rowSize;
        uint8_t* out = bits_ + size_t(height_ - 1 - topDown) * scan + size_t(dstX) * 4;
        for (int32_t i = 0; i < w; ++i, in += pixelSize, out += 4) {
            out[0] = isBGRformat ? in[0] : in[2];
            out[1] = in[1];
            out[2] = isBGRformat ? in[2] : in[0];
            // 24-bit input carries no alpha, so the byte already in the store stays.
            if (is32bpp)
                out[3] = in[3];
        }
    }
    int32_t format = 0;
    bool hasAlpha = false;
    // The whole picture is classified, not just the window, because pixels outside it count for
    // alpha_ too.
    modParsers::ClassifyAlpha(Pixels(), true, hasAlpha, format);
    alpha_ = hasAlpha;
    return true;
}

void c32bppDIB::CopyImageTo(
    std::shared_ptr<c32bppDIB>& cDIBclass, int32_t newWidth, int32_t newHeight, bool CopyOriginalFormat)
{
    // INT32_MIN has no positive counterpart, so the sign changes below could not handle it.
    if (!handle_ || newWidth == INT32_MIN || newHeight == INT32_MIN)
        return;
    if (newWidth == 0)
        newWidth = width_;
    if (newHeight == 0)
        newHeight = height_;
    const int32_t targetWidth = newWidth < 0 ? -newWidth : newWidth;
    const int32_t targetHeight = newHeight < 0 ? -newHeight : newHeight;
    if (cDIBclass) {
        cDIBclass->gdiToken(gdiToken_);
        if (cDIBclass->Width() != targetWidth || cDIBclass->Height() != targetHeight)
            if (!cDIBclass->InitializeDIB(targetWidth, targetHeight))
                return;
    } else {
        auto made = std::make_shared<c32bppDIB>();
        made->gdiToken(gdiToken_);
        made->isGDIplusEnabled(isGDIplusEnabled());
        made->HighQualityInterpolation(highQuality_);
        if (!made->InitializeDIB(targetWidth, targetHeight))
            return;
        // Assigned only after the section exists, so a failure leaves the caller's pointer null.
        cDIBclass = made;
    }
    c32bppDIB& target = *cDIBclass;
    if (&target == this)
        return;
    // This has to follow InitializeDIB, which resets both values.
    target.SetAlpha(alpha_);
    target.SetImageType(imageType_);
    const bool mirrored = newWidth < 0 || newHeight < 0;
    if (targetWidth == width_ && targetHeight == height_ && !mirrored) {
        std::memcpy(target.BitsPointer(), bits_, Pixels().size());
    } else {
        // Without halftone stretching the alpha-blend call stretches coarsely.
        const uint32_t savedFlags = flags_;
        if ((flags_ & capAlphaBlendFriendly) && (flags_ & capNoHalftone))
            flags_ &= ~uint32_t(capAlphaBlendFriendly);
        float light = 0;
        // GDI+ draws the copy unless system blending is usable and high quality is off; then the
        // last branch lets Render do it.
        if (isGDIplusEnabled() && !(isAlphaBlendFriendly() && !highQuality_)) {
            const SelectedStore selected(&target);
            cGDIPlus().RenderGdiplus(*this, selected.dc(), 0, 100, 0, 0, newWidth, newHeight, 0, 0, width_,
                height_, true, -1, gdiToken_, 0);
        } else if (mirrored) {
            // The whole picture mirrored, then brought to the target's size.
            int32_t x = 0, y = 0, w = newWidth, h = newHeight;
            PixelArray whole, unused;
            if (MirrorCopy(x, y, width_, height_, w, h, whole, nullptr, light)) {
                if (targetWidth == width_ && targetHeight == height_)
                    std::memcpy(target.BitsPointer(), whole.bytes.data(), whole.bytes.size());
                else
                    ScaleImage(0, unused, whole, &target, 0, 0, width_, height_, 0, 0, w, h, light);
            }
        } else if (!isAlphaBlendFriendly() || highQuality_) {
            // Copies, because ScaleImage writes the size it made back into them.
            int32_t w = targetWidth, h = targetHeight;
            PixelArray none, unused;
            ScaleImage(0, unused, none, &target, 0, 0, width_, height_, 0, 0, w, h, light);
        } else {
            const SelectedStore selected(&target);
            Render(selected.dc(), 0, 0, newWidth, newHeight, 0, 0, 0, 0, 100, true, false, &target);
        }
        flags_ = savedFlags;
    }
    if (CopyOriginalFormat)
        target.original_ = original_;
}

bool c32bppDIB::GetOrginalFormat(ByteArray& outStream) const
{
    // The output is replaced even when the result is false; it is then empty.
    outStream = original_;
    return !outStream.empty();
}

bool c32bppDIB::SaveToStream(ByteArray& outStream) const
{
    outStream.clear();
    if (!handle_)
        return false;
    const uint32_t depth = alpha_ ? 32 : 24;
    const uint64_t scan = uint64_t(modParsers::ScanWidthFor(uint8_t(depth), width_));
    const uint64_t imageSize = scan * uint64_t(height_);
    // BMP size fields have 32 bits. The 54 bytes are the 14-byte file header and the 40-byte info
    // header.
    if (imageSize + 54 > UINT32_MAX)
        return false;
    ByteArray rows;
    // Fetched before outStream is sized, so a failure leaves the output empty. Ten opaque pixels a
    // row take 30 bytes padded to 32, so 10 rows make a file of 374 bytes.
    if (depth == 24 && !GetDIBbits(rows, true, true, false, true, true, 0, 0, 0, 0, true))
        return false;
    // Fields not written below, such as compression and palette counts, rely on this zero fill.
    outStream.assign(size_t(54 + imageSize), 0);
    uint8_t* h = outStream.data();
    h[0] = 'B';
    h[1] = 'M';
    putLe32(h + 2, uint32_t(54 + imageSize));
    putLe32(h + 10, 54);
    putLe32(h + 14, 40);
    putLe32(h + 18, uint32_t(width_));
    putLe32(h + 22, uint32_t(height_));
    putLe16(h + 26, 1);
    putLe16(h + 28, depth);
    putLe32(h + 34, uint32_t(imageSize));
    // The section already has the row order and width of a 32-bit BMP, so it is copied whole,
    // colours still premultiplied.
    if (depth == 32)
        std::memcpy(h + 54, bits_, size_t(imageSize));
    else
        std::memcpy(h + 54, rows.data(), rows.size());
    return true;
}

bool c32bppDIB::SaveToStream_PNG(ByteArray& outStream) const
{
    outStream.clear();
    if (!handle_)
        return false;
    // The library's own encoder steps in only when GDI+ does not deliver.
    if (cGDIPlus().SaveToPNG({}, outStream, *this, gdiToken_))
        return true;
    return cPNGwriter().EncodePNG(*this, outStream);
}

int32_t c32bppDIB::SourceIconSizes(std::vector<std::array<int32_t, 4>>& sizeArray) const
{
    sizeArray.clear();
    if (!handle_)
        return 0;
    switch (imageType_) {
    case img_Icon:
    case img_Cursor:
    case img_IconARGB:
    case img_PNGicon:
    case img_CursorARGB:
        break;
    default:
        return 0;
    }
    // Without the source bytes the picture in the store is all that can be reported, as a single
    // 32-bit entry.
    if (original_.empty()) {
        sizeArray.push_back({ width_, height_, 32, -1 });
        return 1;
    }
    cICOparser reader;
    int32_t length = int32_t(original_.size());
    if (!reader.LoadStream(original_, 32, 32, nullptr, 0, length, 32, gdiToken_))
        return 0;
    // The reader numbers its icons from 1.
    for (int32_t i = 1; i <= reader.IconCount(); ++i)
        sizeArray.push_back(
            { reader.Width(i), reader.Height(i), reader.bitDepth(i), colourFigure(reader.bitDepth(i)) });
    return int32_t(sizeArray.size());
}

} // namespace picta
