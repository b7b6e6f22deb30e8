/*
 * Edits a profile's PDF settings: opening the result, the page orientation and the output folder.
 * The control table binds each field to one member of the profile, and the same rows serve the
 * fill on load and the store on OK. Browsing changes only the text shown. OK writes the fields,
 * saves the profile and closes, while Cancel closes without storing.
 */
#include "app/dialogs/FrmOptionsPDF.h"

#include "app/controls/common/CkBx.h"
#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/DialogFields.h"
#include "app/foundation/ModBrowseFolder.h"
#include "app/profiles/BoundField.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/LoadPicture.h"
#include "platform/forms/TextBox.h"

using namespace platform::forms;

namespace {

// Shown converts between the profile's value and the control's property; the default Same passes
// it through, as the orientation's list position needs.
template <auto Member, class Shown = field_shown::Same>
constexpr FieldBinding<FrmOptionsPDF> pdf(std::string_view property)
{
    return boundFieldOf<FrmOptionsPDF, &ProfileDialog::BoundMakro, Member, Shown>(property);
}

const ControlRow<FrmOptionsPDF> kPdfControls[] = {
    { "ckOpenAcrobat", field<&FrmOptionsPDF::ckOpenAcrobat>, "", 240, 720, 4800, 300, 499,
        "Aufnahme mit Anzeigeprogramm öffnen", pdf<&clsMakro::PDFShow, field_shown::Ticked>("Value") },
    { "LOrientation", field<&FrmOptionsPDF::LOrientation>, "", 240, 1170, 2400, 240, 500, "Format" },
    { "coOrientation", field<&FrmOptionsPDF::coOrientation>, "", 240, 1410, 2400, 315, 0, {},
        pdf<&clsMakro::PDFOrientation>("ListIndex") },
    { "LVerzeichnis", field<&FrmOptionsPDF::LVerzeichnis>, "", 240, 1890, 4800, 240, 157,
        "Ausgabeverzeichnis:" },
    { "TPath", field<&FrmOptionsPDF::TPath>, "", 240, 2130, 4320, 315, 0, {},
        pdf<&clsMakro::Folder, field_shown::FolderText>("Text") },
    { "btnPath", field<&FrmOptionsPDF::btnPath>, "", 4680, 2115, 360, 345 },
    { "btnOK", field<&FrmOptionsPDF::btnOK>, "", 2160, 2760, 1335, 420, 503, "OK" },
    { "btnCancel", field<&FrmOptionsPDF::btnCancel>, "", 3600, 2760, 1440, 420, 504, "Abbrechen" },
};

constexpr int32_t kPdfCaption = 498;
constexpr int32_t kPortrait = 501;
constexpr int32_t kLandscape = 502;

} // namespace

// The fields are filled from the current profile, unlike the dialogs that load from EditedMakro.
FrmOptionsPDF::FrmOptionsPDF(DialogContext& context)
    : ProfileDialog("FrmOptionsPDF", context, LoadsFrom::CurrentMakro)
{
    Caption("PDF Optionen");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpOwner);
    ClientSize(5280, 3420);
}

void FrmOptionsPDF::createDialogControls()
{
    makeControls(*this, kPdfControls);
    coOrientation->Style(vbComboDropdown);
    for (Label* label : { LOrientation, LVerzeichnis })
        label->BackStyle(vbTransparent);
    LOrientation->namesField(*coOrientation);
    LVerzeichnis->namesField(*TPath);
    // The orientation is stored as a list position, so typed text would have no value to store.
    // TPath is left open to typing.
    PickOnly({ coOrientation });
    // If the icon cannot be loaded, the button stays without a picture and still works.
    platform::core::resumeNext([&] {
        btnPath->PictureNormal(
            LoadPicture(platform::core::programFolder() + "/res/icons/command-06-folder.png"));
    });
    btnPath->Click = [this] { btnPath_Click(); };
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { CloseAsCancel(); };
    // Makes the Escape key act as a click on this button.
    btnCancel->Cancel(true);
}

void FrmOptionsPDF::Dialog_Load()
{
    // The order fixes the stored number: kPortrait is position 0 and kLandscape position 1. Both
    // must be in the list before FillControls sets ListIndex at the end of the load.
    coOrientation->AddItem(Text(kPortrait));
    coOrientation->AddItem(Text(kLandscape));
    Caption(Text(kPdfCaption));
    captionTexts(*this, kPdfControls, [this](int32_t n) { return Text(n); });
    // The browse button shows a picture only; a screen reader names it by its field.
    btnPath->accessibleTip(Text(157), "");
    FillControls(*this, kPdfControls);
}

void FrmOptionsPDF::btnPath_Click()
{
    const std::string folder = ModBrowseFolder::BrowseForFolder("");
    // A cancelled browse returns an empty folder and leaves the field as it is.
    if (!folder.empty())
        TPath->Text(FolderWithSlash(folder));
}

void FrmOptionsPDF::btnOK_Click()
{
    // Storing comes first so that SaveMakro writes the new values, and Unload comes last because
    // it takes away the controls that storeFields reads. Saving happens at once here, without a
    // changed mark for a later save.
    storeFields(*this, kPdfControls);
    SaveMakro();
    Unload();
}
