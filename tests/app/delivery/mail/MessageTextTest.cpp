/*
 * Writes whole messages with WriteMessage into a recorder instead of a connection and has Python's
 * email package read them back. The test prepares the body, rewrites references to attached
 * pictures, fills the head and then writes; the recorder keeps the wire bytes, the block count and
 * the announced attachments. readWithPython puts script and wire into the test's folder and
 * returns a line-by-line report that is compared as text. Failures are provoked by a missing file
 * and by an output that refuses data.
 */
#include "app/delivery/MailComposition.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace MailComposition;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

namespace {

// What a connection would carry, and how often the writer waited on it.
class RecordedOutput : public MessageOutput {
public:
    // Returning true tells the writer to go on; both kinds of output land in the same string, so
    // their order on the wire is kept.
    bool Text(std::string_view text) override
    {
        wire.append(text);
        return true;
    }
    bool Bytes(std::span<const uint8_t> bytes) override
    {
        wire.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        ++blocks;
        return true;
    }
    // The suffix lets a test see from one list both the order of the attachments and which were
    // announced as embedded.
    void AttachmentStarting(const std::string& fileName, bool embedded) override
    {
        started.push_back(fileName + (embedded ? " embedded" : ""));
    }
    std::string wire;
    int blocks = 0;
    std::vector<std::string> started;
};

// Takes the message as a server does (the end of data appended, dots
// unstuffed) and reads it with Python's email package: the header names in
// order, the text part, and for each attachment whether it equals its file.
const char* kReader = R"(
import re, sys, email, email.header, email.policy, binascii
wire = open(sys.argv[1], 'rb').read() + b'.\r\n'
rest = wire.replace(b'\r\n', b'')
print('bare-line-ends', int(b'\n' in rest or b'\r' in rest))
lines = wire.split(b'\r\n')[:-1]
end = lines.index(b'.')
print('ends-at-last-line', int(end == len(lines) - 1))
text = b'\r\n'.join(l[1:] if l.startswith(b'.') else l for l in lines[:end]) + b'\r\n'
files = dict(a.split('=', 1) for a in sys.argv[2:])
if text.find(b'\r\nbegin 600 ') >= 0:
    for block in text.split(b'\r\nbegin 600 ')[1:]:
        rows = block.split(b'\r\n')
        # The count says how many characters carry bytes; the rest pads.
        data = b''.join(binascii.a2b_uu(r[:1 + ((r[0] - 32) % 64 * 4 + 2) // 3]) for r in rows[1:rows.index(b'end')])
        print('uu', rows[0].decode(), int(data == open(files[rows[0].decode()], 'rb').read()))
    sys.exit(0)
msg = email.message_from_bytes(text, policy=email.policy.compat32)
print('headers', ','.join(msg.keys()))
print('subject', str(email.header.make_header(email.header.decode_header(msg['Subject']))))
print('to', re.sub(r'\s+', ' ', str(email.header.make_header(email.header.decode_header(msg['To'])))))
print('type', msg.get_content_type())
for part in msg.walk():
    if part.is_multipart():
        continue
    name = part.get_filename()
    payload = part.get_payload(decode=True)
    if name is None:
        print('body', payload.rstrip(b'\r\n').replace(b'\r\n', b'|').decode('latin-1'))
    else:
        print('part', name, part.get_content_type(), part.get('Content-ID'), int(payload == open(files[name], 'rb').read()))
)";

// Needs the attachment files still in place, because the script compares them with the decoded
// payloads. Each file is passed as name=path, and the script looks it up by the name found in the
// message. An exception in the script ends it with a status other than 0, which fails the test
// here and prints the report.
std::string readWithPython(const TempDir& dir, const std::string& wire, const std::vector<Attachment>& files)
{
    writeFile(dir / "reader.py", kReader);
    writeFile(dir / "wire.eml", wire);
    std::string command
        = "/usr/bin/python3 " + (dir / "reader.py").string() + " " + (dir / "wire.eml").string();
    for (const Attachment& a : files)
        command += " '" + a.FileName + "=" + a.Path + "'";
    int status = -1;
    const std::string report = runCommand(command, &status);
    EXPECT_EQ(status, 0) << report;
    return report;
}

// The counter is an int because a char could not reach 256. The result contains zero, CR, LF and
// the dot, the bytes that a text protocol could mangle.
std::string allByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes;
}

// Bytes that look like a PNG and fill several base64 blocks.
std::string pictureBytes()
{
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // A fixed start value gives the same bytes on each run; the unsigned multiplication wraps by
    // definition. The upper bits are taken because the low ones of such a generator repeat
    // quickly.
    uint32_t x = 12345;
    while (bytes.size() < 30000) {
        x = x * 1103515245 + 12345;
        bytes += char(x >> 16);
    }
    return bytes;
}

TEST(MessageText, ComposedMessageReadsBackWithItsHeadersPartsAndDotLines)
{
    TempDir dir;
    // The files start as not embedded; only the rewriting of the body decides which of them are.
    const std::vector<Attachment> files { { (dir / "shot.png").string(), "shot.png", "image/png", false },
        { (dir / "bytes.bin").string(), "bytes.bin", "application/octet-stream", false } };
    writeFile(files[0].Path, pictureBytes());
    writeFile(files[1].Path, allByteValues());

    // Mixes LF, CR LF and a lone CR, and has lines that begin with dots, one being a single dot at
    // the very end. The report below must show six clean lines with their dots unchanged.
    std::string body
        = PrepareMessageText("<p>Hallo</p>\n.\n..zwei\r\n.x\r<img src=\"C:\\Bilder\\shot.png\">\n.");
    // The flags go into a copy, in the same order as the names passed to the rewriting. Only
    // shot.png is mentioned in the body, so only its flag becomes true, and its path turns into
    // "cid:shot.png".
    std::vector<Attachment> attachments = files;
    std::vector<bool> embedded(2, false);
    ASSERT_TRUE(RewriteInlineReferences(body, { "shot.png", "bytes.bin" }, embedded));
    attachments[0].Embedded = embedded[0];
    attachments[1].Embedded = embedded[1];

    MessageHead head;
    head.MessageId = "20250103090507042.abc@localhost";
    head.From = FromValue("Max M\xc3\xbcller", "max@example.de");
    AppendAddressEntry(head.To, "anna@example.de", "Anna \"A\"");
    // Without a display name the address itself is used as the name, as the expected "to" line
    // shows.
    AppendAddressEntry(head.To, "bob@example.de", "");
    AppendAddressEntry(head.Cc, "carl@example.de", "");
    head.Subject = "Bildschirmfoto mit einem \xc3\xa4 und einem langen Betreff dahinter";
    head.ReplyTo = "max@example.de";
    head.Date = FormatMailDate({ 2025, 1, 3, 9, 5, 7 }, "+0100");
    head.Priority = 1;
    head.PriorityText = "High";
    head.Receipt = true;
    head.Multipart = true;
    head.Related = true;
    head.Boundary = MimeBoundary({ 2025, 1, 3, 9, 5, 7 });
    head.Html = true;
    head.HasAttachments = true;

    RecordedOutput out;
    std::string failure;
    ASSERT_TRUE(WriteMessage(head, body, attachments, out, failure)) << failure;
    EXPECT_EQ(out.started, (std::vector<std::string> { "shot.png embedded", "bytes.bin" }));
    // The picture of 30000 bytes takes three calls of Bytes and the file of 256 bytes one, so a
    // large file is not handed over in one piece.
    EXPECT_EQ(out.blocks, 3 + 1);

    const std::string report = readWithPython(dir, out.wire, files);
    std::istringstream lines(report);
    std::vector<std::string> got;
    for (std::string l; std::getline(lines, l);)
        got.push_back(l);
    EXPECT_EQ(got,
        (std::vector<std::string> { "bare-line-ends 0", "ends-at-last-line 1",
            "headers Message-ID,From,To,Cc,Subject,Reply-to,Date,MIME-Version,X-Priority,X-MSMail-Priority,"
            "Disposition-Notification-To,Content-Type",
            "subject Bildschirmfoto mit einem \xc3\xa4 und einem langen Betreff dahinter",
            "to \"Anna \\\"A\\\"\" <anna@example.de>, \"bob@example.de\" <bob@example.de>",
            "type multipart/related", "body <p>Hallo</p>|.|..zwei|.x|<img src=\"cid:shot.png\">|.",
            "part shot.png image/png <shot.png> 1", "part bytes.bin application/octet-stream None 1" }));
}

TEST(MessageText, UuencodedAttachmentsSurviveTheEndOfData)
{
    TempDir dir;
    // 59 bytes: the second line holds 14, and its count character is ".".
    const std::vector<Attachment> files { { (dir / "a.bin").string(), "a.bin", "", false },
        { (dir / "b.bin").string(), "b.bin", "", false } };
    writeFile(files[0].Path, allByteValues().substr(0, 59));
    writeFile(files[1].Path, allByteValues());
    MessageHead head;
    // Without MIME the attachments follow the text as "begin 600" blocks, so neither a boundary
    // nor a content type is set.
    head.Mime = false;
    head.HasAttachments = true;
    RecordedOutput out;
    std::string failure;
    ASSERT_TRUE(WriteMessage(head, PrepareMessageText("text"), files, out, failure)) << failure;
    // The count character of the 14-byte line is 32 + 14 = 46, a dot, so on the wire that line
    // must start with two.
    EXPECT_NE(out.wire.find("\r\n.."), std::string::npos);
    // The script stops after the uuencoded blocks, hence no header or body lines in this report.
    EXPECT_EQ(readWithPython(dir, out.wire, files),
        "bare-line-ends 0\nends-at-last-line 1\nuu a.bin 1\nuu b.bin 1\n");
}

TEST(MessageText, MissingFileOrClosedConnectionEndsTheMessageWithItsReason)
{
    TempDir dir;
    // This file exists, so the second failure below can only come from the connection.
    writeFile(dir / "there.bin", "x");
    MessageHead head;
    head.Multipart = true;
    head.Boundary = "b";
    head.HasAttachments = true;
    RecordedOutput out;
    std::string failure;
    EXPECT_FALSE(WriteMessage(
        head, "body", { { (dir / "gone.bin").string(), "gone.bin", "x/y", false } }, out, failure));
    EXPECT_EQ(failure, "File not found");
    // "--b--" would close the multipart message; it must be absent so that a broken message does
    // not look complete.
    EXPECT_EQ(out.wire.find("--b--"), std::string::npos);

    // Only Bytes refuses; Text still succeeds, so headers and body pass and the failure arises
    // when the attachment's data is written.
    struct Closed : RecordedOutput {
        bool Bytes(std::span<const uint8_t>) override { return false; }
    } closed;
    EXPECT_FALSE(WriteMessage(
        head, "body", { { (dir / "there.bin").string(), "there.bin", "x/y", false } }, closed, failure));
    EXPECT_EQ(failure, "Socket not Open");
}

} // namespace
