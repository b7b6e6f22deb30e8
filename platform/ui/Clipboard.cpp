/*
 * Puts Win32-style clipboard calls on top of Qt's clipboard, turning pictures into DIB blocks or
 * sections and back. The block calls work between OpenClipboard and CloseClipboard and share one
 * state that records the blocks owned here; the queries and GetBitmap work without opening. A DIB
 * put by this process is offered to others as an image and also tagged, so that GetClipboardData
 * can recognise it and hand back the very same block.
 */
#include "platform/ui/Clipboard.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/ui/internal/GdiImage.h"
#include "platform/ui/internal/MimeDataObject.h"

#include <cstring>

namespace platform::ui::clipboard {

namespace {

const QMimeData* contents()
{
    // QGuiApplication::clipboard() needs a GUI application, so without one there are no contents
    // to ask for.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
}

// The blocks the clipboard holds: the DIB this process put there (given
// back while the clipboard's data is still the one made of it, which carries
// the block's handle under kBlockFormat) and the DIB made for the last
// GetClipboardData, which lives until the clipboard closes or empties.
struct BlockTrade {
    // This flag belongs to the process alone; setting it does not lock other programs out.
    bool open = false;
    // Outlives CloseClipboard() and is freed by EmptyClipboard() or when other data takes its
    // place.
    HGLOBAL put = 0;
    HGLOBAL lent = 0;
};

const QString kBlockFormat = QStringLiteral("application/x-capsilo-dib-block");

// Another process of the program may offer the format too: the tag names
// this process as well as the block.
QByteArray blockTag(HGLOBAL block)
{
    // Process 4321 with block 7 gives "4321:7".
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(block);
}

BlockTrade& trade()
{
    static BlockTrade state;
    return state;
}

// Zeroes the caller's handle as well, so freeing the same field again does nothing.
void freeBlock(HGLOBAL& block)
{
    if (block)
        GlobalFree(block);
    block = 0;
}

// The packed DIB of a block, or an empty span.
std::span<const uint8_t> blockBytes(HGLOBAL block)
{
    const void* p = GlobalLock(block);
    const std::size_t size = GlobalSize(block);
    GlobalUnlock(block);
    return p ? std::span<const uint8_t>(static_cast<const uint8_t*>(p), size) : std::span<const uint8_t>();
}

// The rows of a Format_ARGB32 image as 32-bit DIB rows, the bottom one
// first: its words are B, G, R, A in memory, as DIB pixels.
void copyRowsBottomUp(const QImage& image, uint8_t* out)
{
    const size_t row = size_t(image.width()) * 4;
    // In an image of 3 rows, row 0 lands in output row 2 and row 2 in output row 0.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out + size_t(image.height() - 1 - y) * row, image.constScanLine(y), row);
}

// Bytes that make no bitmap give a null image, which SetClipboardData answers with 0.
QImage imageOfDib(std::span<const uint8_t> dib)
{
    const gdi::UniqueGdiObject section(gdi::CreateDIBSectionFromPacked(dib));
    const auto bitmap = gdi::lookup<gdi::BitmapObject>(section.get());
    return bitmap ? toQImage(*bitmap) : QImage();
}

// 32 bits bottom-up, BI_RGB, the image's alpha in each pixel's fourth byte.
HGLOBAL dibOfImage(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int64_t row = int64_t(image.width()) * 4;
    // The product is taken in 64 bits, and the 40 bytes of the header must fit beside the pixels.
    // A picture of 30000 × 20000 needs 2,400,000,000 bytes and is refused.
    if (image.isNull() || row * image.height() > INT32_MAX - 40)
        return 0;
    gdi::BITMAPINFOHEADER header;
    header.biWidth = image.width();
    // A positive height marks the rows as bottom-up, which is how copyRowsBottomUp() writes them.
    header.biHeight = image.height();
    header.biBitCount = 32;
    header.biSizeImage = uint32_t(row * image.height());
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage);
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    if (!p)
        return block;
    std::memcpy(p, &header, sizeof header);
    copyRowsBottomUp(image, p + sizeof header);
    GlobalUnlock(block);
    return block;
}

} // namespace

bool IsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool GetFormat(int format)
{
    const QMimeData* data = contents();
    if (!data)
        return false;
    switch (format) {
    case CF_BITMAP:
    case CF_DIB:
        return data->hasImage();
    case CF_HDROP:
        return data->hasFormat(QStringLiteral("text/uri-list"));
    case CF_TEXT:
    case CF_UNICODETEXT:
        return data->hasText();
    default:
        return false;
    }
}

gdi::HBITMAP GetBitmap()
{
    const QMimeData* data = contents();
    if (!data || !data->hasImage())
        return 0;
    const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
    // The size is checked in 64 bits here, so the 32-bit product for biSizeImage below cannot
    // overflow.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0
        || int64_t(image.width()) * image.height() * 4 > INT32_MAX)
        return 0;
    gdi::BITMAPINFOHEADER header;
    header.biWidth = image.width();
    header.biHeight = image.height();
    header.biBitCount = 32;
    header.biSizeImage = uint32_t(image.width()) * uint32_t(image.height()) * 4;
    void* bits = nullptr;
    const gdi::HBITMAP section = gdi::CreateDIBSection(0, &header, gdi::DIB_RGB_COLORS, &bits);
    if (!section)
        return 0;
    // A section without pixel memory is of no use to the caller, so it is deleted here instead of
    // being leaked.
    if (!bits) {
        gdi::DeleteObject(section);
        return 0;
    }
    copyRowsBottomUp(image, static_cast<uint8_t*>(bits));
    return section;
}

bool GetFileList(std::vector<std::string>& files)
{
    // Cleared before any check, so the caller's old entries are gone on failure too.
    files.clear();
    if (!IsAvailable())
        return false;
    const QMimeData* data = contents();
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return true;
    files = LocalFilesFromUriList(bytesOf(data->data(QStringLiteral("text/uri-list"))));
    return true;
}

bool OpenClipboard(Hwnd)
{
    BlockTrade& state = trade();
    if (state.open || !IsAvailable())
        return false;
    state.open = true;
    return true;
}

bool CloseClipboard()
{
    BlockTrade& state = trade();
    if (!state.open)
        return false;
    state.open = false;
    // Just the converted block ends here; the block put by the program stays for a later
    // GetClipboardData().
    freeBlock(state.lent);
    return true;
}

bool EmptyClipboard()
{
    BlockTrade& state = trade();
    if (!state.open)
        return false;
    freeBlock(state.lent);
    freeBlock(state.put);
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    return true;
}

HGLOBAL SetClipboardData(int format, HGLOBAL data)
{
    BlockTrade& state = trade();
    if (!state.open || (format != CF_DIB && format != CF_BITMAP))
        return 0;
    QImage image;
    if (format == CF_DIB)
        image = imageOfDib(blockBytes(data));
    else if (const auto bitmap = gdi::lookup<gdi::BitmapObject>(static_cast<gdi::HBITMAP>(data)))
        image = toQImage(*bitmap);
    // Nothing has been changed up to here, so a refusal leaves the clipboard and the blocks as
    // they were.
    if (image.isNull())
        return 0;
    auto* offer = new QMimeData;
    offer->setImageData(image);
    // Only a DIB has a block to give back; a bitmap's pixels live on in the image alone.
    if (format == CF_DIB)
        offer->setData(kBlockFormat, blockTag(data));
    // The clipboard takes ownership of offer.
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Clipboard);
    // Putting the same block again must not free it. For CF_BITMAP the data is a bitmap handle,
    // whose number may happen to equal a block's, so the comparison is not used and the old block
    // goes in any case.
    if (format == CF_BITMAP || state.put != data)
        freeBlock(state.put);
    if (format == CF_DIB)
        state.put = data;
    return data;
}

HGLOBAL GetClipboardData(int format)
{
    BlockTrade& state = trade();
    if (!state.open || format != CF_DIB)
        return 0;
    const QMimeData* data = contents();
    // Once another program has replaced the contents the tag no longer matches, and the picture is
    // converted afresh below.
    if (state.put && data && data->data(kBlockFormat) == blockTag(state.put))
        return state.put;
    if (!data || !data->hasImage())
        return 0;
    // Each conversion frees the one before, so a block from an earlier call is gone after this.
    freeBlock(state.lent);
    state.lent = dibOfImage(qvariant_cast<QImage>(data->imageData()));
    return state.lent;
}

} // namespace platform::ui::clipboard
