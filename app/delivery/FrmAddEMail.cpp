/*
 * Takes one typed address and, on OK, puts it into the recipient manager's combo box and from
 * there into the address book. createControls makes the controls from a table and wires the
 * buttons, and Form_Load builds the frame with the ribbon. btnOK_Click then works directly on the
 * manager's coEmpfänger list, so an address is kept only while the manager is loaded.
 */
#include "app/delivery/FrmAddEMail.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmEmpfaenger.h"
#include "app/delivery/MailAccounts.h"
#include "app/delivery/MailDialogFrame.h"
#include "app/delivery/ModEMailListen.h"
#include "app/foundation/ModLanguage.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"

using namespace platform::forms;

namespace {

constexpr int32_t kAddCaption = 515;

} // namespace

FrmAddEMail::FrmAddEMail(FoundationState& foundation, const MailAccounts& accounts, FrmEmpfänger& manager)
    : Form("FrmAddEMail")
    , foundation_(foundation)
    , accounts_(accounts)
    , manager_(manager)
{
    // Holds only until createControls puts the language file's text in its place.
    Caption("E-Mail Empfänger hinzufügen");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpOwner);
    ClientSize(5520, 2520);
}

void FrmAddEMail::createControls()
{
    static const ControlRow<FrmAddEMail> controls[] = {
        { "Ribbon", field<&FrmAddEMail::Ribbon> },
        { "LEmpfänger", field<&FrmAddEMail::LEmpfänger>, "", 180, 690, 5160, 240, 516, "Empfänger Adresse" },
        { "TEmpfänger", field<&FrmAddEMail::TEmpfänger>, "", 180, 960, 5160, 330 },
        { "btnOK", field<&FrmAddEMail::btnOK>, "", 2580, 1860, 1260, 420, 517, "OK" },
        { "btnCancel", field<&FrmAddEMail::btnCancel>, "", 4080, 1860, 1260, 420, 518, "Abbrechen" },
    };
    makeControls(*this, controls, MailDialogFrame::Texts(foundation_));
    Caption(ModLanguage::GetLangString(kAddCaption, foundation_.LanguageFile));
    MailDialogFrame::CloseOnSystemEntry(*this, *Ribbon);
    LEmpfänger->BackStyle(vbTransparent);
    LEmpfänger->namesField(*TEmpfänger);
    btnCancel->Cancel(true);
    btnOK->Click = [this] { btnOK_Click(); };
    btnCancel->Click = [this] { Unload(); };
}

void FrmAddEMail::Form_Load()
{
    MailDialogFrame::Build(*this, *Ribbon, foundation_);
}

void FrmAddEMail::btnOK_Click()
{
    const std::string address = TEmpfänger->Text();
    // An empty box or a closed manager makes OK act like Cancel; coEmpfänger is touched only while
    // the manager is loaded.
    if (!address.empty() && manager_.Loaded()) {
        ComboBox& list = *manager_.coEmpfänger;
        // Set before the list is searched, so that the manager shows the address whether it is new
        // or already listed.
        list.Text(address);
        if (!ModEMailListen::AddressInList(list, address)) {
            list.AddItem(address);
            ModEMailListen::SaveAddressBookOrTell(list, accounts_.DataFolder(), foundation_.LanguageFile);
        }
    }
    Unload();
}
