// One pass of the scrolling capture's stitching on a tall canvas: the
// overlap search of a new view and its join (the canvas grows by the view's
// new rows, the view is drawn in, the surface becomes the picture), once
// as it was, with the plain search that reads and hashes the whole canvas
// and a commit that copies the image, and once with the search that keeps
// the canvas's row signatures and the commit that copies nothing. Report:
// plain_ms, cached_ms, their ratio, and the joins alone (plain_join_ms,
// cached_join_ms).
#include "app/capture/ModComparePic.h"
#include "platform/desktop/FakeDesktop.h"
#include "platform/forms/PictureBoxSurface.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using platform::forms::PictureBoxSurface;

constexpr int kWidth = 1920;
constexpr int kCanvasRows = 20000;
constexpr int kViewRows = 1080;
constexpr int kStep = 120;
constexpr int kPasses = 8;
constexpr double kTwips = PictureBoxSurface::kTwipsPerPixel;

// No two rows alike.
uint32_t pixelAt(int x, int y)
{
    return (static_cast<uint32_t>(y) * 2654435761u) ^ static_cast<uint32_t>(x * 40503);
}

void fillRows(PictureBoxSurface& box, int from, int rows)
{
    void* bits = nullptr;
    platform::gdi::BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const platform::gdi::HBITMAP bitmap
        = platform::gdi::CreateDIBSection(0, &info, platform::gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x)
            p[static_cast<size_t>(y) * kWidth + x] = pixelAt(x, from + y) & 0xFFFFFF;
    box.Width(kWidth * kTwips);
    box.Height(rows * kTwips);
    box.Picture(std::make_shared<platform::ole::StdPicture>(bitmap, 0, true));
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Timing {
    double pass = 0;
    double join = 0;
};

// kPasses views, each kStep rows below the last joined one.
template <class Search>
Timing passes(Search&& search, PictureBoxSurface& canvas, ModComparePic::OverlapSearch* cache)
{
    PictureBoxSurface view;
    view.BorderStyle(0);
    Timing timing;
    int32_t start = 0, joinedAt = kCanvasRows - kViewRows;
    for (int pass = 0; pass < kPasses; ++pass) {
        fillRows(view, joinedAt + kStep, kViewRows);
        const auto began = Clock::now();
        const int32_t overlap = search(view, start);
        start = overlap;
        if (overlap != joinedAt + kStep)
            return {};
        const auto joinBegan = Clock::now();
        canvas.Height((overlap + kViewRows) * kTwips);
        platform::gdi::BitBlt(
            canvas.hDC(), 0, overlap, kWidth, kViewRows, view.hDC(), 0, 0, platform::gdi::SRCCOPY);
        if (cache) {
            canvas.CommitImage();
            cache->Joined(canvas, overlap);
        } else {
            canvas.Picture(canvas.Image());
        }
        timing.join += msSince(joinBegan);
        timing.pass += msSince(began);
        joinedAt = overlap;
    }
    timing.pass /= kPasses;
    timing.join /= kPasses;
    return timing;
}

void BM_ScrollingPass(benchmark::State& bench)
{
    platform::desktop::setBackend(std::make_unique<platform::desktop::FakeDesktop>());
    Timing plain, cached;
    for (auto _ : bench) {
        PictureBoxSurface canvas;
        canvas.BorderStyle(0);
        canvas.AutoSize(true);
        fillRows(canvas, 0, kCanvasRows);
        plain = passes(
            [&](const PictureBoxSurface& view, int32_t& start) {
                return ModComparePic::FindPictureOverlap(canvas, view, start, 20);
            },
            canvas, nullptr);

        fillRows(canvas, 0, kCanvasRows);
        // As the first shot of the capture is committed.
        canvas.CommitImage();
        ModComparePic::OverlapSearch search;
        search.Read(canvas);
        cached = passes([&](const PictureBoxSurface& view,
                            int32_t& start) { return search.Find(canvas, view, start, 20); },
            canvas, &search);
    }
    bench.counters["plain_ms"] = plain.pass;
    bench.counters["cached_ms"] = cached.pass;
    bench.counters["ratio"] = plain.pass > 0 ? cached.pass / plain.pass : 0;
    bench.counters["plain_join_ms"] = plain.join;
    bench.counters["cached_join_ms"] = cached.join;
    if (plain.pass == 0 || cached.pass == 0)
        bench.SkipWithError("a view did not join where it belongs");
}

BENCHMARK(BM_ScrollingPass)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
