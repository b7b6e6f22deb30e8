// BitBlt SRCCOPY between two 32-bit DIB sections of a screen's size, against
// a plain memcpy of the same bytes: compare the times of one size as ratios.
// A screen's picture shrunk with HALFTONE, as the preview shows a capture
// to fit, beside them.
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform::gdi;

namespace {

struct Section {
    HBITMAP bitmap = 0;
    HDC dc = 0;
    HGDIOBJ old = 0;
    void* bits = nullptr;
    size_t bytes = 0;

    // height > 0 gives bottom-up rows.
    Section(int w, int h)
    {
        BITMAPINFO info {};
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bytes = static_cast<size_t>(w) * 4 * static_cast<size_t>(h < 0 ? -h : h);
        auto* p = static_cast<std::uint32_t*>(bits);
        for (size_t i = 0; i < bytes / 4; ++i)
            p[i] = static_cast<std::uint32_t>(i * 2654435761u);
        dc = CreateCompatibleDC(0);
        old = SelectObject(dc, bitmap);
    }
    ~Section()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
}

void blit(benchmark::State& state, bool sameOrder)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Section from(w, -h), to(w, sameOrder ? -h : h);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitBlt(to.dc, 0, 0, w, h, from.dc, 0, 0, SRCCOPY));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(from.bytes));
}

void BM_BitBltSrcCopy(benchmark::State& state)
{
    blit(state, true);
}
BENCHMARK(BM_BitBltSrcCopy)->Apply(sizes);

// Top-down onto bottom-up, as a capture goes into a program's DIB.
void BM_BitBltSrcCopyMixedRowOrder(benchmark::State& state)
{
    blit(state, false);
}
BENCHMARK(BM_BitBltSrcCopyMixedRowOrder)->Apply(sizes);

void BM_Memcpy(benchmark::State& state)
{
    const size_t bytes = static_cast<size_t>(state.range(0)) * 4 * static_cast<size_t>(state.range(1));
    std::vector<std::uint8_t> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

void BM_StretchHalftone(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    Section from(1920, -1080), to(w, h);
    SetStretchBltMode(to.dc, HALFTONE);
    for (auto _ : state) {
        benchmark::DoNotOptimize(StretchBlt(to.dc, 0, 0, w, h, from.dc, 0, 0, 1920, 1080, SRCCOPY));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchHalftone)->Args({ 640, 360 })->Args({ 1013, 570 })->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
