/*
 * Keeps the side panel's format list, quality list and file name box in step with the current
 * profile. A choice is stored through storeBoundField first, and the profile is then marked as
 * changed unless fillingPanel_ is set. The chosen format also decides whether the quality list or
 * the format's edit button shows.
 */
#include "app/mainwindow/FrmCapsilo.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/profiles/MakroState.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

namespace {

constexpr int16_t kJpeg = 0;
constexpr int16_t kGif = 3;

} // namespace

void FrmCapsilo::bindSidePanelFields()
{
    CoFormat->Click = [this] { CoFormat_Click(); };
    CoQuality->Click = [this] { coQuality_Click(); };
    // Both lists change only by choosing an item.
    CoFormat->KeyPress = [](int16_t& KeyAscii) { KeyAscii = 0; };
    CoQuality->KeyPress = [](int16_t& KeyAscii) { KeyAscii = 0; };
    TFileName1->Change = [this] { storeBoundField("TFileName1"); };
    // Every key marks the profile, before the text changes and also when it
    // does not.
    TFileName1->KeyDown = [this](int16_t&, int16_t) { SetMakroChanged(true); };
}

void FrmCapsilo::CoFormat_Click()
{
    // A screen video profile leaves here before the list's value is stored or the profile marked.
    if (makros_.CurrentMakro->Quelle == kScreenVideo) {
        btnEditFormat->Visible(false);
        CoQuality->Visible(false);
        LQuality->Visible(false);
        return;
    }
    storeBoundField("CoFormat");
    // Read after the store, so the switch sees the item just chosen.
    const int16_t format = makros_.CurrentMakro->FileFormat;
    if (!fillingPanel_)
        SetMakroChanged(true);
    switch (format) {
    case kJpeg:
        CoQuality->Visible(true);
        LQuality->Visible(true);
        btnEditFormat->Visible(false);
        break;
    case kGif:
        CoQuality->Visible(false);
        LQuality->Visible(false);
        btnEditFormat->Visible(true);
        break;
    case 1:
    case 2:
    case 4:
    case 5:
        CoQuality->Visible(false);
        LQuality->Visible(false);
        btnEditFormat->Visible(false);
        break;
    // A number outside 0 to 5 leaves the three controls as they are.
    default:
        break;
    }
}

void FrmCapsilo::coQuality_Click()
{
    storeBoundField("CoQuality");
    if (!fillingPanel_)
        SetMakroChanged(true);
}
