/*
 * Turns picture files, icon files and GDI handles into QIcons kept by command id. Each loader
 * decodes its input first and then calls store(), which alone writes the map and runs the change
 * callback, so a failed load leaves the map as it was. The two picture file loaders also pass the
 * image through masked().
 */
#include "platform/ribbon/IconStore.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/internal/GdiImage.h"

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

namespace platform::ribbon {

namespace {

QImage imageOfHandle(gdi::HGDIOBJ handle)
{
    if (auto bitmap = gdi::lookup<gdi::BitmapObject>(handle))
        return ui::toQImageWithAlpha(*bitmap);
    gdi::ICONINFO info {};
    if (!handle || !gdi::GetIconInfo(handle, &info))
        return {};
    QImage image;
    if (auto color = gdi::lookup<gdi::BitmapObject>(info.hbmColor))
        image = ui::toQImageWithAlpha(*color);
    // GetIconInfo hands out bitmaps that the caller owns, so both are deleted once the pixels are
    // read.
    gdi::DeleteObject(info.hbmColor);
    gdi::DeleteObject(info.hbmMask);
    return image;
}

} // namespace

IconStore::IconStore(std::function<void()> changed)
    : changed_(std::move(changed))
{
}

// Defined here, where QIcon is complete: the header only declares it, and unique_ptr needs the
// full type to delete.
IconStore::~IconStore() = default;

bool IconStore::LoadPictureFile(const std::string& path, int32_t commandId, int32_t)
{
    QImage image;
    if (!image.load(QString::fromStdString(path)))
        return false;
    return store(commandId, QIcon(QPixmap::fromImage(masked(std::move(image)))));
}

bool IconStore::LoadPicture(const std::string& path, const std::vector<int32_t>& commandIds, int32_t)
{
    QImage image;
    if (commandIds.empty() || !image.load(QString::fromStdString(path)))
        return false;
    image = masked(std::move(image));
    const int n = static_cast<int>(commandIds.size());
    // Integer division: a strip 70 wide for 4 ids gives pictures 17 wide and leaves out the last 2
    // columns; fewer columns than ids gives 0 and fails.
    const int w = image.width() / n;
    if (w < 1)
        return false;
    for (int i = 0; i < n; ++i)
        store(commandIds[static_cast<size_t>(i)],
            QIcon(QPixmap::fromImage(image.copy(i * w, 0, w, image.height()))));
    return true;
}

QImage IconStore::masked(QImage image) const
{
    if (!mask_)
        return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    // An OLE colour holds red in its low byte, so 0x0000FF gives the key 0xFFFF0000. Pixels are
    // compared with alpha forced to 255, so their own alpha does not matter.
    const QRgb key = qRgb(*mask_ & 0xFF, (*mask_ >> 8) & 0xFF, (*mask_ >> 16) & 0xFF);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return image;
}

bool IconStore::LoadIconFile(const std::string& path, int32_t commandId, int32_t)
{
    QImageReader reader(QString::fromStdString(path));
    QIcon icon;
    // imageCount() is 0 when the format cannot tell, so one read is tried in any case.
    for (int i = 0, n = std::max(1, reader.imageCount()); i < n; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return store(commandId, std::move(icon));
}

bool IconStore::AddPictureHandle(gdi::HGDIOBJ handle, int32_t commandId, int32_t)
{
    const QImage image = imageOfHandle(handle);
    return !image.isNull() && store(commandId, QIcon(QPixmap::fromImage(image)));
}

bool IconStore::store(int32_t commandId, QIcon icon)
{
    if (icon.isNull())
        return false;
    // Frees the id's former icon, so pointers icon() gave for it end here.
    icons_[commandId] = std::make_unique<QIcon>(std::move(icon));
    if (changed_)
        changed_();
    return true;
}

bool IconStore::Has(int32_t commandId) const
{
    return icons_.count(commandId) > 0;
}

const QIcon* IconStore::icon(int32_t commandId) const
{
    auto it = icons_.find(commandId);
    return it != icons_.end() ? it->second.get() : nullptr;
}

} // namespace platform::ribbon
