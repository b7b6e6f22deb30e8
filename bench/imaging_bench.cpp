// The drop shadow (M = 3) and the grey-scale drawing of a capture-sized
// picture, against a plain 32-bit copy of the same picture: compare the times
// of one size as ratios.
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/KeyColor.h"
#include "app/imaging/ModGrayscale.h"
#include "platform/gdi/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace platform::gdi;

namespace {

// A capture: a gradient with KeyColor corners, as a window with rounded
// corners leaves them.
struct Capture {
    int w, h;
    HBITMAP bitmap = 0;
    HDC dc = 0;
    HGDIOBJ old = 0;
    Capture(int w_, int h_)
        : w(w_)
        , h(h_)
    {
        BITMAPINFO info {};
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* p = static_cast<uint32_t*>(bits);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool corner = (x < 12 || x >= w - 12) && (y < 12 || y >= h - 12);
                p[static_cast<size_t>(y) * w + x] = corner
                    ? 0xFFFF00FFu
                    : 0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | 0x60;
            }
        dc = CreateCompatibleDC(0);
    }
    // A bitmap goes into one device context at a time: select it only where
    // the picture is drawn from or onto its context.
    void select() { old = SelectObject(dc, bitmap); }
    ~Capture()
    {
        if (old)
            SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
}

void BM_DropShadow(benchmark::State& state)
{
    Capture capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto source = std::make_shared<cAlphaDIBSection>();
    source->CreateFromHBitmap(capture.bitmap);
    for (auto _ : state) {
        // As the capture run drives it: source, key colour, settings, shadow.
        CDIBShadowCreator shadow;
        shadow.DibSource(source);
        shadow.TransparentColor(KeyColor);
        shadow.MatrixSize(3);
        shadow.CreateShadow();
        benchmark::DoNotOptimize(shadow.DibResult()->DIBSectionBitsPtr());
    }
}
BENCHMARK(BM_DropShadow)->Apply(sizes);

void BM_CreateShadowOnly(benchmark::State& state)
{
    Capture capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto source = std::make_shared<cAlphaDIBSection>();
    source->CreateFromHBitmap(capture.bitmap);
    CDIBShadowCreator shadow;
    shadow.DibSource(source);
    shadow.TransparentColor(KeyColor);
    shadow.MatrixSize(3);
    for (auto _ : state) {
        shadow.CreateShadow();
        benchmark::DoNotOptimize(shadow.DibResult()->DIBSectionBitsPtr());
    }
}
BENCHMARK(BM_CreateShadowOnly)->Apply(sizes);

void BM_DrawGrayscale(benchmark::State& state)
{
    Capture capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Capture target(capture.w, capture.h);
    target.select();
    for (auto _ : state)
        benchmark::DoNotOptimize(ModGrayscale::DrawGrayscale(target.dc, capture.bitmap, 0, 0, -1, -1));
}
BENCHMARK(BM_DrawGrayscale)->Apply(sizes);

void BM_Copy32(benchmark::State& state)
{
    Capture capture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Capture target(capture.w, capture.h);
    capture.select();
    target.select();
    for (auto _ : state)
        benchmark::DoNotOptimize(BitBlt(target.dc, 0, 0, capture.w, capture.h, capture.dc, 0, 0, SRCCOPY));
}
BENCHMARK(BM_Copy32)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
