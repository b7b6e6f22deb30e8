// The image button's alpha path (a 48 x 48 picture with an alpha channel
// blended into the button's surface at opacity 200) against QPainter drawing
// the same picture at that opacity, as a ratio of one run.
#include "app/controls/common/imagebutton/rxbuttonEffects.h"
#include "app/controls/common/imagebutton/rxbuttonPaint.h"
#include "platform/gdi/Gdi.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Both benchmarks build the same pixels with picturePixel and blend them at (8, 8) into a 64 x 64
// surface of 32 bits; 8 + 48 = 56, so nothing is clipped. Pictures, surfaces and lookup tables are
// made before the timed loops, and each pass blends over the result of the one before. main runs
// both through one RatioReporter, which then gives their ratio by name.
constexpr int kSide = 48;
constexpr int kSurface = 64;
constexpr int kOpacity = 200;

// Pixel (x, y) of the picture: a colour ramp whose alpha rises to the right.
uint32_t picturePixel(int x, int y)
{
    // Straight alpha, not multiplied into the colours: x = 0 gives 0, x = 23 gives 5865 / 47 = 124
    // and x = 47 gives 255. The colour ramps end at 47 * 5 = 235, so no channel spills into its
    // neighbour.
    const uint32_t alpha = static_cast<uint32_t>(x * 255 / (kSide - 1));
    return alpha << 24 | static_cast<uint32_t>(x * 5) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80;
}

void BM_ImageButtonAlphaPicture(benchmark::State& state)
{
    using namespace platform::gdi;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = kSide;
    // The negative height makes the rows top-down, so row y starts at p[y * kSide].
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            p[y * kSide + x] = picturePixel(x, y);
    const auto picture = std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);

    BITMAPINFO surfaceInfo {};
    surfaceInfo.bmiHeader.biWidth = kSurface;
    surfaceInfo.bmiHeader.biHeight = -kSurface;
    surfaceInfo.bmiHeader.biBitCount = 32;
    const DibSectionDC surface(0, surfaceInfo);
    rxbuttonModel tables;
    rxbuttonPaint::BuildPictureTables(tables);
    rxbuttonPaint::PictureLook look;
    look.opacity = kOpacity;
    // The look holds bare pointers into tables, which must be filled first and outlive the
    // drawing.
    look.brightenTable = tables.BrightenTable.data();
    look.darkenTable = tables.DarkenTable.data();
    for (auto _ : state) {
        rxbuttonPaint::DrawPictureAlpha(surface.dc(), 8, 8, kSide, kSide, picture, -1, look);
        benchmark::DoNotOptimize(surface.bits());
    }
}
BENCHMARK(BM_ImageButtonAlphaPicture);

void BM_QPainterDrawImage(benchmark::State& state)
{
    QImage picture(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            picture.setPixel(x, y, picturePixel(x, y));
    // Done ahead of the loop so that premultiplying the colours is not timed.
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage surface(kSurface, kSurface, QImage::Format_RGB32);
    surface.fill(Qt::gray);
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.setOpacity(kOpacity / 255.0);
        painter.drawImage(8, 8, picture);
        painter.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_QPainterDrawImage);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ImageButtonAlphaPicture", "BM_QPainterDrawImage");
    benchmark::Shutdown();
    return 0;
}
