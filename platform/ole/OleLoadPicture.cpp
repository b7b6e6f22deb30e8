/*
 * Decodes the bytes of an image file into a picture object that owns its GDI handle. The bytes are
 * tried as a GIF by signature, then as a cursor, then by the general reader, and the format found
 * picks the builder: an 8-bit bitmap for a GIF, a 32-bit bitmap for BMP and JPEG, an icon for
 * icons and cursors. Decoded rows run top-down while the sections are bottom-up, so each builder
 * reverses them. Bytes that cannot be decoded give a null picture.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdiplus/ImageReaders.h"
#include "platform/ole/StdPicture.h"

#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace platform::ole {

namespace {

// A bottom-up section of the given depth; bits receives its memory.
gdi::HBITMAP bottomUpSection(uint32_t width, uint32_t height, int bitCount, const gdi::RGBQUAD* colours,
    uint32_t colourCount, uint8_t** bits)
{
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = static_cast<gdi::LONG>(width);
    info.bmiHeader.biHeight = static_cast<gdi::LONG>(height);
    info.bmiHeader.biBitCount = static_cast<gdi::WORD>(bitCount);
    info.bmiHeader.biClrUsed = colourCount;
    // At most 256 entries are copied, whatever colourCount says. A caller without a colour table
    // passes nullptr and 0, and colours is then not read.
    for (uint32_t i = 0; i < colourCount && i < 256; ++i)
        info.bmiColors[i] = colours[i];
    void* memory = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &memory);
    *bits = static_cast<uint8_t*>(memory);
    return section;
}

// The colours of a bitmap; the fourth byte stays 0, as GDI leaves it. The
// pixels are turned into the section's bottom-up rows where they are, and the
// section takes their memory: a large picture is held once.
Picture bitmapPicture(gdiplus::ArgbSurface pixels)
{
    const uint32_t width = pixels.width();
    const uint32_t height = pixels.height();
    // Rounding up takes in the middle row of an odd height: with 5 rows, y runs from 0 to 2 and
    // row 2 is swapped with itself, which still clears its fourth byte.
    for (uint32_t y = 0; y < (height + 1) / 2; ++y) {
        gdiplus::ARGB* top = pixels.row(y);
        gdiplus::ARGB* bottom = pixels.row(height - 1 - y);
        for (uint32_t x = 0; x < width; ++x) {
            const gdiplus::ARGB upper = top[x] & 0xFFFFFF;
            top[x] = bottom[x] & 0xFFFFFF;
            bottom[x] = upper;
        }
    }
    gdi::BITMAPINFOHEADER header {};
    header.biWidth = static_cast<gdi::LONG>(width);
    header.biHeight = static_cast<gdi::LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 32;
    const gdi::HBITMAP section = gdi::CreateDIBSectionOver(&header, pixels.release());
    if (!section)
        return nullptr;
    return OleCreatePictureIndirect({ 16, PICTYPE_BITMAP, section, 0 }, true);
}

Picture gifPicture(const gdiplus::GifAnimation& animation)
{
    // An animation becomes a still picture of its first frame; the caller has checked that there
    // is one.
    const gdiplus::GifAnimation::Frame& frame = animation.frame(0);
    gdi::RGBQUAD colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = { uint8_t(gdiplus::blueOf(frame.colours[i])),
            uint8_t(gdiplus::greenOf(frame.colours[i])), uint8_t(gdiplus::redOf(frame.colours[i])), 0 };
    uint8_t* bits = nullptr;
    const gdi::HBITMAP section = bottomUpSection(frame.width, frame.height, 8, colours, 256, &bits);
    if (!section)
        return nullptr;
    // Section rows are padded to 4 bytes but the frame's index rows are packed: a width of 5 gives
    // a stride of 8, with 5 bytes copied per row.
    const size_t stride = (size_t(frame.width) + 3) / 4 * 4;
    for (uint32_t y = 0; y < frame.height; ++y)
        std::memcpy(bits + size_t(frame.height - 1 - y) * stride,
            frame.indices.get() + size_t(y) * frame.width, frame.width);
    return OleCreatePictureIndirect({ 16, PICTYPE_BITMAP, section, 0 }, true);
}

// An icon, or with a hot spot a cursor.
Picture iconPicture(const gdiplus::ArgbSurface& pixels, const gdi::POINT* hotSpot = nullptr)
{
    uint8_t* bits = nullptr;
    // The colour bitmap and the mask stay owned by these wrappers on every path; only the icon
    // handle passes to the picture.
    gdi::UniqueGdiObject colour(bottomUpSection(pixels.width(), pixels.height(), 32, nullptr, 0, &bits));
    if (!colour)
        return nullptr;
    // Rows of 4-byte pixels need no padding, so the stride is the width times 4. The fourth byte
    // is copied along, where bitmapPicture clears it.
    for (uint32_t y = 0; y < pixels.height(); ++y)
        std::memcpy(bits + size_t(pixels.height() - 1 - y) * pixels.width() * 4, pixels.row(y),
            size_t(pixels.width()) * 4);
    gdi::UniqueGdiObject mask(gdi::CreateBitmap(int(pixels.width()), int(pixels.height()), 1, 1, nullptr));
    if (!mask)
        return nullptr;
    gdi::ICONINFO info;
    if (hotSpot) {
        info.fIcon = false;
        info.xHotspot = static_cast<gdi::DWORD>(hotSpot->x);
        info.yHotspot = static_cast<gdi::DWORD>(hotSpot->y);
    }
    info.hbmColor = colour.get();
    info.hbmMask = mask.get();
    const gdi::HICON icon = gdi::CreateIconIndirect(&info);
    if (!icon)
        return nullptr;
    return OleCreatePictureIndirect({ 16, PICTYPE_ICON, icon, 0 }, true);
}

// The signature in any case, as Windows' own loader accepts it.
std::vector<uint8_t> gifWithUpperSignature(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    for (size_t i = 0; i < 3 && i < copy.size(); ++i)
        copy[i] = uint8_t(std::toupper(copy[i]));
    // The sixth byte is the letter that ends GIF87a or GIF89a, so it goes to lower case: "gif89A"
    // becomes "GIF89a".
    if (copy.size() >= 6)
        copy[5] = uint8_t(std::tolower(copy[5]));
    return copy;
}

bool looksLikeGif(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 3 && std::toupper(bytes[0]) == 'G' && std::toupper(bytes[1]) == 'I'
        && std::toupper(bytes[2]) == 'F';
}

} // namespace

Picture OleLoadPicture(std::span<const uint8_t> bytes)
{
    gdiplus::DecodedImage image;
    // Once the signature matches, a GIF that fails to decode returns null without a try at the
    // other readers.
    if (looksLikeGif(bytes)) {
        const std::vector<uint8_t> gif = gifWithUpperSignature(bytes);
        if (gdiplus::readGif(gif, image).status != gdiplus::Ok || !image.animation
            || image.animation->frameCount() == 0)
            return nullptr;
        return gifPicture(*image.animation);
    }
    uint32_t hotX = 0, hotY = 0;
    // Tried before the general reader because this call is the one that yields a hot spot; if it
    // fails, the same bytes go on to readImage.
    if (gdiplus::readCursor(bytes, image, hotX, hotY).status == gdiplus::Ok) {
        const gdi::POINT hotSpot { static_cast<gdi::LONG>(hotX), static_cast<gdi::LONG>(hotY) };
        return iconPicture(image.pixels, &hotSpot);
    }
    if (gdiplus::readImage(bytes, image).status != gdiplus::Ok)
        return nullptr;
    switch (image.rawFormat) {
    case gdiplus::RawFormat::BMP:
    case gdiplus::RawFormat::JPEG:
        return bitmapPicture(std::move(image.pixels));
    case gdiplus::RawFormat::Icon:
        return iconPicture(image.pixels);
    default:
        return nullptr;
    }
}

} // namespace platform::ole
