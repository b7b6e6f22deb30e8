// The check box in its three colours, unchecked and checked, enabled and
// disabled, on the blue and the black skin's back colours; below, a caption
// of two lines and four numeric selectors.
#include "app/controls/common/CkBx.h"
#include "app/controls/common/ucSelector.h"
#include "platform/core/Locale.h"
#include "tests/sheets/common/CommonControlsSheet.h"

#include "platform/forms/Form.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

namespace {

// Builds one picture of check boxes and numeric selectors on a form of its own. The form creates
// and sets its controls, placing them by skinTop and lowerTop; the section function fills a
// coloured band behind each skin's rows, shows the form, grabs it and paints the labels onto the
// grabbed image. Form and image positions come from the same constants and helpers, so a layout
// change carries through to both.
constexpr int kLeft = 110; // room for the row labels
constexpr int kTop = 36; // room for the column labels
constexpr int kColumn = 118;
constexpr int kRow = 28;
constexpr int kSkinGap = 14;
constexpr int kSkins = 2;
// Colours are written blue, green, red from the high byte down: 0xFFD1AD is blue FF, green D1, red
// AD, a light blue. The text colour at the same index belongs to the same skin.
constexpr uint32_t kSkinBacks[kSkins] = { 0xFFD1AD, 0x404040 };
constexpr uint32_t kSkinTexts[kSkins] = { 0x800000, 0xFFFFFF };
constexpr const char* kColourNames[3] = { "0 CheckRed", "1 CheckGreen", "2 CheckBlue" };
constexpr const char* kColumnNames[4] = { "Value 0", "Value 1", "Value 0, disabled", "Value 1, disabled" };
constexpr double kWerte[4] = { 0, 5, 12.3, 100 };

int skinTop(int skin)
{
    // A skin takes three rows of 28 and a gap of 14, so skin 0 starts at 36 and skin 1 at 134.
    // Called with kSkins it gives 232, the end of the last block, which lowerTop builds on.
    return kTop + skin * (3 * kRow + kSkinGap);
}

int lowerTop()
{
    return skinTop(kSkins) + 8;
}

class CheckBoxSheetHost : public platform::forms::Form {
public:
    CheckBoxSheetHost()
        : Form("CheckBoxSheet")
    {
        // With pixels as the scale, the controls' Move and the Line calls count in pixels, while
        // the form's own Move below takes twips, 15 to the pixel.
        ScaleMode(platform::forms::vbPixels);
        BorderStyle(platform::forms::vbBSNone);
        BackColor(0xFFFFFF);
        Move(0, 0, (kLeft + 4 * kColumn) * 15.0, (lowerTop() + 64) * 15.0);
    }
    std::vector<CkBx*> boxes;
    CkBx* twoLines = nullptr;
    std::array<ucSelector*, 4> selectors {};

protected:
    void createControls() override
    {
        for (int skin = 0; skin < kSkins; ++skin)
            for (int colour = 0; colour < 3; ++colour)
                for (int column = 0; column < 4; ++column) {
                    CkBx& box = add<CkBx>("ck" + std::to_string(boxes.size()));
                    box.Move(kLeft + column * kColumn, skinTop(skin) + colour * kRow + 4, kColumn - 8, 20);
                    box.CheckColor(colour);
                    box.ForeColor(kSkinTexts[skin]);
                    box.Caption("Option");
                    // Columns 0 to 3 give the values 0, 1, 0, 1 and the first two are enabled, in
                    // the order of kColumnNames.
                    box.Value(column % 2);
                    box.Enabled(column < 2);
                    boxes.push_back(&box);
                }
        twoLines = &add<CkBx>("ckTwoLines");
        twoLines->Move(kLeft, lowerTop() + 16, kColumn + 30, 40);
        twoLines->Caption("Beschriftung in\nzwei Zeilen");
        twoLines->Value(1);
        for (size_t i = 0; i < selectors.size(); ++i) {
            selectors[i] = &add<ucSelector>("ucSelector" + std::to_string(i));
            selectors[i]->Move(kLeft + kColumn + 40 + static_cast<int>(i) * 80, lowerTop() + 16);
            selectors[i]->Wert(kWerte[i]);
        }
    }
};

} // namespace

QImage checkBoxSelectorSection()
{
    // Set before the host is built, so that the selectors get their numbers under the German
    // locale.
    platform::core::setUserLocale(platform::core::Locale::german());
    CheckBoxSheetHost host;
    host.Load();
    for (int skin = 0; skin < kSkins; ++skin)
        host.Line(0, skinTop(skin) - 2, kLeft + 4 * kColumn, skinTop(skin) + 3 * kRow, kSkinBacks[skin],
            platform::forms::LineBox::BF);
    host.Show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage section = host.childArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);

    QPainter painter(&section);
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 12, "CkBx: CheckColor x Value x Enabled, on the blue and the black skin's backs");
    for (int column = 0; column < 4; ++column)
        painter.drawText(kLeft + column * kColumn, kTop - 6, kColumnNames[column]);
    for (int skin = 0; skin < kSkins; ++skin) {
        painter.setPen(skin == 0 ? Qt::black : Qt::white);
        for (int colour = 0; colour < 3; ++colour)
            painter.drawText(4, skinTop(skin) + colour * kRow + 18, kColourNames[colour]);
    }
    painter.setPen(Qt::black);
    painter.drawText(4, lowerTop() + 30, "two lines");
    painter.drawText(kLeft + kColumn + 40, lowerTop() + 10, "ucSelector: Wert 0, 5, 12.3 and 100 (German)");
    // Ended by hand, since the return can move the image while the painter is still alive.
    painter.end();
    host.Unload();
    return section;
}
