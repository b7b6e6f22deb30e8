// The capture run's drop-shadow stage on a full-screen capture with rounded
// (KeyColor) corners, as the run drives it on the capture buffer, against a
// plain copy of the same picture back into the buffer (what every stage's
// commit costs), with the shadow on and off; the shadow maker alone, in the stage's order and in its
// interface's, for comparison. Compare the times of one size as ratios.
#include "app/capture/ModCapDC.h"
#include "app/imaging/CDIBShadowCreator.h"
#include "app/imaging/KeyColor.h"
#include "app/profiles/run/ModCaptureStages.h"
#include "bench/RatioReporter.h"
#include "bench/WindowCapturePicture.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Application.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace platform;

namespace {

class Boxes : public forms::Form {
public:
    Boxes()
        : Form("FrmCapsilo")
    {
    }
    forms::PictureBox* CapturedPic = nullptr;
    forms::PictureBox* DCPic = nullptr;

protected:
    void createControls() override
    {
        CapturedPic = &add<forms::PictureBox>("CapturedPic");
        CapturedPic->BorderStyle(0);
        CapturedPic->Appearance(0);
        CapturedPic->AutoSize(true);
        DCPic = &add<forms::PictureBox>("DCPic");
    }
};

// Only the buffer and its copy: the shadow stage reaches nothing else.
class ShadowHost : public CaptureStageHost {
public:
    explicit ShadowHost(Boxes& boxes)
        : boxes_(boxes)
    {
    }
    forms::PictureBox& CapturedPic() override { return *boxes_.CapturedPic; }
    forms::PictureBox& tmpPicBoxGray() override { return *boxes_.DCPic; }
    forms::PictureBox& PicCaptionTemp() override { return *boxes_.DCPic; }
    ole::Picture CopyDCPicture() override
    {
        return ModCapDC::CopyDCPicture(*boxes_.CapturedPic, *boxes_.DCPic);
    }
    int16_t WatermarkPos() const override { return 0; }
    int16_t WatermarkTransparenz() const override { return 255; }
    std::string WatermarkPath() const override { return {}; }
    std::string LanguageFile() const override { return {}; }

private:
    Boxes& boxes_;
};

// The first-run profile's shadow on a white background.
clsMakro shadowProfile()
{
    clsMakro makro;
    makro.DropShadow = 1;
    makro.DropShadowLeft = 1;
    makro.DropShadowTop = 1;
    makro.DropShadowSize = 3;
    makro.DropShadowOpacity = 127;
    makro.CapBackColor = 0xFFFFFF;
    return makro;
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1920, 1080 })->Unit(benchmark::kMillisecond);
}

// The buffer as the capture source leaves it; not timed.
template <class Stage> void onCapture(benchmark::State& state, Stage&& stage)
{
    Boxes boxes;
    boxes.Load();
    ShadowHost host(boxes);
    const ole::Picture picture
        = windowCapturePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    forms::PictureBox& buffer = *boxes.CapturedPic;
    for (auto _ : state) {
        state.PauseTiming();
        buffer.BackColor(KeyColor);
        buffer.Width(15);
        buffer.Height(15);
        buffer.Picture(picture);
        state.ResumeTiming();
        stage(host);
        benchmark::DoNotOptimize(buffer.Picture().get());
    }
    boxes.Unload();
}

void BM_ShadowStage(benchmark::State& state)
{
    const clsMakro makro = shadowProfile();
    onCapture(state, [&](ShadowHost& host) { ModCaptureStages::AddShadow(host, makro); });
}
BENCHMARK(BM_ShadowStage)->Apply(sizes);

// The desktop profile's run: the stage with its switch off still keys the
// corners to CapBackColor.
void BM_ShadowStageOff(benchmark::State& state)
{
    clsMakro makro = shadowProfile();
    makro.DropShadow = 0;
    onCapture(state, [&](ShadowHost& host) { ModCaptureStages::AddShadow(host, makro); });
}
BENCHMARK(BM_ShadowStageOff)->Apply(sizes);

void BM_PlainCopy(benchmark::State& state)
{
    onCapture(state, [](ShadowHost& host) { host.CapturedPic().Picture(host.CopyDCPicture()); });
}
BENCHMARK(BM_PlainCopy)->Apply(sizes);

// The maker alone with the first-run shadow: the key and the source in the
// stage's order (key first: the source is prepared once) or in the order
// its interface describes (the source is prepared twice, first for its
// top-left pixel's colour).
void shadowMaker(benchmark::State& state, bool keyFirst)
{
    const ole::Picture picture
        = windowCapturePicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    auto source = std::make_shared<cAlphaDIBSection>();
    source->CreateFromPicture(picture);
    for (auto _ : state) {
        CDIBShadowCreator shadow;
        if (keyFirst)
            shadow.TransparentColor(KeyColor);
        shadow.DibSource(source);
        if (!keyFirst)
            shadow.TransparentColor(KeyColor);
        shadow.offsetX(1);
        shadow.offsetY(1);
        shadow.MatrixSize(3);
        shadow.Opacity(127);
        shadow.ShadowColor(0);
        shadow.CreateShadow();
        benchmark::DoNotOptimize(shadow.DibResult()->DIBSectionBitsPtr());
    }
}

void BM_ShadowMaker(benchmark::State& state)
{
    shadowMaker(state, true);
}
BENCHMARK(BM_ShadowMaker)->Apply(sizes);

void BM_ShadowMakerSourceThenKey(benchmark::State& state)
{
    shadowMaker(state, false);
}
BENCHMARK(BM_ShadowMakerSourceThenKey)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ShadowStage/1920/1080", "BM_PlainCopy/1920/1080");
    reporter.printRatio("BM_ShadowStageOff/1920/1080", "BM_PlainCopy/1920/1080");
    reporter.printRatio("BM_ShadowMaker/1920/1080", "BM_PlainCopy/1920/1080");
    reporter.printRatio("BM_ShadowMakerSourceThenKey/1920/1080", "BM_PlainCopy/1920/1080");
    benchmark::Shutdown();
    return 0;
}
