/*
 * Shows a profile's output folder and lets the user type it or pick it with the folder browser.
 * The control table binds TPath to the profile's Folder, so the same rows fill the field on load
 * and write it back on OK. Browsing changes only the field; the profile is touched when OK stores
 * the fields and saves.
 */
#include "app/dialogs/FrmFolder.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/dialogs/DialogFields.h"
#include "app/foundation/ModBrowseFolder.h"
#include "app/profiles/BoundField.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

using namespace platform::forms;

namespace {

// Row 613 serves both the label and, through kCaption, the window title. The Folder binding passes
// through FolderText, so the field may show a different text from the one the profile holds.
const ControlRow<FrmFolder> kControls[] = {
    { "LAusgabe", field<&FrmFolder::LAusgabe>, "", 240, 720, 4800, 240, 613, "Ausgabeverzeichnis" },
    { "TPath", field<&FrmFolder::TPath>, "", 240, 960, 4320, 315, 0, {},
        boundFieldOf<FrmFolder, &ProfileDialog::BoundMakro, &clsMakro::Folder, field_shown::FolderText>(
            "Text") },
    { "btnSelectFolder", field<&FrmFolder::btnSelectFolder>, "", 4680, 945, 360, 345, 0, "..." },
    { "btnOK", field<&FrmFolder::btnOK>, "", 2160, 1560, 1335, 420, 81, "OK" },
    { "btnCancel", field<&FrmFolder::btnCancel>, "", 3600, 1560, 1440, 420, 82, "Abbrechen" },
};

constexpr int32_t kCaption = 613;

} // namespace

FrmFolder::FrmFolder(DialogContext& context)
    : ProfileDialog("FrmFolder", context, LoadsFrom::EditedMakro, ModDialogRibbon::SystemButton::None)
{
    Caption("Ausgabeverzeichnis");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ClientSize(5280, 2220);
}

void FrmFolder::createDialogControls()
{
    makeControls(*this, kControls);
    LAusgabe->BackStyle(vbTransparent);
    LAusgabe->namesField(*TPath);
    btnSelectFolder->Click = [this] { btnSelectFolder_Click(); };
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { CloseAsCancel(); };
}

void FrmFolder::Dialog_Load()
{
    Caption(Text(kCaption));
    captionTexts(*this, kControls, [this](int32_t n) { return Text(n); });
    FillControls(*this, kControls);
}

void FrmFolder::btnSelectFolder_Click()
{
    const std::string folder = ModBrowseFolder::BrowseForFolder("");
    // An empty result means no folder was chosen, and the text in the field stays.
    if (!folder.empty())
        TPath->Text(FolderWithSlash(folder));
}

void FrmFolder::btnOK_Click()
{
    // The order matters: the field must be in the profile before SaveMakro writes it, and the
    // controls must still exist while they are read, so Unload comes last.
    storeFields(*this, kControls);
    SaveMakro();
    Unload();
}
