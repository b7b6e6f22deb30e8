#include "platform/forms/LoadPicture.h"

#include "platform/core/VbError.h"
#include "platform/gdi/Bitmaps.h"

#include <QImage>

#include <cstring>
#include <filesystem>

namespace platform::forms {

ole::Picture LoadPicture(const std::string& file)
{
    if (file.empty())
        return nullptr;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        core::raise(core::vbErrFileNotFound);
    QImage image;
    if (!image.load(QString::fromStdString(file)) || image.isNull())
        core::raise(core::vbErrInvalidPicture);
    image = image.convertToFormat(QImage::Format_ARGB32);
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = image.width();
    info.bmiHeader.biHeight = -image.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const gdi::HBITMAP bitmap = gdi::CreateDIBSection(0, &info, gdi::DIB_RGB_COLORS, &bits);
    if (!bitmap)
        core::raise(core::vbErrOutOfMemory);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(bits) + static_cast<size_t>(y) * image.width() * 4, image.constScanLine(y),
            static_cast<size_t>(image.width()) * 4);
    return std::make_shared<ole::StdPicture>(bitmap, 0, true);
}

} // namespace platform::forms
