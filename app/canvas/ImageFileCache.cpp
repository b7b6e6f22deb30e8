/*
 * Looks a picture up by path and decodes the file again only when its size or time stamp differs
 * from the stored entry.
 */
#include "app/canvas/ImageFileCache.h"

namespace gp = platform::gdiplus;

gp::GpImage* ImageFileCache::image(const std::string& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        files_.erase(path);
        return nullptr;
    }
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, ec);
    auto found = files_.find(path);
    if (found != files_.end() && found->second.size == size && found->second.modified == modified)
        return found->second.image.get();
    gp::GpImage* loaded = nullptr;
    if (gp::GdipLoadImageFromFile(path, &loaded) != gp::Ok)
        loaded = nullptr;
    Entry& entry = files_[path];
    // A failed decode is stored too, as a null picture, so an unchanged bad file is not decoded
    // again.
    entry = Entry { size, modified, gp::ImagePtr(loaded) };
    return loaded;
}
