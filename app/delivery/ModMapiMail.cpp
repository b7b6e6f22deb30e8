#include "app/delivery/ModMapiMail.h"

#include "platform/core/VbError.h"
#include "platform/shell/MapiControls.h"

namespace ModMapiMail {

using platform::core::resumeNext;

namespace {

constexpr char kRecipientPlaceholder[] = "Bitte hier Empfänger ergänzen";

// A recipient without an address is only named: the mail program's window
// opens with no recipient for the user to fill in, since it refuses a
// placeholder as an address.
void sendWithClient(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    const std::string& subject, const std::string& body, const std::string& address, const std::string& name,
    const std::string& attachment)
{
    resumeNext([&] { session.SignOn(); });
    resumeNext([&] { message.SessionID = session.SessionID(); });
    resumeNext([&] { message.Compose(); });
    resumeNext([&] { message.MsgSubject = subject; });
    resumeNext([&] { message.MsgNoteText = body; });
    resumeNext([&] { message.RecipAddress = address; });
    resumeNext([&] { message.RecipDisplayName = name; });
    resumeNext([&] { message.AttachmentPathName = attachment; });
    if (!address.empty())
        resumeNext([&] { message.ResolveName(); });
    resumeNext([&] { message.Send(true); });
    resumeNext([&] { session.SignOff(); });
}

} // namespace

const std::string& ProblemReportAddress()
{
    static const std::string address = CAPSILO_PROBLEM_REPORT_ADDRESS;
    return address;
}

int16_t SendProblemReportMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    std::string& subject, std::string& body, std::string& attachment, std::string&)
{
    sendWithClient(session, message, subject, body, ProblemReportAddress(), "", attachment);
    return 0;
}

void SendMapiMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    const std::string& subject, const std::string& body, const std::string& attachment, const std::string&)
{
    sendWithClient(session, message, subject, body, "", kRecipientPlaceholder, attachment);
}

} // namespace ModMapiMail
