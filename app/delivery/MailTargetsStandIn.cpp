#include "app/delivery/MailTargetsStandIn.h"

#include "platform/ui/MsgBox.h"

void RecordedMailTargets::SendOutlookMail(const std::string&, const std::string&, const std::string&,
    const std::string&, const std::string&, const std::string& attachment, bool)
{
    log->push_back("SendOutlookMail " + attachment);
    platform::ui::MsgBox("Outlook nicht verfügbar!\n" + std::to_string(kCannotCreate));
}
