#pragma once

// The mail routes of a capture, recorded instead of taken: the Outlook mail
// by its attachment, the compose window by what it is filled with.
#include "app/delivery/MailTargets.h"

#include <string>
#include <vector>

class RecordedMailTargets : public MailTargets {
public:
    void SendOutlookMail(const std::string&, const std::string&, const std::string&,
        const std::string& subject, const std::string&, const std::string& attachment, bool) override
    {
        log->push_back("SendOutlookMail " + attachment);
        outlookSubjects.push_back(subject);
    }
    void ShowMailWindow(
        const std::string& TAbsender, const std::string& TBetreff, const std::string& TAnhang) override
    {
        log->push_back("FrmEMail " + TAbsender + " " + TBetreff + " " + TAnhang);
    }
    std::vector<std::string> calls;
    std::vector<std::string>* log = &calls;
    std::vector<std::string> outlookSubjects;
};
