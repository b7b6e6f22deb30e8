/*
 * Edits two GIF settings of a profile through two drop-down lists. The profile stores plain list
 * positions, so the order in which the entries are added on load defines what each stored number
 * means. The control table carries the values both ways: FillControls selects the entries, and
 * storeFields reads them back on OK.
 */
#include "app/dialogs/FrmGifOptions.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/profiles/BoundField.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"

using namespace platform::forms;

namespace {

// Binds a profile field straight to a list's ListIndex, with no conversion between the two.
template <auto Member> constexpr FieldBinding<FrmGifOptions> gif()
{
    return boundFieldOf<FrmGifOptions, &ProfileDialog::BoundMakro, Member>("ListIndex");
}

const ControlRow<FrmGifOptions> kControls[] = {
    { "LQuality", field<&FrmGifOptions::LQuality>, "", 240, 720, 3600, 240, 345, "Qualität" },
    { "CoGifOpt1", field<&FrmGifOptions::CoGifOpt1>, "", 240, 960, 3600, 315, 0, {},
        gif<&clsMakro::FileGifOption1>() },
    { "LRaster", field<&FrmGifOptions::LRaster>, "", 240, 1440, 3600, 240, 346, "Raster" },
    { "CoGifOpt2", field<&FrmGifOptions::CoGifOpt2>, "", 240, 1680, 3600, 315, 0, {},
        gif<&clsMakro::FileGifOption2>() },
    { "btnOK", field<&FrmGifOptions::btnOK>, "", 1080, 2280, 1335, 420, 347, "OK" },
    { "btnCancel", field<&FrmGifOptions::btnCancel>, "", 2520, 2280, 1320, 420, 348, "Abbrechen" },
};

constexpr int32_t kCaption = 344;
// The position in these arrays is the stored value: 0 shows text 349 and 1 shows text 350.
// Reordering them would change the meaning of profiles already saved; a new entry belongs at the
// end.
constexpr int32_t kPalettes[] = { 349, 350 };
constexpr int32_t kDitherings[] = { 351, 352, 353 };

} // namespace

FrmGifOptions::FrmGifOptions(DialogContext& context)
    : ProfileDialog("FrmGifOptions", context, LoadsFrom::EditedMakro)
{
    Caption("GIF Optionen");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ClientSize(4080, 2940);
}

void FrmGifOptions::createDialogControls()
{
    makeControls(*this, kControls);
    for (ComboBox* list : { CoGifOpt1, CoGifOpt2 })
        list->Style(vbComboDropdown);
    for (Label* label : { LQuality, LRaster })
        label->BackStyle(vbTransparent);
    LQuality->namesField(*CoGifOpt1);
    LRaster->namesField(*CoGifOpt2);
    // Typed text would match no list position, so both lists accept a choice only.
    PickOnly({ CoGifOpt1, CoGifOpt2 });
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { CloseAsCancel(); };
}

void FrmGifOptions::Dialog_Load()
{
    // Both lists need their entries before FillControls, because a ListIndex can only select an
    // entry that exists. The window is new on every load, so the entries do not pile up.
    for (int32_t n : kPalettes)
        CoGifOpt1->AddItem(Text(n));
    for (int32_t n : kDitherings)
        CoGifOpt2->AddItem(Text(n));
    FillControls(*this, kControls);
    Caption(Text(kCaption));
    captionTexts(*this, kControls, [this](int32_t n) { return Text(n); });
}

void FrmGifOptions::btnOK_Click()
{
    storeFields(*this, kControls);
    // OK changes the profile in memory only and flags it, where a call of SaveMakro would write it
    // at once.
    context.Run.SetMakroChanged(true);
    Unload();
}
