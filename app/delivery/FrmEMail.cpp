/*
 * Lets the user write one mail and sends it over the shared SMTP channel. Open loads the form and
 * fills sender, subject and attachment, while Form_Load fills the recipients from the address
 * book. btnSend_Click picks the mail account, hands everything to ModEMail::SendSmtpMail and
 * learns the outcome from the channel's sink, an FrmSMTP. The sink also receives the text of
 * exceptions, so each failure caught here is shown in its message box.
 */
#include "app/delivery/FrmEMail.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/delivery/FrmEmpfaenger.h"
#include "app/delivery/FrmSMTP.h"
#include "app/delivery/MailAccounts.h"
#include "app/delivery/MailDialogFrame.h"
#include "app/delivery/ModEMailListen.h"
#include "app/foundation/FrmDialog.h"
#include "app/foundation/ModLanguage.h"
#include "platform/core/VbError.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlTable.h"
#include "platform/forms/Label.h"
#include "platform/forms/TextBox.h"
#include "platform/ui/MsgBox.h"

using namespace platform::forms;

namespace {

constexpr int32_t kComposeCaption = 445;
constexpr char kNoMailRecipient[]
    = "Wählen Sie einen E-Mail Empfänger aus, oder geben Sie eine gültige E-Mail Adresse ein!";
constexpr char kMailCredit[] = "Erstellt mit Capsilo 3 SE";

} // namespace

FrmEMail::FrmEMail(FoundationState& foundation, const MailAccounts& accounts, FrmDialog& dialog,
    ModEMail::SmtpChannel& channel, FrmEmpfänger& recipients)
    : Form("FrmEMail")
    , foundation_(foundation)
    , accounts_(accounts)
    , dialog_(dialog)
    , channel_(channel)
    , recipients_(recipients)
{
    Caption("E-Mail versenden");
    BorderStyle(vbFixedDialog);
    StartUpPosition(vbStartUpScreen);
    ClientSize(7440, 5940);
}

void FrmEMail::createControls()
{
    static const ControlRow<FrmEMail> controls[] = {
        { "Ribbon", field<&FrmEMail::Ribbon> },
        { "LAbsender", field<&FrmEMail::LAbsender>, "", 180, 690, 1260, 240, 446, "Absender" },
        { "TAbsender", field<&FrmEMail::TAbsender>, "", 1500, 645, 5760, 330 },
        { "LEmpfänger", field<&FrmEMail::LEmpfänger>, "", 180, 1125, 1260, 240, 447, "Empfänger" },
        { "CoEmpfänger", field<&FrmEMail::CoEmpfänger>, "", 1500, 1080, 5220, 330 },
        { "btnEditAdress", field<&FrmEMail::btnEditAdress>, "", 6780, 1065, 480, 360, 0, "..." },
        { "LBetreff", field<&FrmEMail::LBetreff>, "", 180, 1560, 1260, 240, 448, "Betreff" },
        { "TBetreff", field<&FrmEMail::TBetreff>, "", 1500, 1515, 5760, 330 },
        { "LAnhang", field<&FrmEMail::LAnhang>, "", 180, 1995, 1260, 240, 449, "Anhang" },
        { "TAnhang", field<&FrmEMail::TAnhang>, "", 1500, 1950, 5220, 330 },
        { "btnAdd", field<&FrmEMail::btnAdd>, "", 6780, 1935, 480, 360, 0, "..." },
        { "LMessage", field<&FrmEMail::LMessage>, "", 180, 2430, 1260, 240, 450, "Nachricht" },
        { "RTFMessage", field<&FrmEMail::RTFMessage>, "", 1500, 2385, 5760, 2700 },
        { "btnSend", field<&FrmEMail::btnSend>, "", 4740, 5310, 1200, 420, 451, "Senden" },
        { "btnCancel", field<&FrmEMail::btnCancel>, "", 6060, 5310, 1200, 420, 452, "Abbrechen" },
    };
    makeControls(*this, controls, MailDialogFrame::Texts(foundation_));
    Caption(ModLanguage::GetLangString(kComposeCaption, foundation_.LanguageFile));
    MailDialogFrame::CloseOnSystemEntry(*this, *Ribbon);
    // The sender is for display only: btnSend_Click takes the address and name from the mail
    // account, not from this box.
    TAbsender->Locked(true);
    RTFMessage->ScrollBars(2);
    // Each label is tied to the field beside it, so a new labelled row in the table above needs
    // its pair here as well.
    const std::pair<Label*, const Control*> names[] = { { LAbsender, TAbsender }, { LEmpfänger, CoEmpfänger },
        { LBetreff, TBetreff }, { LAnhang, TAnhang }, { LMessage, RTFMessage } };
    for (const auto& [label, named] : names) {
        label->BackStyle(vbTransparent);
        label->namesField(*named);
    }
    btnCancel->Cancel(true);
    btnSend->Click = [this] { btnSend_Click(); };
    btnCancel->Click = [this] { Unload(); };
    btnAdd->Click = [this] { btnAdd_Click(); };
    // Shown modeless with this window as owner; its OK writes the edited list back into
    // CoEmpfänger while this window is visible.
    btnEditAdress->Click = [this] { recipients_.Show(vbModeless, this); };
}

void FrmEMail::Form_Load()
{
    MailDialogFrame::Build(*this, *Ribbon, foundation_);
    ModEMailListen::LoadAddressBook(*CoEmpfänger, accounts_.DataFolder());
    // The first entry is preselected; an empty address book leaves the box without a selection, as
    // index 0 would not exist.
    if (CoEmpfänger->ListCount() > 0)
        CoEmpfänger->ListIndex(0);
}

void FrmEMail::Open(const std::string& sender, const std::string& subject, const std::string& attachment)
{
    // The control pointers are null until createControls has run, so the form must be loaded
    // before its fields are filled.
    Load();
    TAbsender->Text(sender);
    TBetreff->Text(subject);
    TAnhang->Text(attachment);
    Show(vbModeless);
}

void FrmEMail::btnAdd_Click()
{
    // The shared dialog form is loaded first because its CMDLG1 control is used right after.
    dialog_.Load();
    CommonDialog& files = *dialog_.CMDLG1;
    // Makes a cancelled selection arrive as the error cdlCancel, which the handler below tells
    // apart from real errors.
    files.CancelError = true;
    files.DialogTitle = "Datei öffnen";
    files.Filter = "Alle Dateien(*.*)|*.*";
    try {
        files.ShowOpen();
    } catch (const platform::core::VbError& e) {
        if (e.number() != cdlCancel)
            throw;
        // Cancelling keeps the attachment that was there before; any other error number is thrown
        // on to the caller.
        return;
    }
    TAnhang->Text(files.FileName);
}

void FrmEMail::btnSend_Click()
{
    const std::string recipient = CoEmpfänger->Text();
    if (recipient.empty()) {
        platform::ui::MsgBox(kNoMailRecipient);
        return;
    }
    // The credit line is added to a copy of the text and not to RTFMessage, so a second try after
    // a failure does not carry it twice.
    const std::string message = RTFMessage->Text() + "\n" + kMailCredit;
    // A GlobalEMail of 1 chooses the account shared by the profiles, any other value the profile's
    // own. It is read at each send, so a changed setting counts from the next click.
    const MailAccount account
        = accounts_.GlobalEMail() == 1 ? accounts_.GlobalAccount() : accounts_.ProfileAccount();
    // The send pumps events: a second click would start a second send on
    // the one socket.
    btnSend->Enabled(false);
    FrmSMTP& sink = channel_.Sink;
    // Both handlers end here instead of throwing on, so that the button disabled above is enabled
    // again after a failure. VbError has its own handler because its text comes from description()
    // and not from what().
    try {
        ModEMail::SendSmtpMail(channel_, TAnhang->Text(), account.SMTPServer, account.SMTPUser,
            account.SMTPPass, account.SMTPEMail, account.SMTPRealName, recipient, TBetreff->Text(), message);
    } catch (const platform::core::VbError& failure) {
        sink.SendFailed(failure.description());
    } catch (const std::exception& failure) {
        sink.SendFailed(failure.what());
    }
    // The user may have closed the window while the mail went out.
    if (!Loaded())
        return;
    // Enabled before the result is looked at, because after a failed send the window stays open
    // for another try.
    btnSend->Enabled(true);
    // A mail that did not go out leaves the window as the user wrote it.
    if (sink.Sent())
        Unload();
}
