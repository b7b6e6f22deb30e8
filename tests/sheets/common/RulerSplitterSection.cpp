/*
 * Shows rulers and splitters on one form and returns the grabbed picture with its labels. The form
 * creates 28 horizontal and 28 vertical rulers, one of each for every pair of edge and unit, and
 * two splitters with two panes each. The section function shows the form, runs pending events,
 * sets the rulers' markers and grabs, and only then paints the labels on the image. Form measures
 * are multiplied by 15 to make twips; the painted labels use the same constants as plain pixels.
 */
#include "app/controls/common/MVSplitter.h"
#include "app/controls/common/MultiRuler.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "tests/sheets/common/CommonControlsSheet.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

namespace rulerSplitterSheet {

namespace forms = platform::forms;

// The position in this list and in kEdges is the number handed to RulerMode and BorderStyle, so
// the order must follow those values.
constexpr std::array<const char*, 4> kUnits = { "centimetres", "inches", "pixels", "twips" };
constexpr std::array<const char*, 7> kEdges
    = { "0 none", "1 sunken", "2 thin sunken", "3 raised", "4 thin raised", "5 bump", "6 etched" };
// Pixels of the section's grid.
constexpr int kLabel = 100;
// The marker at 1000 twips falls about 67 pixels along, inside these 190.
constexpr int kLong = 190;
constexpr int kThick = 22;
constexpr int kRow = 30;
constexpr int kTop = 34;
// Seven rows of 30 below 34, plus 40 for the heading, put the vertical rulers at 284; the
// splitters follow at 514.
constexpr int kVerticalTop = kTop + 7 * kRow + 40;
constexpr int kVerticalColumn = 28;
constexpr int kSplitterTop = kVerticalTop + kLong + 40;

class RulerSheetForm : public forms::Form {
public:
    RulerSheetForm()
        : Form("RulerSheetForm")
    {
        BackColor(0xFFFFFF);
        Move(0, 0, (kLabel + 4 * (kLong + 10) + 20) * 15, (kSplitterTop + 150) * 15);
    }

protected:
    void createControls() override
    {
        int n = 0;
        for (int edge = 0; edge < 7; ++edge)
            for (int unit = 0; unit < 4; ++unit) {
                MultiRuler& across = add<MultiRuler>("Across" + std::to_string(n));
                across.Move(
                    (kLabel + unit * (kLong + 10)) * 15, (kTop + edge * kRow) * 15, kLong * 15, kThick * 15);
                style(across, edge, unit);
                MultiRuler& down = add<MultiRuler>("Down" + std::to_string(n));
                down.Orientation(1);
                // n runs over all pairs as edge * 4 + unit, so the vertical rulers stand in groups
                // of four: n = 9 is edge 2, unit 1, at 100 + 9 * 28 = 352 pixels.
                down.Move((kLabel + n * kVerticalColumn) * 15, kVerticalTop * 15, kThick * 15, kLong * 15);
                style(down, edge, unit);
                ++n;
            }
        const struct {
            const char* name;
            int32_t orientation;
            int left;
        } bars[] = { { "Upright", 1, kLabel }, { "Lying", 0, kLabel + 2 * (kLong + 10) } };
        for (const auto& bar : bars) {
            MVSplitter& s = add<MVSplitter>(bar.name);
            // Both panes are created with the splitter as their parent and get no position here,
            // only colours that tell them apart.
            forms::PictureBox& a = add<forms::PictureBox>(std::string(bar.name) + "A", &s);
            forms::PictureBox& b = add<forms::PictureBox>(std::string(bar.name) + "B", &s);
            a.BackColor(0xE0F0FF);
            b.BackColor(0xFFE8D8);
            s.Move(bar.left * 15, kSplitterTop * 15, (2 * kLong) * 15, 130 * 15);
            s.Orientation(bar.orientation);
        }
    }

private:
    static void style(MultiRuler& r, int edge, int unit)
    {
        r.BackColor(0x404040);
        r.ForeColor(0xEED69E);
        r.RulerMode(unit);
        r.BorderStyle(edge);
    }
};

} // namespace rulerSplitterSheet

QImage rulerSplitterSection()
{
    using namespace rulerSplitterSheet;
    RulerSheetForm form;
    form.Show();
    QCoreApplication::processEvents();
    // Showing redraws the scale, which clears a marker.
    for (forms::Control& c : form.Controls())
        if (auto* ruler = dynamic_cast<MultiRuler*>(&c))
            ruler->MouseMoved(1000);
    QImage section = form.childArea()->grab().toImage();
    QPainter painter(&section);
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(4, 12, "MultiRuler, horizontal: unit by column, edge by row, marker at 1000 twips");
    for (int unit = 0; unit < 4; ++unit)
        painter.drawText(kLabel + unit * (kLong + 10), 29, kUnits[unit]);
    for (int edge = 0; edge < 7; ++edge)
        painter.drawText(4, kTop + edge * kRow + 15, kEdges[edge]);
    painter.drawText(4, kVerticalTop - 20, "MultiRuler, vertical: edge by group, the four units within each");
    // An edge's group is four columns of 28, 112 pixels wide, so edge 2 is labelled at 324, above
    // the ruler with n = 8.
    for (int edge = 0; edge < 7; ++edge)
        painter.drawText(kLabel + edge * 4 * kVerticalColumn, kVerticalTop - 5, QString("edge %1").arg(edge));
    painter.drawText(4, kSplitterTop - 8, "MVSplitter: vertical bar (left), horizontal bar (right)");
    painter.end();
    form.Unload();
    return section;
}
