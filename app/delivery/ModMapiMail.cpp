#include "app/delivery/ModMapiMail.h"

#include "app/foundation/ModLanguage.h"
#include "platform/core/VbError.h"
#include "platform/shell/MapiControls.h"
#include "platform/ui/MsgBox.h"

namespace ModMapiMail {

using platform::core::resumeNext;

namespace {

constexpr char kRecipientPlaceholder[] = "Bitte hier Empfänger ergänzen";
constexpr int32_t kNotHandedOff = 651;

// A recipient without an address is only named: the mail program's window
// opens with no recipient for the user to fill in, since it refuses a
// placeholder as an address.
// 0, or the number of the failure with which the mail program did not take
// the message.
int16_t sendWithClient(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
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
    int16_t handedOff = 0;
    try {
        message.Send(true);
    } catch (const platform::core::VbError& e) {
        handedOff = static_cast<int16_t>(e.number());
    }
    resumeNext([&] { session.SignOff(); });
    return handedOff;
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
    return sendWithClient(session, message, subject, body, ProblemReportAddress(), "", attachment);
}

int16_t SendMapiMail(platform::shell::MAPISession& session, platform::shell::MAPIMessages& message,
    const std::string& subject, const std::string& body, const std::string& attachment, const std::string&)
{
    return sendWithClient(session, message, subject, body, "", kRecipientPlaceholder, attachment);
}

void TellNotHandedOff(const std::string& languageFile)
{
    platform::ui::MsgBox(
        ModLanguage::GetLangString(kNotHandedOff, languageFile), platform::ui::vbExclamation);
}

} // namespace ModMapiMail
