/*
 * Runs a queue of decoding jobs on a thread pool of its own. request() changes the queue and
 * starts workers; each worker loops, taking the front job, decoding it without the lock and
 * posting the image to this object's thread. drop() advances a generation number, and a posted
 * result whose number no longer matches is discarded there.
 */
#include "platform/shellbrowser/ThumbnailWorkers.h"

#include "platform/shellbrowser/ThumbnailCache.h"

#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <mutex>

namespace platform::shellbrowser {

// The state the workers and the owner share; its fields are read and written under lock.
struct ThumbnailWorkers::Shared {
    struct Job {
        std::string path;
        int side;
    };
    mutable std::mutex lock;
    std::deque<Job> jobs;
    uint64_t generation = 0;
    int running = 0;
};

ThumbnailWorkers::ThumbnailWorkers(QObject* parent, Done done, int threads)
    : QObject(parent)
    , shared_(std::make_shared<Shared>())
    , pool_(std::make_unique<QThreadPool>())
    , done_(std::move(done))
    , threads_(std::max(1, threads))
{
    pool_->setMaxThreadCount(threads_);
}

ThumbnailWorkers::~ThumbnailWorkers()
{
    // Emptying the queue first limits the wait to the jobs already being decoded.
    drop();
    pool_->waitForDone();
}

void ThumbnailWorkers::drop()
{
    const std::lock_guard hold(shared_->lock);
    shared_->jobs.clear();
    ++shared_->generation;
}

void ThumbnailWorkers::request(const std::vector<std::string>& paths, int side, bool atFront)
{
    {
        const std::lock_guard hold(shared_->lock);
        auto& jobs = shared_->jobs;
        // A path still queued is removed whatever its side, so the new request replaces the old
        // one.
        std::erase_if(jobs, [&](const Shared::Job& job) {
            return std::find(paths.begin(), paths.end(), job.path) != paths.end();
        });
        // Pushing to the front in reverse keeps the order: for a, b it pushes b, then a, and a is
        // decoded first.
        if (atFront)
            for (auto it = paths.rbegin(); it != paths.rend(); ++it)
                jobs.push_front({ *it, side });
        else
            for (const std::string& path : paths)
                jobs.push_back({ path, side });
    }
    startWorkers();
}

size_t ThumbnailWorkers::queued() const
{
    const std::lock_guard hold(shared_->lock);
    return shared_->jobs.size();
}

void ThumbnailWorkers::startWorkers()
{
    std::shared_ptr<Shared> shared = shared_;
    // The destructor waits for the workers, so this outlives them; what they
    // post dies with it.
    ThumbnailWorkers* self = this;
    std::unique_lock hold(shared->lock);
    // Running workers come back for more, so they count against the queue: with one running and
    // one job queued, none is started; with three queued and two threads, one is.
    while (shared->running < threads_ && shared->running < int(shared->jobs.size())) {
        ++shared->running;
        pool_->start([shared, self] {
            for (;;) {
                std::unique_lock take(shared->lock);
                if (shared->jobs.empty()) {
                    // Counted down under the same lock that saw the queue empty, so a later
                    // request() sees the lower count and starts a worker for its jobs.
                    --shared->running;
                    return;
                }
                const Shared::Job job = shared->jobs.front();
                shared->jobs.pop_front();
                // Read under the lock that took the job, so a drop() at any later moment makes the
                // numbers differ.
                const uint64_t generation = shared->generation;
                take.unlock();
                std::optional<QImage> image = decodeThumbnail(job.path, job.side);
                QImage result = image ? std::move(*image) : QImage();
                QMetaObject::invokeMethod(
                    self,
                    [shared, self, generation, path = job.path, result = std::move(result)] {
                        {
                            // The lock is released before done_ runs, because done_ may call
                            // request() or drop(), which take it again.
                            const std::lock_guard check(shared->lock);
                            if (shared->generation != generation)
                                return;
                        }
                        if (self->done_)
                            self->done_(path, result);
                    },
                    Qt::QueuedConnection);
            }
        });
    }
}

void ThumbnailWorkers::waitIdle()
{
    // Results already posted still need the event loop to be delivered.
    pool_->waitForDone();
}

} // namespace platform::shellbrowser
