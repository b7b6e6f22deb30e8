#pragma once

#include <QImage>

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <tuple>

namespace platform::shellbrowser {

// Which thumbnail of which file: a file changed since (another size or
// time) or another thumbnail size is another key.
struct ThumbnailKey {
    std::string path;
    uintmax_t size = 0;
    int64_t time = 0;
    int side = 0;
    auto operator<=>(const ThumbnailKey&) const = default;
};

// Thumbnails by key, the least recently used let go once their bytes pass
// the bound. The UI thread's only.
class ThumbnailCache {
public:
    explicit ThumbnailCache(size_t boundBytes);

    const QImage* find(const ThumbnailKey& key);
    void put(const ThumbnailKey& key, QImage image);
    size_t bytes() const { return bytes_; }
    size_t count() const { return byKey_.size(); }
    size_t bound() const { return bound_; }

private:
    using Order = std::list<ThumbnailKey>;
    struct Held {
        QImage image;
        Order::iterator used;
    };
    size_t bound_;
    size_t bytes_ = 0;
    Order order_; // most recently used first
    std::map<ThumbnailKey, Held> byKey_;
};

// The key of a file now: nothing when it cannot be read.
std::optional<ThumbnailKey> thumbnailKeyOf(const std::string& path, int side);

// A file's picture fitted into side × side pixels; nothing for a file that
// is no picture, damaged, or beyond the readers' limits. Safe on any thread.
std::optional<QImage> decodeThumbnail(const std::string& path, int side);

} // namespace platform::shellbrowser
