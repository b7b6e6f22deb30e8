/*
 * Builds a mail's text and hands it piece by piece to a MessageOutput. WriteMessage drives the
 * sending: MessageHeadText gives the head and body, then each attachment goes through
 * AttachmentHead, StreamAttachment and AttachmentTail, and ClosingBoundary ends a multipart
 * message. The other functions prepare what a caller puts into MessageHead and the body
 * beforehand: dates, boundary, address values, "cid:" references and stuffed lines. The body must
 * have gone through PrepareMessageText before WriteMessage, which does not stuff the body's lines;
 * RewriteInlineReferences belongs before that, because it changes line lengths. No state is kept
 * between calls.
 */
#include "app/delivery/MailComposition.h"

#include "app/delivery/MailEncoding.h"
#include "platform/core/Convert.h"
#include "platform/core/Cp1252.h"
#include "platform/core/VbError.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace MailComposition {

namespace {

// Characters of one line without its CR LF; a stuffed dot counts towards it.
constexpr size_t kLineLimit = 998;

// The limit counts characters, not UTF-8 bytes, so lines are measured and cut as code points. A
// cut then cannot fall inside a multi-byte sequence.
std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    // nextUtf8 moves pos on itself, so the loop has no step of its own.
    for (size_t pos = 0; pos < text.size();)
        out += platform::core::nextUtf8(text, pos);
    return out;
}

void appendText(std::string& out, std::u32string_view text)
{
    for (char32_t c : text)
        platform::core::appendUtf8(out, c);
}

// One line of the body, broken into pieces of at most 998 characters on the
// wire, each stuffed when it begins with ".".
void appendBrokenLine(std::string& out, std::u32string_view rest)
{
    for (;;) {
        // Tested anew for each piece, since a cut can leave a "." at the front of the next one.
        const bool stuffed = !rest.empty() && rest.front() == U'.';
        // A line of 998 characters fits as it is, but one that begins with "." makes 999 with the
        // extra dot and is broken.
        if (rest.size() + stuffed <= kLineLimit) {
            if (stuffed)
                out += '.';
            appendText(out, rest);
            return;
        }
        const size_t limit = kLineLimit - stuffed;
        // The search starts at limit - 1, so the space found stays at the end of its piece and cut
        // is at most limit. In 1000 characters with the last space at index 990, cut is 991 and 9
        // characters remain. Cut is at least 1, so rest shrinks on each pass and the loop ends.
        const size_t space = rest.rfind(U' ', limit - 1);
        const size_t cut = space == std::u32string_view::npos ? limit : space + 1;
        if (stuffed)
            out += '.';
        appendText(out, rest.substr(0, cut));
        out += "\r\n";
        rest.remove_prefix(cut);
    }
}

// Fills with zeros up to width and never shortens: 7 at width 2 gives 07, 2025 at width 2 stays
// 2025.
std::string pad(long long value, size_t width)
{
    std::string s = std::to_string(value);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}

// The eight zeros in front guarantee eight characters to take from the end: 45660 is printed as
// 00000000B25C and gives 0000B25C. The longest value needs 24 characters and the terminator, which
// fit into hex.
std::string lastEightHex(unsigned long long value)
{
    char hex[32];
    std::snprintf(hex, sizeof hex, "00000000%llX", value);
    const std::string s = hex;
    return s.substr(s.size() - 8);
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Folds ASCII letters only; other bytes must match exactly. An empty search text is reported as
// not found, since it would match at every position and keep RewriteInlineReferences from moving
// on.
size_t findIgnoringCase(const std::string& text, const std::string& what, size_t from)
{
    if (what.empty() || what.size() > text.size())
        return std::string::npos;
    for (size_t p = from; p + what.size() <= text.size(); ++p) {
        size_t i = 0;
        while (i < what.size() && lowerAscii(text[p + i]) == lowerAscii(what[i]))
            ++i;
        if (i == what.size())
            return p;
    }
    return std::string::npos;
}

std::string line(std::string_view text)
{
    return std::string(text) + "\r\n";
}

// A header-safe file name: control characters become spaces.
std::string safeName(std::string_view fileName)
{
    return MailEncoding::SpaceControlCharacters(fileName);
}

// unique_ptr does not call its deleter on a null pointer, so fclose is reached just for an opened
// file.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Turns the errno of a failed fopen into a standard description; a path that leads through
// something other than a folder counts as file not found.
std::string openFailure(int error)
{
    using namespace platform::core;
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return standardDescription(vbErrFileNotFound);
    case EACCES:
    case EPERM:
        return standardDescription(vbErrPermissionDenied);
    default:
        return standardDescription(vbErrPathFileAccess);
    }
}

} // namespace

std::string PrepareMessageText(std::string_view text)
{
    if (text.empty())
        return {};
    const std::u32string chars = codePoints(text);
    std::string out;
    out.reserve(text.size() + text.size() / 32 + 8);
    size_t start = 0;
    // Runs one step past the last character: at i == chars.size() the text after the last break is
    // emitted and the loop stops without adding a CR LF. For a, CR, LF, b the line "a" is emitted
    // at i = 1, the LF is skipped, start becomes 3, and "b" is emitted at i = 4.
    for (size_t i = 0;; ++i) {
        if (i < chars.size() && chars[i] != U'\r' && chars[i] != U'\n')
            continue;
        appendBrokenLine(out, std::u32string_view(chars).substr(start, i - start));
        if (i >= chars.size())
            break;
        // A CR LF pair is one break; without the skip its LF would add an extra empty line.
        if (chars[i] == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n')
            ++i;
        out += "\r\n";
        start = i + 1;
    }
    return out;
}

// Tests the converted bytes, because in UTF-8 the byte values would be different ones; 127 counts
// as well.
bool HasEightBitText(std::string_view text)
{
    const std::string ansi = platform::core::toAnsi(text);
    return std::any_of(ansi.begin(), ansi.end(), [](char c) { return uint8_t(c) > 126; });
}

std::string TimeZoneSuffix(int32_t biasMinutes)
{
    // Integer division truncates, so -330 gives 5 hours and the remainder 30, hence "+0530"; 300
    // gives -5 hours, and the "-" already present keeps the "+" away.
    const int32_t hours = biasMinutes / -60;
    std::string zone = (hours < 0 ? "-" : "") + pad(std::abs(hours), 2) + pad(std::abs(biasMinutes % 60), 2);
    return zone.find('-') == std::string::npos ? "+" + zone : zone;
}

std::string FormatMailDate(const platform::core::DateTime& local, std::string_view zone)
{
    // Day 0 of the date serial, 1899-12-30, was a Saturday.
    const long long days = static_cast<long long>(std::floor(local.toDate().value));
    // Shifts the serial so that 0 is Sunday, as WeekdayNames needs; adding 7 keeps a negative
    // day's remainder from giving a negative index. Day 45660, 3 Jan 2025, leaves 6, and (6 + 7 +
    // 6) % 7 = 5 is "Fri".
    const long long weekday = ((days % 7) + 7 + 6) % 7;
    // The month indexes MonthNames, so it must be 1 to 12.
    return std::string(WeekdayNames[weekday]) + ", " + std::to_string(local.day) + " "
        + std::string(MonthNames[local.month - 1]) + " " + pad(local.year, 4) + " " + pad(local.hour, 2) + ":"
        + pad(local.minute, 2) + ":" + pad(local.second, 2) + " " + std::string(zone);
}

std::string MimeBoundary(const platform::core::DateTime& local)
{
    const double serial = local.toDate().value;
    const double day = std::floor(serial);
    // The time of day in hundred-millionths of a day: noon is 50000000, which becomes 02FAF080. A
    // whole day is 5F5E100 in hex, so lastEightHex cuts nothing off.
    const double fraction = platform::core::roundHalfEven((serial - day) * 100000000.0);
    return "----_=_NextPart_000_" + lastEightHex(static_cast<unsigned long long>(day)) + "."
        + lastEightHex(static_cast<unsigned long long>(fraction));
}

// For 3 Jan 2025 09:05:07 and 42 milliseconds the stamp is "20250103090507042.".
std::string MessageIdStamp(const platform::core::DateTime& utc, int milliseconds)
{
    return std::to_string(utc.year) + pad(utc.month, 2) + pad(utc.day, 2) + pad(utc.hour, 2)
        + pad(utc.minute, 2) + pad(utc.second, 2) + pad(milliseconds, 3) + ".";
}

std::string FromValue(std::string_view displayName, std::string_view address)
{
    // A CR or LF left in the address would end the header line early, so it is dropped.
    const std::string from = MailEncoding::DropControlCharacters(address);
    // Trimmed after control characters have become spaces, so a name made of blanks and line
    // breaks counts as empty and the address takes its place.
    const std::string name = MailEncoding::TrimSpaces(MailEncoding::SpaceControlCharacters(displayName));
    return (name.empty() ? MailEncoding::QuotedString(from) : MailEncoding::EncodeHeaderWord(name, true))
        + " <" + from + ">";
}

void AppendAddressEntry(std::string& value, std::string_view address, std::string_view displayName)
{
    const std::string clean = MailEncoding::DropControlCharacters(address);
    const std::string name = displayName.empty() ? MailEncoding::QuotedString(MailEncoding::TrimSpaces(clean))
                                                 : MailEncoding::EncodeHeaderWord(displayName, true);
    // The tab after CR LF makes the next entry a continuation of the same header line. The value
    // must be empty before the first entry, or it gets a separator in front.
    if (!value.empty())
        value += ", \r\n\t";
    value += name + " <" + clean + ">";
}

// A name found in a tag is replaced together with the path in front of it, back to the start of
// the attribute value. In <img src="pics/a.gif"> the name is at 15, the "=" at 8 and the quote at
// 9, so characters 10 to 19 become cid:a.gif. A name outside a tag is left alone. The entries of
// embedded run parallel to fileNames.
bool RewriteInlineReferences(
    std::string& body, const std::vector<std::string>& fileNames, std::vector<bool>& embedded)
{
    bool any = false;
    for (size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& name = fileNames[i];
        const std::string reference = "cid:" + safeName(name);
        size_t p = findIgnoringCase(body, name, 0);
        while (p != std::string::npos) {
            size_t next = p + name.size();
            const size_t lt = body.rfind('<', p);
            const size_t gt = lt == std::string::npos ? std::string::npos : body.find('>', lt);
            const size_t eq = body.rfind('=', p);
            // A name inside a tag with no "=" before it has no value to
            // rewrite; it stays as it is.
            if (lt != std::string::npos && gt != std::string::npos && lt < p && p < gt
                && eq != std::string::npos) {
                // A double quote between the "=" and the name opens the value, which then starts
                // behind it; otherwise the value is taken to start right after the "=".
                const size_t q = body.find('"', eq);
                const size_t start = q != std::string::npos && q < p ? q + 1 : eq + 1;
                body.replace(start, p + name.size() - start, reference);
                if (i < embedded.size())
                    embedded[i] = true;
                any = true;
                // Goes on behind the new reference, which contains the name itself; a search from
                // start would find it again without end.
                next = start + reference.size();
            }
            p = findIgnoringCase(body, name, next);
        }
    }
    return any;
}

// MessageId, From, To, Cc and Date go in as given, so stray line breaks must already be out of
// them, as FromValue and AppendAddressEntry see to for theirs.
std::string MessageHeadText(const MessageHead& head, std::string_view body)
{
    std::string text;
    text += line("Message-ID: <" + head.MessageId + ">");
    text += line("From: " + head.From);
    text += line("To: " + head.To);
    if (!head.Cc.empty())
        text += line("Cc: " + head.Cc);
    text += line("Subject: " + MailEncoding::EncodeHeaderWord(head.Subject, false));
    if (!head.ReplyTo.empty())
        text += line("Reply-to: <" + MailEncoding::DropControlCharacters(head.ReplyTo) + ">");
    text += line("Date: " + head.Date);
    // Without Mime the priority, receipt and content lines are all left out, and WriteMessage
    // uuencodes the attachments.
    if (head.Mime) {
        text += line("MIME-Version: 1.0");
        if (head.Priority != 3) {
            text += line("X-Priority: " + std::to_string(head.Priority));
            text += line("X-MSMail-Priority: " + head.PriorityText);
        }
        if (head.Receipt)
            text += line("Disposition-Notification-To: " + head.From);
        if (head.Multipart) {
            text
                += line(head.Related ? "Content-Type: multipart/related;" : "Content-Type: multipart/mixed;");
            text += line("\tboundary=\"" + head.Boundary + "\"");
            text += line("");
            text += line("This is a multi-part message in MIME format.");
            text += line("");
            // This boundary opens the first part, so the content lines below describe the body's
            // part; in a message that is not multipart the same lines belong to the message's own
            // header.
            text += line("--" + head.Boundary);
        }
        text += line(head.Html ? "Content-Type: text/html;" : "Content-Type: text/plain;");
        text += line("\tcharset=\"iso-8859-1\"");
        text += line(std::string("Content-Transfer-Encoding: ") + (head.EightBit ? "8bit" : "7bit"));
        if (head.Html && !head.ContentBase.empty())
            text += line("Content-Base: "
                + MailEncoding::QuotedString(MailEncoding::DropControlCharacters(head.ContentBase)));
    }
    // Ends the header, or the body part's header; without it the body would be read as header
    // lines.
    text += line("");
    text += line(body);
    if (head.HasAttachments)
        text += line("");
    return text;
}

std::string AttachmentHead(const MessageHead& head, std::string_view fileName, std::string_view contentType,
    bool embedded, bool uuencode)
{
    const std::string name = safeName(fileName);
    if (uuencode)
        return line("begin 600 " + name);
    std::string text;
    text += line("--" + head.Boundary);
    text += line("Content-Type: " + std::string(contentType) + ";");
    text += line("\tname=" + MailEncoding::QuotedString(name));
    text += line("Content-Transfer-Encoding: base64");
    text += line("Content-Disposition: attachment;");
    text += line("\tfilename=" + MailEncoding::QuotedString(name));
    // The Content-ID is the same safeName that RewriteInlineReferences puts after "cid:"; if the
    // two differed, the body's reference would not find its part.
    if (embedded && head.Multipart && head.Related)
        text += line("Content-ID: <" + name + ">");
    text += line("");
    return text;
}

std::string AttachmentTail(bool uuencode)
{
    // Base64 content already ends in CR LF, so the lone CR LF leaves an empty line before the next
    // boundary.
    return uuencode ? line("end") : line("");
}

std::string ClosingBoundary(const MessageHead& head)
{
    return line("--" + head.Boundary + "--");
}

// A return of "" also covers a stopped send, so the caller must look at stopped as well. An empty
// file writes nothing and succeeds.
std::string StreamAttachment(const std::string& path, bool uuencode, MessageOutput& out, bool& stopped)
{
    stopped = false;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return openFailure(errno);
    // The block size keeps the encoding continuous: 45 bytes make one full uuencoded line, and
    // 11400 is a multiple of 57, so "=" padding or a short line can come only from the last block.
    std::vector<uint8_t> block(uuencode ? UuencodeLineBytes : Base64BlockBytes);
    size_t lines = 0;
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), file.get());
        if (got == 0) {
            // fread gives 0 both at the end of the file and on an error; ferror tells them apart.
            if (std::ferror(file.get()))
                return platform::core::standardDescription(platform::core::vbErrDeviceIO);
            return {};
        }
        const std::span<const uint8_t> bytes(block.data(), got);
        if (uuencode) {
            std::string text = MailEncoding::UuencodeLine(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            // The count character of a 14-byte line is ".", which the end of
            // data would otherwise take away.
            if (text.front() == '.')
                text.insert(text.begin(), '.');
            if (!out.Text(text + "\r\n"))
                return "Socket not Open";
            if (++lines % 50 == 0)
                out.Pump();
        } else {
            const std::string encoded = MailEncoding::EncodeBase64Bytes(bytes);
            if (!out.Bytes({ reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size() }))
                return "Socket not Open";
            // The block has already been handed over; false here is the end of the send and not a
            // failure, so the returned text stays empty.
            if (!out.BlockSent()) {
                stopped = true;
                return {};
            }
        }
    }
}

// Multipart, Boundary and HasAttachments are taken from head and not derived from the attachment
// list, so the caller must make them agree with it. The final "." line of the SMTP data is not
// written here.
bool WriteMessage(const MessageHead& head, std::string_view body, const std::vector<Attachment>& attachments,
    MessageOutput& out, std::string& failure)
{
    failure.clear();
    const bool uuencode = !head.Mime;
    if (!out.Text(MessageHeadText(head, body))) {
        failure = "Socket not Open";
        return false;
    }
    for (const Attachment& a : attachments) {
        out.AttachmentStarting(a.FileName, a.Embedded);
        if (!out.Text(AttachmentHead(head, a.FileName, a.ContentType, a.Embedded, uuencode))) {
            failure = "Socket not Open";
            return false;
        }
        bool stopped = false;
        failure = StreamAttachment(a.Path, uuencode, out, stopped);
        // A stop leaves failure empty, which tells the caller that it was not an error.
        if (!failure.empty() || stopped)
            return false;
        if (!out.Text(AttachmentTail(uuencode))) {
            failure = "Socket not Open";
            return false;
        }
        if (!out.AttachmentDone())
            return false;
    }
    // Comes after the last attachment's tail, since this line ends the last part and the whole
    // message.
    if (head.Multipart && !out.Text(ClosingBoundary(head))) {
        failure = "Socket not Open";
        return false;
    }
    return true;
}

} // namespace MailComposition
