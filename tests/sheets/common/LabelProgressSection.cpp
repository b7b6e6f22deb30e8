// The progress bar at 0, 33 and 100, and the gradient label in its three
// gradient types, three label types, three alignments and eight borders,
// each with the caption's shadow, then wrapped captions of each label type.
#include "tests/sheets/common/CommonControlsSheet.h"

#include "app/controls/common/VistaProg.h"
#include "app/controls/common/gdxLabel.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormWindow.h"

#include <QPainter>

#include <string>
#include <vector>

namespace {

using LP = gdxLabelProps;

// Lays out progress bars and gradient labels in blocks one below the other and returns the grabbed
// picture with its captions. labelCells is the one list of label positions and property values:
// the host makes a label per entry, and once the form is shown, dress gives label i the values of
// cell i. The headings are painted on the image afterwards from the same layout constants. Cells
// and painting count in pixels, while the form and its controls are moved in twips, 15 to the
// pixel.
constexpr int kSideLabels = 140;
constexpr int kTitle = 22;
constexpr int kBarsTop = kTitle + 8;
// 200 pixels at 15 twips each are the 3000 twips named in the caption painted beside the bars, so
// the two change together.
constexpr int kBarWidth = 200;
constexpr int kHeader = 18;
// Each block's top is built from the one above, so a changed height shifts the rest: 30, plus 15
// for the bars, 24 for their captions and 18 for the heading, gives 87 here, then 407 for the
// turned labels and 1501 for the wrapped ones.
constexpr int kAcrossTop = kBarsTop + 15 + 24 + kHeader;
constexpr int kAcrossCell = 120, kAcrossW = 112, kAcrossH = 26, kAcrossRow = 32;
constexpr int kTurnedTop = kAcrossTop + 9 * kAcrossRow + 14 + kHeader;
constexpr int kTurnedCell = 36, kTurnedW = 30, kTurnedH = 112, kTurnedRow = 118;
// Holds the eight borders of one reading direction, 8 * 36 + 24 = 312 pixels, so the second
// direction starts 312 to the right of the first.
constexpr int kTurnedBlock = 8 * kTurnedCell + 24;
constexpr int kWrapTop = kTurnedTop + 9 * kTurnedRow + 14 + kHeader;
constexpr int kWrapH = 110;
constexpr int kSectionW = kSideLabels + 8 * kAcrossCell;
constexpr int kSectionH = kWrapTop + kWrapH + 8;

struct LabelCell {
    int x, y, w, h;
    int32_t gradient, labelType, alignment, border;
    bool wrap;
};

std::vector<LabelCell> labelCells()
{
    std::vector<LabelCell> cells;
    for (int32_t gradient = 0; gradient < 3; ++gradient)
        for (int32_t alignment = 0; alignment < 3; ++alignment) {
            // Nine rows, three alignments within each gradient: gradient 2 with alignment 1 is row
            // 7. rowLabels repeats this formula for the painted names, so both must change
            // together.
            const int row = gradient * 3 + alignment;
            for (int32_t border = 0; border < 8; ++border) {
                cells.push_back({ kSideLabels + border * kAcrossCell, kAcrossTop + row * kAcrossRow, kAcrossW,
                    kAcrossH, gradient, 0, alignment, border, false });
                for (int32_t turned = 1; turned <= 2; ++turned)
                    cells.push_back({ kSideLabels + (turned - 1) * kTurnedBlock + border * kTurnedCell,
                        kTurnedTop + row * kTurnedRow, kTurnedW, kTurnedH, gradient, turned, alignment,
                        border, false });
            }
        }
    // One wrapped label per type. The horizontal one is 120 by 60; the turned ones are 60 by 110,
    // as their lines run along the height.
    for (int32_t type = 0; type < 3; ++type)
        cells.push_back({ kSideLabels + type * 160, kWrapTop, type == 0 ? 120 : 60, type == 0 ? 60 : kWrapH,
            1, type, 1, 3, true });
    // The grid gives 9 rows * 8 borders * 3 types = 216 cells and the wrapped labels add 3, so 219
    // in all.
    return cells;
}

class LabelProgressHost : public platform::forms::Form {
public:
    LabelProgressHost()
        : Form("LabelProgress")
    {
        BackColor(0xFFFFFF);
        BorderStyle(platform::forms::vbBSNone);
    }
    std::vector<VistaProg*> bars;
    std::vector<gdxLabel*> labels;

protected:
    void createControls() override
    {
        for (int i = 0; i < 3; ++i)
            bars.push_back(&add<VistaProg>("Progress" + std::to_string(i + 1)));
        // The count comes from the same list that is walked when dressing, so labels[i] exists for
        // each cell i.
        for (size_t i = 0; i < labelCells().size(); ++i)
            labels.push_back(&add<gdxLabel>("LGroup" + std::to_string(i + 1)));
    }
};

void dress(gdxLabel& label, const LabelCell& c)
{
    label.Move(c.x * 15.0, c.y * 15.0, c.w * 15.0, c.h * 15.0);
    label.Fount(std::make_shared<platform::ole::StdFont>("Tahoma", 9, true));
    label.Let(&LP::Colour1, 0x8C3C14u);
    label.Let(&LP::Colour2, 0xFFC896u);
    label.Let(&LP::Colour3, 0x40C0FFu);
    label.Let(&LP::Colour4, 0x60A060u);
    label.Let(&LP::GradientAngle, c.labelType == 0 ? 0.0f : 90.0f);
    label.Let(&LP::GradientType, c.gradient);
    label.Let(&LP::LabelType, c.labelType);
    label.Let(&LP::CaptionAlignment, c.alignment);
    label.Let(&LP::BorderStyle, c.border);
    label.Let(&LP::TextShadow, true);
    label.Let(&LP::WordWrap, c.wrap);
    label.Let(&LP::Caption, std::string(c.wrap ? "Zwei Zeilen\r\nund ein langer Text" : "Aufnahme"));
}

} // namespace

QImage labelProgressSection()
{
    LabelProgressHost host;
    host.Move(0, 0, kSectionW * 15.0, kSectionH * 15.0);
    // The controls must exist before bars and labels are indexed, so showing comes before any of
    // them is placed.
    host.Show();
    const int values[] = { 0, 33, 100 };
    for (int i = 0; i < 3; ++i) {
        host.bars[static_cast<size_t>(i)]->Move(
            (kSideLabels + i * (kBarWidth + 40)) * 15.0, kBarsTop * 15.0, kBarWidth * 15.0, 225);
        host.bars[static_cast<size_t>(i)]->Value(values[i]);
    }
    const std::vector<LabelCell> cells = labelCells();
    for (size_t i = 0; i < cells.size(); ++i)
        dress(*host.labels[i], cells[i]);
    QImage section = host.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is an image of its own, so the form can go before the captions are painted.
    host.Unload();

    QPainter painter(&section);
    painter.setPen(Qt::black);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    const auto text = [&](int x, int y, const QString& s) { painter.drawText(x, y, s); };
    text(4, 15, "VistaProg (progress bar) and gdxLabel (gradient label, caption shadow on)");
    text(4, kBarsTop + 12, "VistaProg, 3000 twips");
    for (int i = 0; i < 3; ++i)
        text(kSideLabels + i * (kBarWidth + 40), kBarsTop + 15 + 14,
            QString("Value %1 of 100").arg(values[i]));
    const char* gradients[] = { "solid", "linear", "four corners" };
    const char* alignments[] = { "start", "centre", "end" };
    const auto rowLabels = [&](int top, int rowHeight) {
        for (int gradient = 0; gradient < 3; ++gradient)
            for (int alignment = 0; alignment < 3; ++alignment)
                text(4, top + (gradient * 3 + alignment) * rowHeight + 16,
                    QString("%1, %2").arg(gradients[gradient], alignments[alignment]));
    };
    text(4, kAcrossTop - 6, "horizontal");
    for (int border = 0; border < 8; ++border)
        text(kSideLabels + border * kAcrossCell, kAcrossTop - 6, QString("border %1").arg(border));
    rowLabels(kAcrossTop, kAcrossRow);
    text(4, kTurnedTop - 6, "turned");
    for (int turned = 0; turned < 2; ++turned) {
        text(kSideLabels + turned * kTurnedBlock, kTurnedTop - 6,
            turned == 0 ? "reading up (LabelType 1), border 0-7" : "reading down (LabelType 2), border 0-7");
    }
    rowLabels(kTurnedTop, kTurnedRow);
    text(4, kWrapTop - 6, "word wrap, centred, border 3: across, up, down");
    painter.end();
    return section;
}
