/*
 * Turns a picture file into a picture object by one of two routes. Cursor files go whole to the
 * OLE loader; other files are decoded by Qt, copied into a DIB section and wrapped in a
 * StdPicture.
 */
#include "platform/forms/LoadPicture.h"

#include "platform/core/VbError.h"
#include "platform/ui/internal/GdiImage.h"

#include <QImage>

#include <QFile>

#include <filesystem>

namespace platform::forms {

namespace {

bool hasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // One fixed 32-bit layout lets the rows be read as QRgb whatever format the file had.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

ole::Picture LoadPicture(const std::string& file)
{
    if (file.empty())
        return nullptr;
    std::error_code ec;
    // With ec, a failed lookup yields false instead of throwing, so it raises the same error.
    if (!std::filesystem::is_regular_file(file, ec))
        core::raise(core::vbErrFileNotFound);
    QFile in(QString::fromStdString(file));
    // peek leaves the read position at 0, so readAll still returns the header. The explicit length
    // is needed because the literal starts with a zero byte.
    if (in.open(QIODevice::ReadOnly) && in.peek(4) == QByteArray("\0\0\2\0", 4)) {
        const QByteArray bytes = in.readAll();
        ole::Picture cursor = ole::OleLoadPicture(
            { reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()) });
        if (!cursor)
            core::raise(core::vbErrInvalidPicture);
        return cursor;
    }
    QImage image;
    if (!image.load(QString::fromStdString(file)) || image.isNull())
        core::raise(core::vbErrInvalidPicture);
    const gdi::HBITMAP bitmap = ui::toDibSection(image);
    if (!bitmap)
        core::raise(core::vbErrOutOfMemory);
    auto picture = std::make_shared<ole::StdPicture>(bitmap, 0, true);
    picture->Transparent(hasTransparentPixels(image));
    return picture;
}

} // namespace platform::forms
