// The thumbnails of a folder of large photos in the file list (worker threads,
// scaled JPEG decodes) against decoding each photo whole through the GDI+
// layer's readers, one after the other on one thread.
#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "platform/core/FileBytes.h"
#include "platform/forms/Form.h"
#include "platform/gdiplus/ImageReaders.h"
#include "platform/shellbrowser/JamShellList.h"
#include "platform/shellbrowser/ThumbnailCache.h"
#include "platform/shellbrowser/ThumbnailWorkers.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using platform::shellbrowser::JamShellList;

// Gives 200 if the variable is unset. Text that atoi() turns into 0, and numbers below 1, are
// raised to 1, so at least one photo exists.
int photoCount()
{
    const char* n = std::getenv("CAPSILO_BENCH_PHOTOS");
    return n ? std::max(1, std::atoi(n)) : 200;
}

// 4000 × 3000 photos with detail (a smooth fill would decode faster than any photo).
const fs::path& photos()
{
    // The initialiser runs on the first call only; both benchmarks and the clean-up in main() then
    // share one folder. The benchmarks call it before their loops, which keeps the encoding out of
    // the times.
    static const fs::path folder = [] {
        const fs::path dir = makeScratchFolder("thumbs");
        QImage photo(4000, 3000, QImage::Format_RGB32);
        uint32_t seed = 1;
        for (int y = 0; y < photo.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                // The seed starts at 1 and wraps at 32 bits, so the noise is the same on each run.
                // Its top bits add 0 to 15 to red and 0 to 63 to green, and & 255 wraps the
                // gradients: at x = 3999, red is at most 571 + 15 = 586, which becomes 74.
                seed = seed * 1103515245u + 12345u;
                row[x]
                    = qRgb((x / 7 + (seed >> 28)) & 255, (y / 5 + (seed >> 26)) & 255, ((x + y) / 9) & 255);
            }
        }
        const fs::path first = dir / "photo0000.jpg";
        photo.save(QString::fromStdString(first.string()), "JPG", 90);
        // Only the first photo is encoded; the rest are copies of its bytes under new names, so
        // the count starts at 1.
        for (int i = 1; i < photoCount(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "photo%04d.jpg", i);
            fs::copy_file(first, dir / name);
        }
        return dir;
    }();
    return folder;
}

// Hosts one list as large as the form itself. Thumbs is null until createControls() has run, so it
// is read only after Show().
class FrmBench : public platform::forms::Form {
public:
    FrmBench()
        : Form("FrmBench")
    {
        Move(0, 0, 15000, 11000);
    }
    JamShellList* Thumbs = nullptr;

protected:
    void createControls() override
    {
        Thumbs = &add<JamShellList>("Thumbs");
        Thumbs->Move(0, 0, 15000, 11000);
    }
};

// Times a folder from the creation of the form until as many thumbnails have arrived as the list
// has items, while a timer watches how long the UI thread is held up.
void BM_AllThumbnails(benchmark::State& state)
{
    const fs::path& folder = photos();
    for (auto _ : state) {
        FrmBench form;
        form.Show();
        JamShellList& list = *form.Thumbs;
        list.ThumbnailWidth(100);
        list.ThumbnailHeight(100);
        list.ViewStyle(0);
        list.Thumbnails(true);
        int arrived = 0;
        // Connected before Path() names the folder, so that no arrival is missed by the count.
        list.OnThumbnailUpdated = [&](int32_t) { ++arrived; };
        // The UI thread's longest time between two turns of its loop.
        QElapsedTimer beat;
        qint64 longest = 0;
        QTimer pulse;
        pulse.setInterval(1);
        // restart() returns the milliseconds since the previous turn and begins the next interval.
        // If the thread is blocked for 40 ms, the next timeout sees about 40 and keeps it as the
        // longest so far.
        QObject::connect(&pulse, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
        beat.start();
        pulse.start();
        list.Path(folder.string());
        // The loop has to keep processing events for the pulse to fire. It ends at once if the
        // list has no items.
        while (arrived < list.ItemsCount())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        pulse.stop();
        state.counters["longest_stall_ms"] = double(longest);
        state.counters["cache_bytes"] = double(list.thumbnailCache().bytes());
        state.counters["thumbnails"] = arrived;
        form.Unload();
    }
}
// Wall time is used because CPU time of the main thread would leave out the workers. Iterations(1)
// and UseRealTime() also add the suffixes that main() spells out in its ratio.
BENCHMARK(BM_AllThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_WholeDecodes(benchmark::State& state)
{
    const fs::path& folder = photos();
    for (auto _ : state) {
        int decoded = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            // The limit is 268435456 bytes (256 MiB). Reading the file is part of the time
            // measured.
            const auto bytes = platform::core::readFileStart(entry.path().string(), size_t(256) << 20);
            platform::gdiplus::DecodedImage image;
            const std::span<const uint8_t> span(
                reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
            // The comparison adds 1 for a photo decoded without error, so a counter below the
            // number of photos reveals failures.
            decoded += platform::gdiplus::readImage(span, image).status == platform::gdiplus::Ok;
        }
        state.counters["decoded"] = decoded;
    }
}
BENCHMARK(BM_WholeDecodes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// What the cache holds of 2000 thumbnails at zoom 200: its bound keeps it.
void BM_CacheAtZoom200(benchmark::State& state)
{
    for (auto _ : state) {
        // The bound is 67108864 bytes. One thumbnail has 200 x 150 x 4 = 120000 bytes of pixels,
        // so 2000 of them come to 240000000, and by pixel bytes alone 559 would fit.
        platform::shellbrowser::ThumbnailCache cache(size_t(64) << 20);
        const QImage thumb(200, 150, QImage::Format_ARGB32_Premultiplied);
        // Each key has a different name, so no put replaces an earlier entry.
        for (int i = 0; i < 2000; ++i)
            cache.put({ "photo" + std::to_string(i), 1, 1, 200 }, thumb);
        state.counters["cache_bytes"] = double(cache.bytes());
        state.counters["held"] = double(cache.count());
    }
}
BENCHMARK(BM_CacheAtZoom200)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    platform::ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_AllThumbnails/iterations:1/real_time", "BM_WholeDecodes/iterations:1/real_time");
    // The photos go only after all benchmarks have run, as they share the folder.
    std::error_code ec;
    fs::remove_all(photos(), ec);
    benchmark::Shutdown();
    return 0;
}
