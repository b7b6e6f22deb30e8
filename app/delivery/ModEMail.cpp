#include "app/delivery/ModEMail.h"

#include "app/delivery/FrmSMTP.h"
#include "app/delivery/clsSendMail.h"
#include "app/foundation/ModLanguage.h"
#include "platform/automation/OutsidePrograms.h"
#include "platform/core/VbError.h"
#include "platform/ole/Dispatch.h"
#include "platform/shell/MapiControls.h"
#include "platform/ui/MsgBox.h"

#include <functional>
#include <memory>

namespace ModEMail {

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

namespace {

using platform::core::Variant;
using platform::ole::Argument;
using platform::ole::Dispatch;

constexpr char kOutlook[] = "Outlook.Application";
constexpr int16_t olMailItem = 0;
constexpr int16_t olByValue = 1;

// The mail item's texts, attachment and showing, each step under its
// statement number.
struct OutlookSteps {
    long to, cc, bcc, subject, attachment, body, display, send;
};

void fillAndShow(const Variant& item, const OutlookSteps& at,
    const std::function<void(long, const std::function<void()>&)>& step, const std::string& To,
    const std::string& CC, const std::string& BCC, const std::string& Subject, const std::string& Body,
    const std::string& Anhang, bool Display)
{
    const auto let = [&](long n, const char* name, const std::string& text) {
        if (!text.empty())
            step(n, [&] { Dispatch::of(item).Let(name, text); });
    };
    let(at.to, "To", To);
    let(at.cc, "CC", CC);
    let(at.bcc, "BCC", BCC);
    let(at.subject, "Subject", Subject);
    if (!Anhang.empty())
        step(at.attachment, [&] {
            Dispatch::of(Dispatch::of(item).Get("Attachments"))
                .Call(
                    "Add", { Argument(Anhang), Argument(olByValue), Argument::missing(), Argument(Anhang) });
        });
    if (!Body.empty())
        step(at.body, [&] { Dispatch::of(item).Let("body", "\n" + Body + "\n"); });
    if (Display)
        step(at.display, [&] { Dispatch::of(item).Call("Display"); });
    else
        step(at.send, [&] { Dispatch::of(item).Call("Send"); });
}

} // namespace

int16_t SendOutlookMail(const std::string& To, const std::string& CC, const std::string& BCC,
    const std::string& Subject, const std::string& Body, const std::string& Anhang, bool Display)
{
    Variant outlook;
    Variant item;
    long location = 20;
    if (platform::core::resumeNext([&] { outlook = platform::automation::GetObject(kOutlook); })) {
        const auto skipping = [&](long n, const std::function<void()>& f) {
            location = n;
            platform::core::resumeNext(f);
        };
        skipping(220, [&] { item = Dispatch::of(outlook).Call("CreateItem", { Argument(olMailItem) }); });
        fillAndShow(item, { 230, 240, 250, 260, 270, 280, 300, 320 }, skipping, To, CC, BCC, Subject, Body,
            Anhang, Display);
        outlook = Variant();
        item = Variant();
        return 0;
    }
    try {
        location = 40;
        const auto failing = [&](long n, const std::function<void()>& f) {
            location = n;
            f();
        };
        failing(50, [&] { outlook = platform::automation::CreateObject(kOutlook); });
        failing(60, [&] { item = Dispatch::of(outlook).Call("CreateItem", { Argument(olMailItem) }); });
        fillAndShow(item, { 70, 80, 90, 100, 130, 110, 150, 170 }, failing, To, CC, BCC, Subject, Body,
            Anhang, Display);
        location = 190;
        outlook = Variant();
        location = 200;
        item = Variant();
    } catch (const std::exception&) {
        platform::ui::MsgBox("Outlook nicht verfügbar!\nCode:" + std::to_string(location));
    }
    return 0;
}

void SendSmtpMail(SmtpChannel& channel, const std::string& Anhang, const std::string& SMTPHost,
    const std::string& UserName, const std::string& Password, const std::string& FromAddress,
    const std::string& FromName, const std::string& Recipient, const std::string& Subject,
    const std::string& Message)
{
    auto mail = std::make_unique<clsSendMail>(channel.WinSCK, channel.Delivery);
    channel.Sink.SendEMail(mail.get());
    // The sink lets go of the client however the send ends.
    struct Release {
        FrmSMTP& sink;
        ~Release() { sink.SendEMail(nullptr); }
    } release { channel.Sink };
    mail->SMTPHostValidation(0);
    mail->EmailAddressValidation(1);
    mail->Delimiter(";");
    mail->SMTPHost(SMTPHost);
    mail->from(FromAddress);
    mail->FromDisplayName(FromName);
    mail->Recipient(Recipient);
    // Answers go to the sender, who wrote the mail.
    mail->ReplyToAddress(FromAddress);
    mail->Subject(Subject);
    mail->Message(Message);
    mail->Attachment(Anhang);
    mail->AsHTML(false);
    mail->ContentBase("");
    mail->EncodeType(0);
    mail->Priority(0);
    mail->UseAuthentication(true);
    mail->UserName(UserName);
    mail->Password(Password);
    mail->MaxRecipients(100);
    mail->Send();
}

} // namespace ModEMail
