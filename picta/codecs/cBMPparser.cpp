/*
 * Fills a 32-bit store from bitmap bytes, a picture object or a bitmap handle. LoadStream copies
 * the rows of an uncompressed 32-bit bitmap itself; other data goes to the system's picture
 * loader, whose section the store adopts if it can and which ConvertstdPicTo32bpp draws otherwise.
 * Pixels come first; then ClassifyAlpha or, for metafiles, a marker left in the alpha bytes
 * settles transparency, and the alpha flag and image type are set last.
 */
#include "picta/codecs/cBMPparser.h"

#include "picta/image/c32bppDIB.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <cstring>

namespace picta {

namespace gdi = platform::gdi;

namespace {

constexpr double kTwipsPerPixel = 15;

int32_t readLe32(std::span<const uint8_t> v, size_t at)
{
    // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of a sign bit; FF
    // FF FF FF reads as -1. The caller makes sure that four bytes exist at the offset.
    return int32_t(
        uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 3]) << 24);
}

// Halves to even, as the conversion of a float to a whole number rounds.
int32_t HimetricToPixels(int32_t value, bool /*horizontal*/)
{
    // An inch is 2540 HIMETRIC units or 1440 twips, so 15 twips a pixel means 96 pixels an inch:
    // 2540 gives 96, and 1000 gives 37.8, rounded to 38.
    return int32_t(std::nearbyint(double(value) * 1440.0 / 2540.0 / kTwipsPerPixel));
}

// Copies rows of a 32-bit section into the store, turning top-down rows.
void copyRows(const uint8_t* bits, int32_t widthBytes, bool topDown, c32bppDIB& store)
{
    const size_t scan = size_t(store.scanWidth());
    // The two strides may differ; the shorter one bounds the copy so that neither row is overrun.
    const size_t take = std::min(scan, size_t(widthBytes));
    for (int32_t r = 0; r < store.Height(); ++r) {
        // Store rows run bottom-up: of 3 top-down rows, store row 0 takes source row 2.
        const int32_t from = topDown ? store.Height() - 1 - r : r;
        std::memcpy(store.BitsPointer() + size_t(r) * scan, bits + size_t(from) * size_t(widthBytes), take);
    }
}

} // namespace

bool cBMPparser::LoadStream(std::span<const uint8_t> bytes, c32bppDIB& store, int32_t start, int32_t length)
{
    // The length is compared with what is left after start, because the sum of the two could
    // overflow an int32_t. Testing start first keeps the subtraction from wrapping.
    if (start < 0 || length < 0 || size_t(start) > bytes.size()
        || size_t(length) > bytes.size() - size_t(start))
        return false;
    const std::span<const uint8_t> file = bytes.subspan(size_t(start), size_t(length));
    int32_t bitCount = 0;
    if (file.size() >= 2 && file[0] == 'B' && file[1] == 'M') {
        // Fields past the end of a short file read as nothing that fits.
        if (file.size() < 34)
            return false;
        bitCount = int32_t(file[28] | file[29] << 8);
        const int32_t width = readLe32(file, 18);
        const int32_t height = readLe32(file, 22);
        if (width < 1 || height == 0)
            return false;
        const int64_t rows = height < 0 ? -int64_t(height) : height;
        // Taken as unsigned, an offset of 2^31 or more stays large and fails the fit test instead
        // of turning negative and passing it.
        const int64_t pixelOffset = int64_t(uint32_t(readLe32(file, 10)));
        const uint32_t compression = uint32_t(readLe32(file, 30));
        // Capped before the narrowing, as a depth of 288 would otherwise wrap to 32.
        const int64_t scan = modParsers::ScanWidthFor(uint8_t(std::min(bitCount, 255)), width);
        // Divided, not multiplied: a header's width and height may claim more
        // bytes than a 64-bit count holds.
        const int64_t size = int64_t(file.size());
        // A zero height was rejected above, so rows is at least 1. With 16 bytes after the offset
        // and 2 rows, a scan of up to 8 bytes fits.
        const bool fits = pixelOffset <= size && scan <= (size - pixelOffset) / rows;
        if (fits && bitCount == 32 && compression == 0 && store.InitializeDIB(width, int32_t(rows))) {
            copyRows(file.data() + pixelOffset, int32_t(scan), height < 0, store);
            int32_t format = 0;
            bool hasAlpha = false;
            modParsers::ClassifyAlpha(store.Pixels(), true, hasAlpha, format);
            store.SetImageType(format);
            store.SetAlpha(hasAlpha);
            return true;
        }
    }
    if (store.Handle())
        return true;
    platform::ole::Picture picture = modParsers::LoadStdPictureFromBytes(file, 0, file.size());
    if (!picture)
        return false;
    // The loader's bitmap has the store's layout: its pixels become the
    // store's, so a large picture is held once, not twice.
    if (store.AdoptPictureSection(picture)) {
        int32_t format = -1;
        bool hasAlpha = false;
        modParsers::ClassifyAlpha(store.Pixels(), true, hasAlpha, format);
        store.SetAlpha(hasAlpha);
        store.SetImageType(img_Bitmap);
        return true;
    }
    return ConvertstdPicTo32bpp(picture, 0, store, bitCount);
}

bool cBMPparser::ConvertstdPicTo32bpp(
    const platform::ole::Picture& picture, gdi::HBITMAP handle, c32bppDIB& store, int32_t /*bitCountHint*/)
{
    int32_t width = 0, height = 0;
    gdi::DIBSECTION section;
    if (!picture) {
        // The handle counts only when there is no picture. This call rejects what is not a bitmap;
        // the next one also asks for the section header, whose height sign tells the row order.
        if (!handle || !gdi::GetObject(handle, section.dsBm))
            return false;
        gdi::GetObject(handle, section);
        width = section.dsBm.bmWidth;
        height = std::abs(section.dsBm.bmHeight);
    } else {
        if (picture->Type() == platform::ole::PICTYPE_NONE)
            return false;
        width = HimetricToPixels(picture->Width(), true);
        height = HimetricToPixels(picture->Height(), false);
    }
    if (!store.InitializeDIB(width, height))
        return false;
    const gdi::HDC dc = store.LoadDIBinDC(true);
    bool is32 = false;
    const bool metafile = picture
        && (picture->Type() == platform::ole::PICTYPE_METAFILE
            || picture->Type() == platform::ole::PICTYPE_ENHMETAFILE);
    if (!picture) {
        const gdi::BITMAP& bm = section.dsBm;
        if (bm.bmBitsPixel == 32 && bm.bmBits) {
            copyRows(
                static_cast<const uint8_t*>(bm.bmBits), bm.bmWidthBytes, section.dsBmih.biHeight < 0, store);
            is32 = true;
        } else if (bm.bmBitsPixel == 32) {
            gdi::BITMAPINFO info {};
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = height;
            info.bmiHeader.biBitCount = 32;
            // The section is selected into the store's context; read through another.
            is32 = gdi::GetDIBits(
                       0, handle, 0, uint32_t(height), store.BitsPointer(), &info, gdi::DIB_RGB_COLORS)
                != 0;
        }
        // Reached by other depths, and by 32-bit bitmaps whose bits GetDIBits could not deliver.
        if (!is32) {
            const gdi::UniqueDC memory(gdi::CreateCompatibleDC(0));
            if (memory) {
                const gdi::ScopedSelect selected(memory.get(), handle);
                if (selected.previous())
                    gdi::BitBlt(dc, 0, 0, width, height, memory.get(), 0, 0, gdi::SRCCOPY);
            }
        }
    } else {
        // GDI drawing leaves 0 in the alpha byte, so a byte still 255 after Render marks a pixel
        // the metafile never touched.
        if (metafile)
            std::memset(store.BitsPointer(), 0xFF, store.Pixels().size());
        // A picture's vertical axis points up, so the source starts at its full height and runs by
        // a negative one.
        picture->Render(dc, 0, 0, width, height, 0, picture->Height(), picture->Width(), -picture->Height());
    }
    store.LoadDIBinDC(false);

    int32_t format = 0;
    bool hasAlpha = false;
    if (is32) {
        modParsers::ClassifyAlpha(store.Pixels(), true, hasAlpha, format);
    } else if (metafile) {
        const std::span<uint8_t> pixels = store.Pixels();
        // Untouched pixels become fully transparent and drawn ones opaque: FF FF FF FF turns into
        // zeros, while 00 00 FF 00 becomes 00 00 FF FF.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            if (pixels[i + 3] == 255) {
                std::memset(&pixels[i], 0, 4);
                hasAlpha = true;
            } else {
                pixels[i + 3] = 255;
            }
        }
    } else {
        format = -1;
        modParsers::ClassifyAlpha(store.Pixels(), true, hasAlpha, format);
    }
    // A picture reports its own kind; only a bare handle keeps the format ClassifyAlpha chose.
    if (picture)
        format = picture->Type();
    store.SetAlpha(hasAlpha);
    store.SetImageType(format);
    return true;
}

} // namespace picta
