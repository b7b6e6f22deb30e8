#pragma once

#include "app/delivery/MailTargets.h"

#include <string>
#include <vector>

// Outlook cannot be reached here, so its route shows what it shows then; the
// mail window's filling is recorded until the window is there.
class RecordedMailTargets : public MailTargets {
public:
    // The automation's "can't create object".
    static constexpr int kCannotCreate = 429;

    void SendOutlookMail(const std::string&, const std::string&, const std::string&, const std::string&,
        const std::string&, const std::string& attachment, bool) override;
    void ShowMailWindow(
        const std::string& TAbsender, const std::string& TBetreff, const std::string& TAnhang) override
    {
        log->push_back("FrmEMail " + TAbsender + " " + TBetreff + " " + TAnhang);
    }
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
};
