/*
 * Edits the address book in a combo box and passes the result to the compose window. Form_Load
 * reads the entries from the data folder; btnAdd opens FrmAddEMail, which writes into coEmpfänger
 * itself, and btnDelete_Click removes the selected entry and saves the rest. btnOK_Click only
 * copies the list over, since adding and deleting have saved it already. Compose and AddEMail are
 * plain pointers set from outside, and both are tested before use.
 */
#include "app/delivery/FrmEmpfaenger.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmAddEMail.h"
#include "app/delivery/FrmEMail.h"
#include "app/delivery/MailAccounts.h"
#include "app/delivery/MailDialogFrame.h"
#include "app/delivery/ModEMailListen.h"
#include "app/foundation/ModLanguage.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"

using namespace platform::forms;

namespace {

constexpr int32_t kManagerCaption = 440;

} // namespace

FrmEmpfänger::FrmEmpfänger(FoundationState& foundation, const MailAccounts& accounts)
    : Form("FrmEmpfänger")
    , foundation_(foundation)
    , accounts_(accounts)
{
    Caption("E-Mail Empfänger bearbeiten");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpOwner);
    ClientSize(5520, 2520);
}

void FrmEmpfänger::createControls()
{
    static const ControlRow<FrmEmpfänger> controls[] = {
        { "Ribbon", field<&FrmEmpfänger::Ribbon> },
        { "LEmpfänger", field<&FrmEmpfänger::LEmpfänger>, "", 180, 690, 5160, 240, 441, "Empfänger" },
        { "coEmpfänger", field<&FrmEmpfänger::coEmpfänger>, "", 180, 960, 5160, 330 },
        { "btnAdd", field<&FrmEmpfänger::btnAdd>, "", 180, 1860, 1560, 420, 442, "Hinzufügen" },
        { "btnDelete", field<&FrmEmpfänger::btnDelete>, "", 1980, 1860, 1560, 420, 444, "Löschen" },
        { "btnOK", field<&FrmEmpfänger::btnOK>, "", 3780, 1860, 1560, 420, 443, "OK" },
    };
    makeControls(*this, controls, MailDialogFrame::Texts(foundation_));
    Caption(ModLanguage::GetLangString(kManagerCaption, foundation_.LanguageFile));
    MailDialogFrame::CloseOnSystemEntry(*this, *Ribbon);
    LEmpfänger->BackStyle(vbTransparent);
    LEmpfänger->namesField(*coEmpfänger);
    btnAdd->Click = [this] {
        if (AddEMail)
            AddEMail->Show(vbModeless, this);
    };
    btnDelete->Click = [this] { btnDelete_Click(); };
    btnOK->Click = [this] { btnOK_Click(); };
}

void FrmEmpfänger::Form_Load()
{
    MailDialogFrame::Build(*this, *Ribbon, foundation_);
    ModEMailListen::LoadAddressBook(*coEmpfänger, accounts_.DataFolder());
    if (coEmpfänger->ListCount() > 0)
        coEmpfänger->ListIndex(0);
}

void FrmEmpfänger::btnDelete_Click()
{
    // The index is -1 when no entry is selected, for example after an address was typed; then
    // there is nothing to delete.
    const int16_t selected = coEmpfänger->ListIndex();
    if (selected < 0 || coEmpfänger->ListCount() == 0)
        return;
    coEmpfänger->RemoveItem(selected);
    ModEMailListen::SaveAddressBookOrTell(*coEmpfänger, accounts_.DataFolder(), foundation_.LanguageFile);
    // Without a selection a second click on Delete stops at the test above, so it cannot remove a
    // neighbour the user did not choose.
    if (!coEmpfänger->Text().empty() || coEmpfänger->ListCount() == 0)
        coEmpfänger->ListIndex(-1);
}

void FrmEmpfänger::btnOK_Click()
{
    // Loaded is asked before CoEmpfänger is used, as that pointer is null until the compose window
    // has made its controls.
    if (Compose && Compose->Loaded() && Compose->Visible()) {
        ComboBox& target = *Compose->CoEmpfänger;
        // An error while copying ends the copying but not the method, so this window still closes.
        platform::core::resumeNext([&] {
            // Emptied first, or the entries would stand there twice.
            target.Clear();
            for (int16_t i = 0; i < coEmpfänger->ListCount(); ++i)
                target.AddItem(coEmpfänger->List(i));
            // Set last, after Clear and the refill, so the compose window ends with the address
            // shown here, also when it is not in the list.
            target.Text(coEmpfänger->Text());
        });
    }
    Unload();
}
