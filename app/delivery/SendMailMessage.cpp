// The message text of the mail client: the body as stored, the headers, the
// parts and their encodings.
#include "app/delivery/clsSendMail.h"

#include "app/delivery/DeliveryState.h"
#include "app/delivery/MailComposition.h"
#include "app/delivery/MailEncoding.h"
#include "app/delivery/ModMXQuery.h"
#include "platform/core/DateTime.h"
#include "platform/core/Random.h"
#include "platform/core/TimeZone.h"
#include "platform/shell/ContentType.h"
#include "platform/ui/DoEvents.h"

// The message text goes to the bound socket while it is connected; the
// client's progress flag paces the blocks and its send buffer the parts.
class clsSendMail::MessageSocket : public MailComposition::MessageOutput {
public:
    explicit MessageSocket(clsSendMail& mail)
        : mail_(mail)
    {
    }
    // The connection is tested again for each text, so a socket that closes midway ends the
    // writing with false instead of being written to.
    bool Text(std::string_view text) override
    {
        if (mail_.sckMail.State() != platform::net::sckConnected)
            return false;
        mail_.SendText(std::string(text));
        return true;
    }
    bool Bytes(std::span<const uint8_t> bytes) override
    {
        // Cleared before the bytes go out: a value left over from an earlier block would say
        // nothing about this one when BlockSent waits on the flag.
        mail_.SendProgressSeen = false;
        if (mail_.sckMail.State() != platform::net::sckConnected)
            return false;
        mail_.SendBytes(bytes);
        return true;
    }
    bool BlockSent() override
    {
        // Nothing is taken from the wait itself; only Aborted, read after it, decides whether the
        // writing goes on.
        mail_.WaitForFlag(mail_.SendProgressSeen, 2, false);
        return !mail_.Aborted;
    }
    void Pump() override { platform::ui::DoEvents(); }
    void AttachmentStarting(const std::string& fileName, bool embedded) override
    {
        mail_.RaiseStatus((embedded ? "Sende Dateien, " : "Sende Dateianhang, ") + fileName + "...");
    }
    // The drain comes first and Aborted is read after it, so an abort that happens while the
    // buffer empties still counts.
    bool AttachmentDone() override { return mail_.DrainSendBuffer() && !mail_.Aborted; }
    // A failed file or connection ends the send with its reason, unless the
    // send had already failed and said so while it waited.
    void Fail(const std::string& failure)
    {
        if (!mail_.Aborted) {
            mail_.AddError(failure);
            mail_.FailSend();
        }
        // Set on both paths, so that the later tests of Aborted see the send as ended.
        mail_.Aborted = true;
    }

private:
    clsSendMail& mail_;
};

std::string clsSendMail::GetContentType(const std::string& strFile, const std::string& strDefault)
{
    // The last dot decides and stays part of the extension: "a.tar.gz" is looked up as ".gz". The
    // default serves both a name without a dot and an extension without a known type.
    const size_t dot = strFile.rfind('.');
    if (dot == std::string::npos)
        return strDefault;
    const std::string type = platform::shell::contentTypeOfExtension(strFile.substr(dot));
    return type.empty() ? strDefault : type;
}

std::string clsSendMail::DecodeBase64String(const std::string& str2Decode)
{
    return MailEncoding::DecodeBase64String(str2Decode);
}

std::string clsSendMail::PrepareMessageText(const std::string& text)
{
    return MailComposition::PrepareMessageText(text);
}

std::string clsSendMail::EncodeHeaderWord(const std::string& text, bool quote)
{
    return MailEncoding::EncodeHeaderWord(text, quote);
}

std::string clsSendMail::FormatMailDate()
{
    // The time is read at the call, but the zone suffix comes from BuildMessageTables, which must
    // have run before; the constructor sees to that.
    return MailComposition::FormatMailDate(platform::core::DateTime::now(), TimeZoneSuffix);
}

std::string clsSendMail::MakeMessageId()
{
    platform::core::Randomize();
    int milliseconds = 0;
    const platform::core::DateTime utc = platform::core::utcNow(milliseconds);
    std::string id = MailComposition::MessageIdStamp(utc, milliseconds);
    // The product is cut to a whole number, so 0.5 gives 30.5 and picks entry 30. With Rnd below 1
    // the index ends at 60, which keeps the last three entries of the 64, + and / among them, out
    // of the id.
    for (int i = 0; i < 20; ++i)
        id += Base64Alphabet[static_cast<size_t>(platform::core::Rnd() * 61)];
    id += "@";
    // When the local address yields no host, the remote host stands after the @ sign instead.
    std::string host = ModMXQuery::HostFromAddress(sckMail.LocalIP());
    if (host.empty())
        host = sckMail.RemoteHost;
    // The id goes into a header, where a line break in the host would begin a new header line.
    return id + MailEncoding::DropControlCharacters(host);
}

bool clsSendMail::RewriteInlineReferences()
{
    // Without HTML or without attachment names the body is left alone. SendMessageText reads the
    // same body and flags, so this has to run before it.
    if (!AsHTML_ || AttachmentNames.empty())
        return false;
    return MailComposition::RewriteInlineReferences(PreparedBody, AttachmentNames, EmbeddedFlags);
}

void clsSendMail::StreamAttachment(const std::string& path, bool uuencode)
{
    MessageSocket out(*this);
    bool stopped = false;
    const std::string failure = MailComposition::StreamAttachment(path, uuencode, out, stopped);
    // Only a failure text is reported; the stopped flag is received but not evaluated here.
    if (!failure.empty())
        out.Fail(failure);
}

std::string clsSendMail::EncodeBase64Bytes(std::span<const uint8_t> block)
{
    return MailEncoding::EncodeBase64Bytes(block);
}

std::string clsSendMail::EncodeBase64Text(const std::string& text)
{
    return MailEncoding::EncodeBase64Line(text);
}

std::string clsSendMail::UuencodeLine(const std::string& text)
{
    return MailEncoding::UuencodeLine(text);
}

// Called at the end of the constructor; MakeMessageId and FormatMailDate rely on what is filled in
// here.
void clsSendMail::BuildMessageTables()
{
    Base64Alphabet = std::string(MailEncoding::Base64Alphabet);
    UuencodeTable = MailEncoding::UuencodeTable();
    TimeZoneSuffix = MailComposition::TimeZoneSuffix(platform::core::timeZoneBiasMinutes());
    // Entry 0 of each table stays empty: Sunday and January are entry 1.
    WeekdayNames.assign(1, "");
    // The assign before this replaces the whole list, so a second run rebuilds it instead of
    // making it longer.
    WeekdayNames.insert(
        WeekdayNames.end(), MailComposition::WeekdayNames.begin(), MailComposition::WeekdayNames.end());
    MonthNames.assign(1, "");
    MonthNames.insert(
        MonthNames.end(), MailComposition::MonthNames.begin(), MailComposition::MonthNames.end());
}

std::string clsSendMail::FromValue()
{
    return MailComposition::FromValue(FromDisplayName_, from_);
}

void clsSendMail::AppendAddressHeader(
    std::string& value, const std::string& address, const std::string& displayName)
{
    MailComposition::AppendAddressEntry(value, address, displayName);
}

// Copies the client's fields into a message head, pairs each attachment path with its name, type
// and flag, and lets WriteMessage send it all through a MessageSocket.
bool clsSendMail::SendMessageText(bool multipart, bool related)
{
    MailComposition::MessageHead head;
    head.MessageId = MakeMessageId();
    head.From = FromValue();
    head.To = ToHeader;
    head.Cc = CcHeader;
    head.Subject = Subject_;
    head.ReplyTo = ReplyToAddress_;
    head.Date = FormatMailDate();
    // Encode type 0 selects MIME; with another type the attachments below get an empty content
    // type.
    head.Mime = EncodeType_ == 0;
    head.Priority = Priority_;
    head.PriorityText = PriorityText;
    head.Receipt = Receipt_;
    head.Multipart = multipart;
    head.Related = related;
    if (multipart)
        head.Boundary = MailComposition::MimeBoundary(platform::core::DateTime::now());
    head.Html = AsHTML_;
    head.EightBit = EightBitText;
    head.ContentBase = ContentBase_;
    head.HasAttachments = !AttachmentPaths.empty();

    std::vector<MailComposition::Attachment> attachments;
    for (size_t i = 0; i < AttachmentPaths.size(); ++i) {
        // Names and flags can be fewer than the paths, because SetAttachments stops at the first
        // file it refuses: three paths with a bad second one leave one name and one flag. The path
        // then serves as the name, and the file counts as not embedded.
        const std::string& name = i < AttachmentNames.size() ? AttachmentNames[i] : AttachmentPaths[i];
        attachments.push_back({ AttachmentPaths[i], name,
            head.Mime ? GetContentType(name, "application/octet-stream") : std::string(),
            i < EmbeddedFlags.size() && EmbeddedFlags[i] });
    }
    MessageSocket out(*this);
    std::string failure;
    // A message written to its end still counts as failed when the send was aborted meanwhile.
    if (MailComposition::WriteMessage(head, PreparedBody, attachments, out, failure))
        return !Aborted;
    if (!failure.empty())
        out.Fail(failure);
    return false;
}
