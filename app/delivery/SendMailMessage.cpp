#include "app/delivery/clsSendMail.h"

#include "app/delivery/MailComposition.h"
#include "app/delivery/MailEncoding.h"
#include "app/delivery/ModMXQuery.h"
#include "platform/core/TimeZone.h"
#include "platform/shell/ContentType.h"

class clsSendMail::MessageSocket : public MailComposition::MessageOutput {
public:
    explicit MessageSocket(clsSendMail& mail)
        : mail_(mail)
    {
    }
    bool Text(std::string_view text) override
    {
        if (mail_.sckMail.State() != platform::net::sckConnected)
            return false;
        mail_.sckMail.SendData(text);
        return true;
    }
    bool Bytes(std::span<const uint8_t> bytes) override
    {
        if (mail_.sckMail.State() != platform::net::sckConnected)
            return false;
        mail_.SendProgressSeen = false;
        mail_.sckMail.SendData(bytes);
        return true;
    }
    bool BlockSent() override
    {
        mail_.WaitForFlag(mail_.SendProgressSeen, 2, false);
        return !mail_.Aborted;
    }
    void AttachmentStarting(const std::string& fileName, bool embedded) override
    {
        mail_.RaiseStatus((embedded ? "Sende Dateien, " : "Sende Dateianhang, ") + fileName + "...");
    }
    bool AttachmentDone() override { return mail_.DrainSendBuffer(); }

private:
    clsSendMail& mail_;
};

std::string clsSendMail::PrepareMessageText(const std::string& text)
{
    return MailComposition::PrepareMessageText(text);
}

std::string clsSendMail::EncodeBase64Text(const std::string& text)
{
    return MailEncoding::EncodeBase64Line(text);
}

std::string clsSendMail::DecodeBase64String(const std::string& str2Decode)
{
    return MailEncoding::DecodeBase64String(str2Decode);
}

std::string clsSendMail::GetContentType(const std::string& strFile, const std::string& strDefault)
{
    const size_t dot = strFile.rfind('.');
    if (dot == std::string::npos)
        return strDefault;
    const std::string type = platform::shell::contentTypeOfExtension(strFile.substr(dot));
    return type.empty() ? strDefault : type;
}

void clsSendMail::BuildMessageTables()
{
    TimeZoneSuffix = MailComposition::TimeZoneSuffix(platform::core::timeZoneBiasMinutes());
}

bool clsSendMail::RewriteInlineReferences()
{
    if (!AsHTML_)
        return false;
    return MailComposition::RewriteInlineReferences(PreparedBody, AttachmentNames, EmbeddedFlags);
}

void clsSendMail::AppendAddressHeader(
    std::string& value, const std::string& address, const std::string& displayName)
{
    MailComposition::AppendAddressEntry(value, address, displayName);
}

bool clsSendMail::SendMessageText(bool multipart, bool related)
{
    MailComposition::MessageHead head;
    int ms = 0;
    const platform::core::DateTime utc = platform::core::utcNow(ms);
    const platform::core::DateTime local = platform::core::DateTime::now();
    std::string host = ModMXQuery::HostFromAddress(sckMail.LocalIP());
    if (host.empty())
        host = sckMail.RemoteHost;
    head.MessageId = MailComposition::MessageIdStamp(utc, ms) + "placeholder@" + host;
    head.From = MailComposition::FromValue(FromDisplayName_, from_);
    head.To = ToHeader;
    head.Cc = CcHeader;
    head.Subject = MailEncoding::EncodeHeaderWord(Subject_, false);
    head.ReplyTo = ReplyToAddress_;
    head.Date = MailComposition::FormatMailDate(local, TimeZoneSuffix);
    head.Mime = EncodeType_ == 0;
    head.Priority = Priority_;
    head.PriorityText = PriorityText;
    head.Receipt = Receipt_;
    head.Multipart = multipart;
    head.Related = related;
    head.Boundary = MailComposition::MimeBoundary(local);
    head.Html = AsHTML_;
    head.EightBit = EightBitText;
    head.ContentBase = ContentBase_;
    head.HasAttachments = AttachmentCount > 0;
    std::vector<MailComposition::Attachment> attachments;
    for (size_t i = 0; i < AttachmentPaths.size() && i < AttachmentNames.size(); ++i)
        attachments.push_back({ AttachmentPaths[i], AttachmentNames[i],
            GetContentType(AttachmentNames[i], "application/octet-stream"), EmbeddedFlags[i] });
    MessageSocket out(*this);
    std::string failure;
    if (MailComposition::WriteMessage(head, PreparedBody, attachments, out, failure))
        return true;
    if (!failure.empty() && !Aborted) {
        AddError(failure);
        FailSend();
    }
    Aborted = true;
    return false;
}
