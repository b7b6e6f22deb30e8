#pragma once

#include "platform/core/DateTime.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The mail client's message text: the body as it is stored, the header
// lines, the MIME parts and the streaming of attachments.
namespace MailComposition {

// The body as it goes out: every line break (CR LF, a lone CR, a lone LF)
// becomes CR LF; a line longer than 998 characters is broken after its last
// space within the limit, or at the limit; every line, and every piece of a
// broken one, that begins with "." gets another "." in front, within the
// limit. This is the only place that stuffs the body's dots.
std::string PrepareMessageText(std::string_view text);

// Whether the text's Windows-1252 bytes hold one above 126.
bool HasEightBitText(std::string_view text);

// The zone of the Date header from the bias in minutes (local time + bias =
// UTC): "+0100", "-0500", "+0530".
std::string TimeZoneSuffix(int32_t biasMinutes);

// The names the Date header uses, from Sunday and from January.
inline constexpr std::array<std::string_view, 7> WeekdayNames { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri",
    "Sat" };
inline constexpr std::array<std::string_view, 12> MonthNames { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

// "Fri, 3 Jan 2025 09:05:07 +0100".
std::string FormatMailDate(const platform::core::DateTime& local, std::string_view zone);

// The MIME boundary of a message made at the local time.
std::string MimeBoundary(const platform::core::DateTime& local);

// The Message-ID's left part at a UTC time: the year, month, day, hour,
// minute and second, the milliseconds, then ".".
std::string MessageIdStamp(const platform::core::DateTime& utc, int milliseconds);

// The From value: the display name (encoded, quoted) or else the quoted
// address, then the address in angle brackets.
std::string FromValue(std::string_view displayName, std::string_view address);
// Appends one entry of a To or Cc value, after ", " CR LF tab when the value
// is not empty.
void AppendAddressEntry(std::string& value, std::string_view address, std::string_view displayName);

// Rewrites the references to the attachments' file names inside the body's
// tags into "cid:" references and marks those attachments embedded; true
// when any reference was rewritten.
bool RewriteInlineReferences(
    std::string& body, const std::vector<std::string>& fileNames, std::vector<bool>& embedded);

// What goes before the body, the body and what follows it.
struct MessageHead {
    std::string MessageId;
    std::string From;
    std::string To;
    std::string Cc;
    std::string Subject;
    std::string ReplyTo;
    std::string Date;
    bool Mime = true;
    int32_t Priority = 3;
    std::string PriorityText;
    bool Receipt = false;
    bool Multipart = false;
    bool Related = false;
    std::string Boundary;
    bool Html = false;
    bool EightBit = false;
    std::string ContentBase;
    bool HasAttachments = false;
};

// The header lines, the empty line, the body, and the empty line that comes
// before the attachments; every line ends in CR LF.
std::string MessageHeadText(const MessageHead& head, std::string_view body);

// The lines in front of an attachment's content: a MIME part's head (with its
// Content-ID when embedded in a related message) or the "begin" line.
std::string AttachmentHead(const MessageHead& head, std::string_view fileName, std::string_view contentType,
    bool embedded, bool uuencode);
// The lines after an attachment's content.
std::string AttachmentTail(bool uuencode);
// The closing boundary line of a multipart message.
std::string ClosingBoundary(const MessageHead& head);

// Where a message's text goes. Text is UTF-8 (sent as Windows-1252), bytes
// go as they are; each returns false when the connection is not open.
class MessageOutput {
public:
    virtual ~MessageOutput() = default;
    virtual bool Text(std::string_view text) = 0;
    virtual bool Bytes(std::span<const uint8_t> bytes) = 0;
    // After each base64 block: waits for the bytes to move; false when the
    // send ended meanwhile.
    virtual bool BlockSent() { return true; }
    // After every 50th uuencoded line.
    virtual void Pump() { }
    // Before an attachment's part.
    virtual void AttachmentStarting(const std::string& /*fileName*/, bool /*embedded*/) { }
    // After an attachment's content: false when the send ended meanwhile.
    virtual bool AttachmentDone() { return true; }
};

struct Attachment {
    std::string Path;
    std::string FileName;
    std::string ContentType;
    bool Embedded = false;
};

// Blocks of one base64 attachment: 200 lines of 57 bytes.
inline constexpr size_t Base64BlockBytes = 11400;
// Bytes of one uuencoded line.
inline constexpr size_t UuencodeLineBytes = 45;

// Streams a file's content, read block by block and never held whole. ""
// when all of it went out, else the failure's text ("Socket not Open" for a
// closed connection); stopped when BlockSent says the send ended.
std::string StreamAttachment(const std::string& path, bool uuencode, MessageOutput& out, bool& stopped);

// Writes the whole message text after the 354: the head, the body, each
// attachment's part and content, the closing boundary of a multipart
// message. True when all of it went out; false when the output ended the send
// (failure stays "") or a file or the connection failed (failure says why).
bool WriteMessage(const MessageHead& head, std::string_view body, const std::vector<Attachment>& attachments,
    MessageOutput& out, std::string& failure);

} // namespace MailComposition
