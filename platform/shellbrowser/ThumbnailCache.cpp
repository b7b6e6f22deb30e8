/*
 * Keeps decoded thumbnails within a byte bound and makes them from picture files. A caller forms a
 * key from the file's present state, looks it up, and on a miss decodes the file and puts the
 * result in. The map finds an entry and the list holds the order of use; both must hold the same
 * keys, and bytes_ must equal the sum of the images held.
 */
#include "platform/shellbrowser/ThumbnailCache.h"

#include "platform/core/FileBytes.h"
#include "platform/gdiplus/ImageReaders.h"

#include <filesystem>
#include <span>

namespace platform::shellbrowser {

namespace {

// A picture file beyond this is not read for a thumbnail.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

size_t bytesOf(const QImage& image)
{
    return size_t(image.sizeInBytes());
}

} // namespace

ThumbnailCache::ThumbnailCache(size_t boundBytes)
    : bound_(boundBytes)
{
}

const QImage* ThumbnailCache::find(const ThumbnailKey& key)
{
    auto found = byKey_.find(key);
    if (found == byKey_.end())
        return nullptr;
    // splice() moves the node without invalidating iterators, so the entry's used stays good. The
    // pointer returned lasts until put() replaces or evicts that entry.
    order_.splice(order_.begin(), order_, found->second.used);
    return &found->second.image;
}

void ThumbnailCache::put(const ThumbnailKey& key, QImage image)
{
    if (auto old = byKey_.find(key); old != byKey_.end()) {
        bytes_ -= bytesOf(old->second.image);
        order_.erase(old->second.used);
        byKey_.erase(old);
    }
    const size_t size = bytesOf(image);
    // An image larger than the whole bound is not kept, and an older one under its key is already
    // gone.
    if (size > bound_)
        return;
    order_.push_front(key);
    byKey_.emplace(key, Held { std::move(image), order_.begin() });
    bytes_ += size;
    // With a bound of 100, 60 (oldest) and 30 held, adding 40 makes 130; dropping the 60 leaves
    // 70. The new entry is at the front and fits the bound alone, so it survives.
    while (bytes_ > bound_ && !order_.empty()) {
        auto last = byKey_.find(order_.back());
        bytes_ -= bytesOf(last->second.image);
        byKey_.erase(last);
        order_.pop_back();
    }
}

std::optional<ThumbnailKey> thumbnailKeyOf(const std::string& path, int side)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec)
        return std::nullopt;
    return ThumbnailKey { path, size, int64_t(time.time_since_epoch().count()), side };
}

std::optional<QImage> decodeThumbnail(const std::string& path, int side)
{
    if (side <= 0)
        return std::nullopt;
    std::error_code ec;
    // On an error file_size() returns the largest value, so either test refuses the file.
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec)
        return std::nullopt;
    const std::optional<std::string> data = core::readFileStart(path, kMaxFileBytes);
    if (!data)
        return std::nullopt;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data->data()), data->size());
    gdiplus::DecodedImage decoded;
    // FF D8 opens a JPEG file, which has a reader that can decode at a reduced size.
    const bool jpeg = bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
    const gdiplus::DecodeStatus status
        = jpeg ? gdiplus::readJpegScaled(bytes, uint32_t(side), decoded) : gdiplus::readImage(bytes, decoded);
    if (status.status != gdiplus::Ok || !decoded.pixels.width())
        return std::nullopt;
    const gdiplus::ArgbSurface& pixels = decoded.pixels;
    // This image borrows the decoded pixels, so decoded must live until the scaled copy is made.
    // With side 100, a 400 × 200 picture becomes 100 × 50.
    const QImage whole(reinterpret_cast<const uchar*>(pixels.pixels()), int(pixels.width()),
        int(pixels.height()), int(pixels.width() * 4), QImage::Format_ARGB32);
    return whole.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace platform::shellbrowser
