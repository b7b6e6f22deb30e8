// The shaped button's paint against QPainter drawing a similar face into a
// QImage of the same size, as ratios of one run: a 100 x 40 push button
// (style 1, focused, the nine-copy caption outline and the horizontal
// caption ramp), and a focused 100 x 100 diamond, whose focus mark is
// dotted twice. And the time for repainting 60 profile buttons.
// The gradient label's whole drawing (no caption, no border) at 300 x 24
// and 1000 x 600, linear at 45 degrees and four-corner, against a QPainter
// QLinearGradient fill of the same size.
#include "app/controls/button/Button.h"
#include "app/controls/common/gdxLabel.h"
#include "platform/forms/Form.h"
#include "platform/ui/Application.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The pointers in buttons are filled by createControls, so they can be used only once Load has
// run; host() takes care of that order.
class BenchHost : public platform::forms::Form {
public:
    BenchHost()
        : Form("BenchHost")
    {
    }
    std::vector<Button*> buttons;

protected:
    void createControls() override
    {
        // Index i holds the control named MButton(i + 1): buttons[0] is MButton1 and buttons[59]
        // is MButton60.
        for (int i = 0; i < 60; ++i)
            buttons.push_back(&add<Button>("MButton" + std::to_string(i + 1)));
    }
};

BenchHost& host()
{
    // Built on the first call, which comes from a running benchmark and so after main has made the
    // application. The form is never deleted, so no form destructor runs during static teardown.
    static BenchHost* form = [] {
        auto* f = new BenchHost;
        f->Load();
        return f;
    }();
    return *form;
}

// Sets up one button for the single-face benchmarks. The index is not checked and must be 0 to 59;
// each caller takes its own, so the rectangle and the diamond do not overwrite each other's shape.
Button& faceButton(int index, int32_t shape, int w, int h)
{
    Button& b = *host().buttons[index];
    // Move takes 15 units to the pixel: 100 x 40 pixels are passed as 1500 x 600.
    b.Move(0, 0, w * 15.0, h * 15.0);
    b.Let(&ButtonProps::ButtonShape, shape);
    b.Let(&ButtonProps::ButtonStyle, 1);
    b.Let(&ButtonProps::CaptionEffect, 3);
    b.Let(&ButtonProps::CaptionStyle, 1);
    b.Let(&ButtonProps::ForeColor, 0x202020u);
    b.Let(&ButtonProps::Caption, std::string("Rechteck"));
    // Focus is written straight into the state, so the focus mark belongs to the paint without a
    // shown window.
    b.state().HasFocus = true;
    return b;
}

void BM_ButtonPaint(benchmark::State& state)
{
    Button& b = faceButton(0, ShapeRectangle, 100, 40);
    for (auto _ : state)
        b.Paint();
}
BENCHMARK(BM_ButtonPaint);

// A similar face: a solid fill, two 3-D edges, nine outline copies and the
// caption, a ramp over the caption, and a dotted focus rectangle.
void qpainterFace(QImage& image, bool diamond)
{
    const int w = image.width(), h = image.height();
    QPainter p(&image);
    p.fillRect(0, 0, w, h, QColor(212, 208, 200));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    p.setFont(font);
    if (diamond) {
        // The far corners lie at w - 1 and h - 1, the last pixels inside the image: at 100 x 100
        // the points are (0,50), (50,99), (99,50) and (50,0).
        const QPoint points[] = { { 0, h / 2 }, { w / 2, h - 1 }, { w - 1, h / 2 }, { w / 2, 0 } };
        p.setPen(QColor(64, 64, 64));
        p.drawPolygon(points, 4);
    } else {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(w - 2, 0, w - 2, h - 2);
        p.drawLine(w - 2, h - 2, 0, h - 2);
        p.setPen(Qt::white);
        p.drawLine(w - 1, 0, 0, 0);
        p.drawLine(0, 0, 0, h - 1);
    }
    const QRect text(0, 0, w, h);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // The dark caption is redrawn after each white copy, so a later copy never ends up on
            // top of it. Nine passes make 18 text draws.
            p.setPen(Qt::white);
            p.drawText(text.translated(dx, dy), Qt::AlignCenter, "Rechteck");
            p.setPen(QColor(32, 32, 32));
            p.drawText(text, Qt::AlignCenter, "Rechteck");
        }
    QLinearGradient ramp(0, 0, w, 0);
    ramp.setColorAt(0, QColor(32, 32, 32));
    ramp.setColorAt(1, Qt::red);
    // The image is opaque, so the ramp covers its whole rectangle and not just the letters: at 100
    // x 40 that is 50 x 13 pixels from (25,13).
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(w / 4, h / 3, w / 2, h / 3, ramp);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    if (diamond) {
        const QPoint points[] = { { w - 6, h / 2 }, { w / 2, 5 }, { 5, h / 2 }, { w / 2, h - 6 } };
        p.drawPolygon(points, 4);
    } else {
        // A one-pixel pen outlines one pixel more than the given size: at 100 x 40 the 91 x 31
        // rectangle reaches from 4 to 95 and from 4 to 35, leaving four pixels free on every side.
        p.drawRect(4, 4, w - 9, h - 9);
    }
}

void BM_QPainterFace(benchmark::State& state)
{
    // Allocated once, outside the timing. It starts uninitialised, which is harmless because each
    // face begins by filling the whole image.
    QImage image(100, 40, QImage::Format_RGB32);
    for (auto _ : state) {
        qpainterFace(image, false);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterFace);

void BM_DiamondPaint(benchmark::State& state)
{
    Button& b = faceButton(1, ShapeDiamond, 100, 100);
    for (auto _ : state)
        b.Paint();
}
BENCHMARK(BM_DiamondPaint);

void BM_QPainterDiamond(benchmark::State& state)
{
    QImage image(100, 100, QImage::Format_RGB32);
    for (auto _ : state) {
        qpainterFace(image, true);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterDiamond);

// One iteration paints all 60 buttons, so the reported time is for the whole set; divide by 60 for
// one button.
void BM_Repaint60ProfileButtons(benchmark::State& state)
{
    std::vector<Button*> buttons = host().buttons;
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button& b = *buttons[i];
        // A 40-pixel step with 36-pixel buttons leaves gaps of four; the last button starts at 59
        // * 40 = 2360 pixels.
        b.Move(0, i * 40 * 15.0, 150 * 15.0, 36 * 15.0);
        b.Let(&ButtonProps::ButtonType, 1);
        b.Let(&ButtonProps::IsMakroButton, true);
        b.Let(&ButtonProps::ButtonStyle, 7);
        b.Let(&ButtonProps::Caption, "Profil " + std::to_string(i + 1));
    }
    for (auto _ : state)
        for (Button* b : buttons)
            b->Paint();
}
BENCHMARK(BM_Repaint60ProfileButtons)->Unit(benchmark::kMillisecond);

class LabelBenchHost : public platform::forms::Form {
public:
    LabelBenchHost()
        : Form("LabelBenchHost")
    {
    }
    gdxLabel* label = nullptr;

protected:
    void createControls() override { label = &add<gdxLabel>("LBench"); }
};

// Both label benchmarks share this one label, so size, colours and gradient type are set anew on
// each call. The benchmark's two arguments are width and height in pixels.
gdxLabel& benchLabel(const benchmark::State& state, int32_t gradientType)
{
    static LabelBenchHost* form = [] {
        auto* f = new LabelBenchHost;
        f->Load();
        return f;
    }();
    gdxLabel& label = *form->label;
    label.Move(0, 0, state.range(0) * 15.0, state.range(1) * 15.0);
    label.Let(&gdxLabelProps::Caption, std::string());
    // Red is in the low byte: 0x8C3C14 is red 20, green 60, blue 140, the same start colour as the
    // QPainter reference; 0xFFC896 matches its end colour 150, 200, 255.
    label.Let(&gdxLabelProps::Colour1, 0x8C3C14u);
    label.Let(&gdxLabelProps::Colour2, 0xFFC896u);
    label.Let(&gdxLabelProps::GradientType, gradientType);
    return label;
}

void BM_LabelLinear45(benchmark::State& state)
{
    gdxLabel& label = benchLabel(state, 1);
    // The assignment itself is what is timed, with no Paint call. The value is the same every
    // round, so the figure means something only while Let redraws for an unchanged value.
    for (auto _ : state)
        label.Let(&gdxLabelProps::GradientAngle, 45.0f);
}
BENCHMARK(BM_LabelLinear45)->Args({ 300, 24 })->Args({ 1000, 600 });

void BM_LabelFourCorner(benchmark::State& state)
{
    gdxLabel& label = benchLabel(state, 2);
    // Assigns the type benchLabel has already set; as with the angle, the redraw it sets off is
    // the measured work.
    for (auto _ : state)
        label.Let(&gdxLabelProps::GradientType, 2);
}
BENCHMARK(BM_LabelFourCorner)->Args({ 300, 24 })->Args({ 1000, 600 });

void BM_QLinearGradientFill(benchmark::State& state)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    QImage image(w, h, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        // The ramp runs from the bottom left to the top right corner, so both end colours are
        // reached at either size.
        QLinearGradient ramp(0, h, w, 0);
        ramp.setColorAt(0, QColor(20, 60, 140));
        ramp.setColorAt(1, QColor(150, 200, 255));
        p.fillRect(0, 0, w, h, ramp);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QLinearGradientFill)->Args({ 300, 24 })->Args({ 1000, 600 });

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a platform already set in the environment. This must come before
    // the application is made, since Qt picks its platform plugin then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ButtonPaint", "BM_QPainterFace");
    reporter.printRatio("BM_DiamondPaint", "BM_QPainterDiamond");
    // Args appends the sizes to the benchmark names, so these suffixes must match the registered
    // pairs. Both label gradients are divided by the same reference fill, giving four ratios.
    for (const char* size : { "/300/24", "/1000/600" }) {
        const std::string reference = std::string("BM_QLinearGradientFill") + size;
        reporter.printRatio(std::string("BM_LabelLinear45") + size, reference);
        reporter.printRatio(std::string("BM_LabelFourCorner") + size, reference);
    }
    benchmark::Shutdown();
    return 0;
}
