/*
 * Inverts a picture's colours by way of plain 32-bit pixel blocks. PictureToPixels describes the
 * pixels twice in a PixelBlock, as an untouched source copy and as a destination; InvertPixels
 * writes the destination from the source, and PixelsToPicture brings it into a picture box. The
 * block holds only pointers into the caller's arrays or the bitmap itself, so these must stay
 * alive and keep their size until the last step is done.
 */
#include "app/capture/ModInvert.h"

#include "app/capture/ModCapture.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/DibBits.h"
#include "platform/ui/MsgBox.h"

#include <cstring>

using namespace platform::gdi;
using platform::ole::Picture;

namespace ModInvert {

namespace {

constexpr const char* kNoDeviceContext = "Gerätekontext konnte nicht erzeugt werden";

using ScreenDC = ModCapture::WindowDC;

// Gives false in every case, so that a caller can report and leave in one statement.
bool failed(bool show, const char* message)
{
    if (show)
        platform::ui::MsgBox(message);
    return false;
}

size_t rowBytes(const BITMAP& bitmap)
{
    return static_cast<size_t>(bitmap.bmWidthBytes);
}

size_t pixelCount(const BITMAP& bitmap)
{
    if (bitmap.bmWidth <= 0 || bitmap.bmHeight <= 0)
        return 0;
    // Both factors are widened before the multiplication, so on 64-bit builds a large picture does
    // not overflow 32 bits.
    return static_cast<size_t>(bitmap.bmWidth) * static_cast<size_t>(bitmap.bmHeight);
}

// Copies the rows, turning them over when the two orders differ.
void copyRows(void* to, bool toTopDown, const PixelHeader& from)
{
    // The source's stride serves both sides, so the target must have rows of the same length.
    const size_t stride = rowBytes(from.bitmap);
    const auto rows = static_cast<size_t>(from.bitmap.bmHeight);
    const auto* source = static_cast<const uint8_t*>(from.bitmap.bmBits);
    auto* target = static_cast<uint8_t*>(to);
    if (toTopDown == from.topDown) {
        std::memcpy(target, source, stride * rows);
        return;
    }
    // With three rows, row 0 goes to 2, row 1 stays and row 2 goes to 0.
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(target + (rows - 1 - row) * stride, source + row * stride, stride);
}

// A box's picture shows its pixels as they were when it was set: setting it
// again shows what they are now.
void showAgain(platform::forms::PictureBox& box)
{
    box.Picture(box.Picture());
}

} // namespace

bool PictureToPixels(const Picture& picture, PixelBlock& block, PixelArray& sourceArray,
    PixelArray& destinationArray, bool useOwnPixels, bool showErrors)
{
    const HBITMAP bitmap = picture ? picture->Handle() : 0;
    DIBSECTION section;
    PixelHeader header;
    if (!bitmap || !GetObject(bitmap, header.bitmap))
        return failed(showErrors, "Bildinformationen konnten nicht gelesen werden");
    const LONG width = header.bitmap.bmWidth, height = header.bitmap.bmHeight;
    PixelHeader destination;
    // Only a DIB section reports bmBits, and only 32-bit pixels fit the block. In this case the
    // destination is the bitmap's own memory, so InvertPixels changes the picture in place;
    // otherwise it works on a copy in destinationArray.
    if (useOwnPixels && header.bitmap.bmBits && header.bitmap.bmBitsPixel == 32
        && GetObject(bitmap, section)) {
        destination.bitmap.bmBits = header.bitmap.bmBits;
        destination.topDown = section.dsBmih.biHeight < 0;
    } else {
        const ScreenDC screen(0, platform::desktop::GetDC(0));
        if (!screen)
            return failed(showErrors, kNoDeviceContext);
        destinationArray.resize(width, height);
        BITMAPINFO info {};
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(destinationArray.words.size() * 4);
        if (!GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), destinationArray.words.data(),
                &info, DIB_RGB_COLORS))
            return failed(showErrors, "Bilddaten konnten nicht gelesen werden");
        destination.bitmap.bmBits = destinationArray.words.data();
    }
    header.bitmap.bmBitsPixel = 32;
    // Rows of 32-bit pixels need no padding: 101 pixels take 404 bytes. The values GetObject gave
    // for another colour depth would not fit the converted pixels.
    header.bitmap.bmWidthBytes = width * 4;
    sourceArray.resize(width, height);
    // The source is a separate copy even when the destination is the bitmap itself, so writing the
    // destination never alters what is read.
    std::memcpy(sourceArray.words.data(), destination.bitmap.bmBits, sourceArray.words.size() * 4);

    block.source = header;
    block.source.bitmap.bmBits = sourceArray.words.data();
    block.source.topDown = destination.topDown;
    block.destination = header;
    block.destination.bitmap.bmBits = destination.bitmap.bmBits;
    block.destination.topDown = destination.topDown;
    return true;
}

bool InvertPixels(PixelBlock& block)
{
    const auto* source = static_cast<const uint32_t*>(block.source.bitmap.bmBits);
    auto* destination = static_cast<uint32_t*>(block.destination.bitmap.bmBits);
    if (!source || !destination)
        return true;
    const size_t count = pixelCount(block.destination.bitmap);
    for (size_t i = 0; i < count; ++i)
        destination[i] = source[i] ^ 0xFFFFFFu;
    return true;
}

// Takes the cheapest of three ways: pixels that already are the box's own are just shown again, a
// picture of the same layout is overwritten in place, and otherwise the box gets a new picture.
// makeNew goes straight to the last.
bool PixelsToPicture(platform::forms::PictureBox& box, const PixelHeader& destination, bool makeNew)
{
    const BITMAP& pixels = destination.bitmap;
    // Stays zero when makeNew is set or the box is empty; bmBits is then null and both shortcuts
    // below are passed over.
    DIBSECTION current {};
    if (!makeNew && platform::ole::hasPicture(box.Picture()))
        GetObject(box.Picture()->Handle(), current);
    const BITMAP& shown = current.dsBm;
    if (shown.bmBits && shown.bmBits == pixels.bmBits) {
        showAgain(box);
        return true;
    }
    // The strides must match too, because copyRows steps through both sides with the source's.
    if (shown.bmBits && pixels.bmBits && shown.bmWidth == pixels.bmWidth && shown.bmHeight == pixels.bmHeight
        && shown.bmBitsPixel == pixels.bmBitsPixel && shown.bmWidthBytes == pixels.bmWidthBytes) {
        copyRows(shown.bmBits, current.dsBmih.biHeight < 0, destination);
        showAgain(box);
        return true;
    }

    const ScreenDC screen(0, platform::desktop::GetDC(0));
    if (!screen)
        return failed(true, kNoDeviceContext);
    BITMAPINFOHEADER header;
    header.biWidth = pixels.bmWidth;
    // The new section takes over the row order of the pixels, so copyRows can move them in one
    // block.
    header.biHeight = destination.topDown ? -pixels.bmHeight : pixels.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    void* bits = nullptr;
    // Owns the section until the picture does; each early return below deletes it.
    UniqueGdiObject section(pixels.bmBits && pixelCount(pixels) && pixels.bmBitsPixel == 32
            ? CreateDIBSection(screen.get(), &header, DIB_RGB_COLORS, &bits)
            : 0);
    if (!section || !bits)
        return failed(true, "Bildkopie konnte nicht erstellt werden");
    copyRows(bits, destination.topDown, destination);
    platform::ole::PICTDESC desc;
    desc.cbSizeofstruct = 20;
    desc.picType = platform::ole::PICTYPE_BITMAP;
    desc.hbitmap = static_cast<HBITMAP>(section.get());
    Picture picture = platform::ole::OleCreatePictureIndirect(desc, true);
    if (!picture)
        return failed(true, "OLE picture creation error");
    // The picture now owns the bitmap, so the guard must let go of it or the handle would be
    // deleted while the box shows it.
    section.release();
    box.Picture(nullptr);
    box.Picture(std::move(picture));
    return true;
}

} // namespace ModInvert
