// The font list's page of 20 rows, each name in its own typeface, against
// QPainter drawing the same 20 names in one QFont into an image of the
// list's size, as a ratio of one run.
#include "app/controls/common/fontpicker/FontCombo.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/ui/Application.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Gives the font combo a form to live on. The pointer is null until createControls has run, which
// Load brings about.
class BenchHost : public platform::forms::Form {
public:
    BenchHost()
        : Form("FontBenchHost")
    {
    }
    FontCombo* combo = nullptr;

protected:
    void createControls() override
    {
        const platform::forms::PropertyBag runMode;
        combo = &add<FontCombo>("FontCombo1", runMode);
    }
};

// Builds the form and opens the list on the first call only; later calls return the same combo, so
// both benchmarks work on one list. The form is never deleted and lasts as long as the process.
FontCombo& openCombo()
{
    static FontCombo* combo = [] {
        auto* f = new BenchHost;
        f->Load();
        FontCombo& c = *f->combo;
        c.Let(&FontComboProps::ShowPreview, false);
        c.OpenList();
        return &c;
    }();
    return *combo;
}

// Every change of the scroll value draws the page again.
void BM_FontListRows(benchmark::State& state)
{
    FontCombo& c = openCombo();
    platform::forms::VScrollBar& bar = c.VScroll1();
    int16_t top = 0;
    for (auto _ : state) {
        // Switches between 0 and 1, because setting the value it already has would be no change
        // and draw nothing.
        top = top == 0 ? 1 : 0;
        bar.Value(top);
    }
}
BENCHMARK(BM_FontListRows);

void BM_QPainterRowsOneFont(benchmark::State& state)
{
    FontCombo& c = openCombo();
    std::vector<QString> names;
    // The names are converted before the loop, so the timed part is drawing alone.
    for (int i = 0; i < c.Props().ComboFontCount; ++i)
        names.push_back(QString::fromStdString(c.ListFont(static_cast<int16_t>(i))));
    QImage image(c.PicList().clientWidthPixels(), c.PicList().clientHeightPixels(), QImage::Format_RGB32);
    QFont font("DejaVu Sans");
    font.setPointSize(c.Props().ComboFontSize);
    const int rowH = c.rowHeight();
    for (auto _ : state) {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::white);
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText takes the baseline, here 2 pixels above the row's lower edge: with a row height
        // of 20, row 0 is written at 18 and row 1 at 38.
        for (size_t j = 0; j < names.size(); ++j)
            p.drawText(2, static_cast<int>(j) * rowH + 2 + rowH - 4, names[j]);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPainterRowsOneFont);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a platform the user has set; offscreen is just the default.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::ui::ensureApplication();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_FontListRows", "BM_QPainterRowsOneFont");
    benchmark::Shutdown();
    return 0;
}
