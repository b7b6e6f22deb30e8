#pragma once

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QThreadPool;

namespace platform::shellbrowser {

// Decodes thumbnails on a few worker threads and hands each result to the
// UI thread. Work is done front first; a new folder drops what the last
// one still had queued, and results of dropped work never arrive.
class ThumbnailWorkers : public QObject {
public:
    // done runs on the UI thread: the path and its thumbnail (null when the
    // file gave none).
    using Done = std::function<void(const std::string& path, const QImage& image)>;
    ThumbnailWorkers(QObject* parent, Done done, int threads = 2);
    ~ThumbnailWorkers() override;

    // Drops the queued work and the results still under way.
    void drop();
    // Queues the paths (those already queued move to the front).
    void request(const std::vector<std::string>& paths, int side, bool atFront);
    size_t queued() const;
    // Waits for the workers to finish (tests and benches).
    void waitIdle();

private:
    struct Shared;
    void startWorkers();

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QThreadPool> pool_;
    Done done_;
    int threads_;
};

} // namespace platform::shellbrowser
