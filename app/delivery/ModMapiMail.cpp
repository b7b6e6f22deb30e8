#include "app/delivery/ModMapiMail.h"

#include "platform/core/VbError.h"
#include "platform/shell/MapiControls.h"

namespace ModMapiMail {

using platform::core::resumeNext;

const std::string& ProblemReportAddress()
{
    static const std::string address = CAPSILO_PROBLEM_REPORT_ADDRESS;
    return address;
}

int16_t SendProblemReportMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    std::string& subject, std::string& body, std::string& attachment, std::string&)
{
    resumeNext([&] { session.SignOn(); });
    resumeNext([&] { message.SessionID = session.SessionID(); });
    resumeNext([&] { message.Compose(); });
    resumeNext([&] { message.MsgSubject = subject; });
    resumeNext([&] { message.MsgNoteText = body; });
    resumeNext([&] { message.RecipAddress = ProblemReportAddress(); });
    resumeNext([&] { message.AttachmentPathName = attachment; });
    resumeNext([&] { message.ResolveName(); });
    resumeNext([&] { message.Send(true); });
    resumeNext([&] { session.SignOff(); });
    return 0;
}

} // namespace ModMapiMail
