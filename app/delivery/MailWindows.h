#pragma once

#include "app/delivery/FrmAddEMail.h"
#include "app/delivery/FrmEMail.h"
#include "app/delivery/FrmEmpfaenger.h"
#include "app/delivery/FrmSMTP.h"
#include "app/delivery/MailTargets.h"
#include "app/delivery/ModEMail.h"

// The mail routes of the program beside the mail program's: Outlook, and
// the own client's windows: the compose window, the recipient manager with
// its add window, and the sink of the client's events.
class MailWindows : public MailTargets {
public:
    MailWindows(FoundationState& foundation, const MailAccounts& accounts, MailStatusBar& status,
        FrmDialog& dialog, platform::net::WinsockControl& WinSCK, DeliveryState& delivery)
        : SMTP(status, foundation.LanguageFile)
        , channel_ { WinSCK, delivery, SMTP }
        , Empfänger(foundation, accounts)
        , AddEMail(foundation, accounts, Empfänger)
        , EMail(foundation, accounts, dialog, channel_, Empfänger)
    {
        Empfänger.Compose = &EMail;
        Empfänger.AddEMail = &AddEMail;
    }

    void SendOutlookMail(const std::string& recipient, const std::string& copy, const std::string& blindCopy,
        const std::string& subject, const std::string& body, const std::string& attachment,
        bool display) override
    {
        ModEMail::SendOutlookMail(recipient, copy, blindCopy, subject, body, attachment, display);
    }
    void ShowMailWindow(
        const std::string& TAbsender, const std::string& TBetreff, const std::string& TAnhang) override
    {
        EMail.Open(TAbsender, TBetreff, TAnhang);
    }

    FrmSMTP SMTP;

private:
    ModEMail::SmtpChannel channel_;

public:
    FrmEmpfänger Empfänger;
    FrmAddEMail AddEMail;
    FrmEMail EMail;
};
