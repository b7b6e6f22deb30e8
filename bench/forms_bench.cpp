// Painting a picture box's persistent image: the whole bitmap converted to an
// image before every paint, against its rows read in place, for a full
// repaint and a small damaged rectangle; compare the times of one size as
// ratios. And a freehand outline: lines added to a control array one by one,
// each shown by a repaint.
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Shape.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/internal/BitmapObject.h"
#include "platform/gdi/internal/HandleTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/internal/GdiImage.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

using namespace platform;

namespace {

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({ 1920, 1080 })->Args({ 3840, 2160 })->Unit(benchmark::kMillisecond);
}

// A persistent image as a picture box has it, with some drawing on it.
struct Surface {
    gdi::HBITMAP bitmap;
    std::shared_ptr<gdi::BitmapObject> object;
    QImage screen;
    Surface(int w, int h)
        : bitmap(gdi::CreateCompatibleBitmap(0, w, h))
        , object(gdi::lookup<gdi::BitmapObject>(bitmap))
        , screen(w, h, QImage::Format_RGB32)
    {
        auto* p = reinterpret_cast<uint32_t*>(object->bits());
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
            p[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
    ~Surface() { gdi::DeleteObject(bitmap); }
};

// The damaged rectangle: all of it, or a 64 x 64 square such as a moved
// cross-hair's end.
QRect damaged(const benchmark::State& state, bool small)
{
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    return small ? QRect(w / 2, h / 2, 64, 64) : QRect(0, 0, w, h);
}

void paintConverted(benchmark::State& state, bool small)
{
    Surface s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QRect area = damaged(state, small);
    for (auto _ : state) {
        QPainter painter(&s.screen);
        painter.setClipRect(area);
        painter.drawImage(QPoint(0, 0), ui::toQImage(*s.object));
    }
}

void paintInPlace(benchmark::State& state, bool small)
{
    Surface s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const QRect area = damaged(state, small);
    for (auto _ : state) {
        QPainter painter(&s.screen);
        painter.setClipRect(area);
        ui::drawBitmap(painter, QPoint(0, 0), *s.object, QRegion(area));
    }
}

void BM_FullRepaintConverted(benchmark::State& state)
{
    paintConverted(state, false);
}
BENCHMARK(BM_FullRepaintConverted)->Apply(sizes);

void BM_FullRepaintInPlace(benchmark::State& state)
{
    paintInPlace(state, false);
}
BENCHMARK(BM_FullRepaintInPlace)->Apply(sizes);

void BM_DamagedRectConverted(benchmark::State& state)
{
    paintConverted(state, true);
}
BENCHMARK(BM_DamagedRectConverted)->Apply(sizes);

void BM_DamagedRectInPlace(benchmark::State& state)
{
    paintInPlace(state, true);
}
BENCHMARK(BM_DamagedRectInPlace)->Apply(sizes);

// A full-screen overlay form with a picture box and the outline's line array.
class Overlay : public forms::Form {
public:
    Overlay()
        : Form("Overlay")
    {
        BorderStyle(forms::vbBSNone);
        StartUpPosition(forms::vbStartUpManual);
        Move(0, 0, 1920 * 15, 1080 * 15);
    }
    forms::PictureBox* Picture1 = nullptr;

protected:
    void createControls() override
    {
        Picture1 = &add<forms::PictureBox>("Picture1");
        Picture1->BorderStyle(0);
        Picture1->AutoRedraw(true);
        Picture1->ScaleMode(forms::vbPixels);
        Picture1->Move(0, 0, 1920 * 15, 1080 * 15);
        add<forms::Line>("Line1", Picture1, 0).BorderColor(0x0000FF);
    }
};

// Adding 10000 segments of a freehand stroke, one by one, each shown by a
// repaint: the time of one iteration is the whole stroke.
void BM_FreehandStroke10000Lines(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto overlay = std::make_unique<Overlay>();
        overlay->Show();
        QApplication::processEvents();
        forms::ControlArray<forms::Line> lines(overlay->Controls(), "Line1");
        state.ResumeTiming();
        for (int16_t i = 1; i <= 10000; ++i) {
            forms::Line& line = lines.Load(static_cast<int16_t>(lines.UBound() + 1));
            line.BorderWidth(1);
            const double x = 100 + (i % 1700), y = 100 + (i * 7) % 800;
            line.X1(x);
            line.Y1(y);
            line.X2(x + 3);
            line.Y2(y + 2);
            line.Visible(true);
            QApplication::processEvents();
        }
        state.PauseTiming();
        overlay->Unload();
        overlay.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_FreehandStroke10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
