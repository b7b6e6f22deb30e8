#include "platform/forms/LoadPicture.h"

#include "platform/core/VbError.h"
#include "platform/ui/internal/GdiImage.h"

#include <QImage>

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
    const gdi::HBITMAP bitmap = ui::toDibSection(image);
    if (!bitmap)
        core::raise(core::vbErrOutOfMemory);
    return std::make_shared<ole::StdPicture>(bitmap, 0, true);
}

} // namespace platform::forms
