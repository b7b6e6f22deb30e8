#include "platform/ui/Clipboard.h"

#include "platform/gdi/Bitmaps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/ui/internal/MimeDataObject.h"

#include <cstring>

namespace platform::ui::clipboard {

namespace {

const QMimeData* contents()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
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
    if (!bits) {
        gdi::DeleteObject(section);
        return 0;
    }
    // Format_ARGB32 words are B, G, R, A in memory, as the section's pixels.
    const size_t row = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(
            static_cast<uint8_t*>(bits) + size_t(image.height() - 1 - y) * row, image.constScanLine(y), row);
    return section;
}

bool GetFileList(std::vector<std::string>& files)
{
    files.clear();
    if (!IsAvailable())
        return false;
    const QMimeData* data = contents();
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return true;
    files = LocalFilesFromUriList(bytesOf(data->data(QStringLiteral("text/uri-list"))));
    return true;
}

} // namespace platform::ui::clipboard
