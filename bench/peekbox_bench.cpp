// The preview control as ratios of one run. A 1920 x 1080 capture shown in
// the preview (imported as a picture, drawn into the back buffer at 1:1 or at
// half size, shown), and our drawing of it alone into a 32-bit section,
// against QPainter::drawImage of the same picture at the same size onto a
// premultiplied QImage, smooth as our default drawing is. Then importing a
// 4000 x 3000 JPEG against loading it and drawing it into a section of the
// fitted size, and one tick of a 200-frame GIF against selecting the frame
// and drawing it into such a section (both references our own layer).
#include "peekbox/Peekbox.h"
#include "platform/forms/Form.h"
#include "platform/gdi/DibSectionDC.h"
#include "platform/gdiplus/GdiplusStartup.h"
#include "platform/gdiplus/GraphicsFunctions.h"
#include "platform/gdiplus/ImageFunctions.h"
#include "platform/ui/Application.h"

#include "bench/RatioReporter.h"
#include "bench/WindowCapturePicture.h"
#include "platform/ole/ObjectVariants.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

const std::filesystem::path& folder()
{
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / ("bench_peekbox_" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

// ImageMagick's pictures, made once.
std::string made(const std::string& name, const std::string& convertArguments)
{
    const std::string path = (folder() / name).string();
    if (!std::filesystem::exists(path)
        && std::system(("convert " + convertArguments + " " + path).c_str()) != 0)
        std::abort();
    return path;
}
const std::string& photo()
{
    static const std::string path
        = made("photo.jpg", "-size 4000x3000 gradient:navy-orange -swirl 200 -quality 90");
    return path;
}
const std::string& animation()
{
    static const std::string path
        = made("frames.gif", "-size 320x240 gradient:red-blue -duplicate 199 -delay 5 +dither -colors 32");
    return path;
}

class BenchHost : public forms::Form {
public:
    BenchHost()
        : Form("BenchHost")
    {
        ScaleMode(forms::vbPixels);
    }
    Peekbox* viewer = nullptr;

protected:
    void createControls() override
    {
        viewer = &add<Peekbox>("Viewer");
        viewer->Move(0, 0, 640, 480);
    }
};

Peekbox& viewer()
{
    static BenchHost* form = [] {
        auto* f = new BenchHost;
        f->Load();
        return f;
    }();
    return *form->viewer;
}

// A 32-bit section in a memory device context, as the control's buffer.
gdi::DibSectionDC section(int w, int h)
{
    gdi::BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return gdi::DibSectionDC(0, info);
}

void draw(const gdi::DibSectionDC& target, gdiplus::GpImage* image, int w, int h)
{
    gdiplus::GpGraphics* graphics = nullptr;
    gdiplus::GdipCreateFromHDC(target.dc(), &graphics);
    gdiplus::GdipDrawImageRectI(graphics, image, 0, 0, w, h);
    gdiplus::GdipDeleteGraphics(graphics);
}

constexpr int kCaptureWidth = 1920, kCaptureHeight = 1080;

const ole::Picture& capture()
{
    static const ole::Picture picture = windowCapturePicture(kCaptureWidth, kCaptureHeight);
    return picture;
}

// The capture shown with the buffer as wide as the argument.
void BM_PreviewShowCapture(benchmark::State& state)
{
    Peekbox& p = viewer();
    const int32_t keep = p.MaxRenderWidth();
    p.MaxRenderWidth(int32_t(state.range(0)));
    p.MaxRenderHeight(int32_t(state.range(0)));
    const core::Variant picture = ole::pictureVariant(capture());
    for (auto _ : state)
        benchmark::DoNotOptimize(p.ImportImageStdPicture(picture));
    p.MaxRenderWidth(keep);
    p.MaxRenderHeight(keep);
}
BENCHMARK(BM_PreviewShowCapture)
    ->Arg(1920)
    ->Arg(960)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_DrawCapture(benchmark::State& state)
{
    const gdiplus::GdiplusSession session;
    gdiplus::GpImage* image = nullptr;
    gdiplus::GdipCreateBitmapFromHBITMAP(capture()->Handle(), 0, &image);
    const int w = int(state.range(0)), h = w * kCaptureHeight / kCaptureWidth;
    const gdi::DibSectionDC target = section(w, h);
    for (auto _ : state)
        draw(target, image, w, h);
    gdiplus::GdipDisposeImage(image);
}
BENCHMARK(BM_DrawCapture)
    ->Arg(1920)
    ->Arg(960)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_QPainterDrawCapture(benchmark::State& state)
{
    // The same pixels: a top-down 32-bit DIB has QImage's RGB32 layout.
    QImage picture(kCaptureWidth, kCaptureHeight, QImage::Format_RGB32);
    gdi::BITMAPINFO info {};
    info.bmiHeader.biWidth = kCaptureWidth;
    info.bmiHeader.biHeight = -kCaptureHeight;
    info.bmiHeader.biBitCount = 32;
    gdi::GetDIBits(0, capture()->Handle(), 0, kCaptureHeight, picture.bits(), &info, gdi::DIB_RGB_COLORS);
    const int w = int(state.range(0)), h = w * kCaptureHeight / kCaptureWidth;
    QImage target(w, h, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, w, h), picture);
    }
}
BENCHMARK(BM_QPainterDrawCapture)
    ->Arg(1920)
    ->Arg(960)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_ImportImage(benchmark::State& state)
{
    Peekbox& p = viewer();
    for (auto _ : state)
        benchmark::DoNotOptimize(p.ImportImage(photo()));
    state.counters["buffer"] = p.MaxRenderWidth();
}
BENCHMARK(BM_ImportImage)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BareLoadAndDraw(benchmark::State& state)
{
    const gdiplus::GdiplusSession session;
    // The fitted size the control's buffer has.
    const int w = viewer().MaxRenderWidth(), h = w * 3 / 4;
    for (auto _ : state) {
        gdiplus::GpImage* image = nullptr;
        gdiplus::GdipLoadImageFromFile(photo(), &image);
        draw(section(w, h), image, w, h);
        gdiplus::GdipDisposeImage(image);
    }
}
BENCHMARK(BM_BareLoadAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_AnimationTick(benchmark::State& state)
{
    Peekbox& p = viewer();
    p.ImportImage(animation());
    p.PauseAnimation();
    for (auto _ : state)
        p.tmrGif_Timer();
    state.counters["frames"] = p.ImageFrames();
}
BENCHMARK(BM_AnimationTick)->Unit(benchmark::kMicrosecond);

void BM_BareFrameDraw(benchmark::State& state)
{
    const gdiplus::GdiplusSession session;
    gdiplus::GpImage* image = nullptr;
    gdiplus::GdipLoadImageFromFile(animation(), &image);
    uint32_t frames = 0;
    gdiplus::GdipImageGetFrameCount(image, &gdiplus::FrameDimensionTime, &frames);
    const gdi::DibSectionDC buffer = section(320, 240);
    uint32_t frame = 0;
    for (auto _ : state) {
        gdiplus::GdipImageSelectActiveFrame(image, &gdiplus::FrameDimensionTime, frame);
        draw(buffer, image, 320, 240);
        frame = (frame + 1) % frames;
    }
    gdiplus::GdipDisposeImage(image);
}
BENCHMARK(BM_BareFrameDraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    // Made before the clocks run.
    photo();
    animation();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\nThe capture in the preview and drawn alone, against QPainter::drawImage at the same size:\n");
    for (const std::string size : { "1920", "960" }) {
        // Real time: QPainter scales on several threads.
        const std::string clock = "/process_time/real_time", qt = "BM_QPainterDrawCapture/" + size + clock;
        reporter.printRatio("BM_PreviewShowCapture/" + size + clock, qt);
        reporter.printRatio("BM_DrawCapture/" + size + clock, qt);
    }
    std::printf("Against our own layer:\n");
    reporter.printRatio("BM_ImportImage/min_time:2.000", "BM_BareLoadAndDraw/min_time:2.000");
    reporter.printRatio("BM_AnimationTick", "BM_BareFrameDraw");
    benchmark::Shutdown();
    std::filesystem::remove_all(folder());
    return 0;
}
