// Twenty image buttons redrawn (style 2, hot, a 16 x 16 picture with alpha
// under picture effect 4, a caption) against QPainter drawing a similar face
// twenty times into QImages of the same size, as a ratio of one run.
#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/forms/Form.h"
#include "platform/gdi/Gdi.h"
#include "platform/ui/Application.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kButtons = 20;
constexpr int kWidth = 90;
constexpr int kHeight = 28;
constexpr int kSide = 16;

uint32_t picturePixel(int x, int y)
{
    const uint32_t alpha = (x + y) % 5 == 0 ? 128 : 255;
    return alpha << 24 | static_cast<uint32_t>(x * 12 * alpha / 255) << 16
        | static_cast<uint32_t>(y * 12 * alpha / 255) << 8 | alpha;
}

platform::ole::Picture picture()
{
    using namespace platform::gdi;
    BITMAPINFO info {};
    info.bmiHeader.biWidth = kSide;
    info.bmiHeader.biHeight = -kSide;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HBITMAP bitmap = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < kSide && p; ++y)
        for (int x = 0; x < kSide; ++x)
            p[y * kSide + x] = picturePixel(x, y);
    return std::make_shared<platform::ole::StdPicture>(bitmap, 0, true);
}

class BenchHost : public platform::forms::Form {
public:
    BenchHost()
        : Form("ImageButtonBench")
    {
    }
    std::vector<rxbutton*> buttons;

protected:
    void createControls() override
    {
        for (int i = 0; i < kButtons; ++i)
            buttons.push_back(&add<rxbutton>("rxbutton" + std::to_string(i + 1)));
    }
};

void BM_Redraw20ImageButtons(benchmark::State& state)
{
    BenchHost host;
    host.Load();
    const platform::ole::Picture face = picture();
    for (size_t i = 0; i < host.buttons.size(); ++i) {
        rxbutton& b = *host.buttons[i];
        b.Move(0, static_cast<double>(i) * (kHeight + 2) * 15.0, kWidth * 15.0, kHeight * 15.0);
        b.Let(&rxbuttonModel::ButtonStyle, int32_t(StyleRoundedGradient));
        b.Let(&rxbuttonModel::PictureEffectOnOver, int32_t(4));
        b.PictureNormal(face);
        b.Caption("Profil " + std::to_string(i + 1));
        b.showLook(StateHot, false, false, false);
    }
    for (auto _ : state)
        for (rxbutton* b : host.buttons)
            b->RedrawButton();
    host.Unload();
}
BENCHMARK(BM_Redraw20ImageButtons)->Unit(benchmark::kMicrosecond);

// A similar face: a rounded vertical gradient with a frame, the picture
// brightened pixel by pixel and blended, and the caption.
void BM_QPainter20Faces(benchmark::State& state)
{
    std::vector<QImage> images(kButtons, QImage(kWidth, kHeight, QImage::Format_RGB32));
    QImage source(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            source.setPixel(x, y, picturePixel(x, y));
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    for (auto _ : state)
        for (QImage& image : images) {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(image.rect(), QColor(236, 235, 231));
            QLinearGradient ramp(0, 0, 0, kHeight);
            ramp.setColorAt(0, QColor(255, 255, 255));
            ramp.setColorAt(1, QColor(214, 208, 197));
            p.setBrush(ramp);
            p.setPen(QColor(0, 60, 116));
            p.drawRoundedRect(0, 0, kWidth - 1, kHeight - 1, 3, 3);
            QImage lit = source;
            for (int y = 0; y < kSide; ++y) {
                auto* row = reinterpret_cast<QRgb*>(lit.scanLine(y));
                for (int x = 0; x < kSide; ++x) {
                    const QRgb c = row[x];
                    row[x] = qRgba(std::min(255, qRed(c) + 40), std::min(255, qGreen(c) + 40),
                        std::min(255, qBlue(c) + 40), qAlpha(c));
                }
            }
            p.drawImage(6, (kHeight - kSide) / 2, lit);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRect(26, 0, kWidth - 30, kHeight), Qt::AlignCenter, "Profil");
            benchmark::DoNotOptimize(image.constBits());
        }
}
BENCHMARK(BM_QPainter20Faces)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_Redraw20ImageButtons", "BM_QPainter20Faces");
    benchmark::Shutdown();
    return 0;
}
