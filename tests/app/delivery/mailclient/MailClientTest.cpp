/*
 * Runs the mail client against real sockets: name lookup, echo, mail exchanger query, content
 * types and whole messages sent to an aiosmtpd server. The suite first moves into a network of its
 * own, and a test is skipped where that fails. Sending tests go through sendThroughAiosmtpd, which
 * starts the server, sets up a client, lets the test fill in the mail and sends it. The server
 * leaves the message as peer.wire, which Python then decodes, while RecordedEvents shows what the
 * client reported.
 */
#include "app/delivery/DeliveryState.h"
#include "app/delivery/clsSendMail.h"

#include "app/delivery/MailComposition.h"
#include "platform/core/HostName.h"
#include "platform/core/TimeZone.h"
#include "platform/net/WinsockControl.h"
#include "tests/support/GuiTest.h"
#include "tests/support/OwnNetwork.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using capsilo::test::runCommand;
using capsilo::test::writeFile;

// Keeps the client's reports in the order they came, so a test can check the outcome and print the
// first explanation when a send fails.
struct RecordedEvents : SendMailEvents {
    void Status(const std::string& status) override { statuses.push_back(status); }
    void SendSuccesful() override { ++successes; }
    void SendFailed(const std::string& explanation) override { failures.push_back(explanation); }
    std::vector<std::string> statuses;
    std::vector<std::string> failures;
    int successes = 0;
};

// The client runs in a network namespace of the test's own: the loopback is
// up, unprivileged echo sockets are allowed, 10.7.0.0/16 leads to the
// loopback where nothing answers, and no name server is reachable.
class MailClient : public ::testing::Test {
protected:
    // Runs once before the tests. On Linux a thread passes its network namespace on to the threads
    // it starts, so the namespace is entered before the GUI can start any.
    static void SetUpTestSuite()
    {
        isolated = capsilo::test::enterOwnNetwork(std::string(capsilo::test::SilentEchoRoute)
            + " && sysctl -q -w net.ipv4.ping_group_range='0 2147483647'");
        if (isolated)
            capsilo::test::startGui();
    }
    void SetUp() override
    {
        // Without the namespace the lookups and echoes would depend on the machine's real network,
        // so the test is skipped rather than failed.
        if (!isolated)
            GTEST_SKIP() << "no network namespace of our own";
        mail.SetEvents(&events);
    }
    // Sends one mail that `fill` describes to aiosmtpd, which writes what it
    // took into dir as peer.wire.
    void sendThroughAiosmtpd(const capsilo::test::TempDir& dir, const std::function<void(clsSendMail&)>& fill)
    {
        // The server has to live until Send returns, so it is a local of this method. It is told
        // which user and password to expect, the same that the client gets below.
        const capsilo::test::PeerProcess peer(
            { std::string(CAPSILO_SOURCE_DIR) + "/tests/app/delivery/sendmail/net/aiosmtpd_peer.py",
                (dir / "peer").string(), "user", "secret" });
        // In a helper this assertion only leaves the helper; the calling test then fails at its
        // own check for one success.
        ASSERT_GT(peer.port(), 0);
        // A client separate from the fixture's mail, but on the same socket and delivery state,
        // and reporting to the same events.
        clsSendMail client(socket, delivery);
        client.SetEvents(&events);
        client.SMTPHostValidation(0);
        client.SMTPHost("127.0.0.1");
        client.SMTPPort(peer.port());
        client.UseAuthentication(true);
        client.UserName("user");
        client.Password("secret");
        client.ConnectTimeout(2);
        client.MessageTimeout(2);
        client.from("max@example.com");
        client.Recipient("anna@example.org");
        // Runs after the defaults, so a test can add to them or replace them.
        fill(client);
        client.Send();
    }

    // Static because gtest builds a new fixture object for each test, while the namespace is
    // entered once for the suite.
    static inline bool isolated = false;
    // The client is constructed from socket and delivery, so these two must be declared before it.
    platform::net::WinsockControl socket;
    DeliveryState delivery;
    clsSendMail mail { socket, delivery };
    RecordedEvents events;
};

TEST_F(MailClient, HostNameAndAddressesComeFromTheResolver)
{
    EXPECT_EQ(mail.GetIPHost(), platform::core::hostName());

    // The argument is input and output: an empty name stands for this machine and is replaced by
    // its host name.
    std::string own;
    EXPECT_FALSE(mail.GetIPAddress(own).empty());
    EXPECT_EQ(own, platform::core::hostName());

    // The blanks are removed in the caller's string too, not just for the lookup.
    std::string padded = "  localhost  ";
    EXPECT_EQ(mail.GetIPAddress(padded), "127.0.0.1");
    EXPECT_EQ(padded, "localhost");

    std::string dotted = "127.0.0.1";
    EXPECT_EQ(mail.GetIPAddress(dotted), "127.0.0.1");
    // Names under .invalid are reserved and never resolve; the failure shows as an empty address.
    std::string unknown = "no-such-host.invalid";
    EXPECT_EQ(mail.GetIPAddress(unknown), "");
}

TEST_F(MailClient, EchoOfTheLoopbackAnswersWithItsProbe)
{
    for (const char* target : { "127.0.0.1", "localhost" }) {
        std::string address = target;
        std::string roundTrip = "unset";
        std::string size = "unset";
        bool match = false;
        EXPECT_TRUE(mail.Ping(address, roundTrip, size, match)) << target;
        EXPECT_EQ(address, "127.0.0.1") << target;
        EXPECT_EQ(size, "32 bytes") << target;
        EXPECT_TRUE(match) << target;
        EXPECT_EQ(roundTrip.find_first_not_of("0123456789"), std::string::npos) << roundTrip;
    }
}

TEST_F(MailClient, EchoOfAnUnknownOrSilentHostIsFalse)
{
    std::string unknown = "no-such-host.invalid";
    std::string roundTrip = "unset";
    std::string size = "unset";
    // Starts as true, the opposite of what a failure might store, to show that an unknown name
    // leaves the outputs alone.
    bool match = true;
    EXPECT_FALSE(mail.Ping(unknown, roundTrip, size, match));
    EXPECT_EQ(roundTrip, "unset");
    EXPECT_EQ(size, "unset");
    EXPECT_TRUE(match);

    // Lies in the range routed to where nothing answers, so the name step succeeds and the missing
    // reply makes the result false.
    std::string silent = "10.7.0.5";
    EXPECT_FALSE(mail.Ping(silent, roundTrip, size, match));
}

TEST_F(MailClient, MailExchangerLookupReportsItsStartAndFailureAsStatus)
{
    capsilo::test::TempDir dir;
    // A configuration that holds just a comment names no server, so the lookup fails at once
    // instead of asking the machine's own servers.
    capsilo::test::writeFile(dir / "resolv.conf", "# no servers\n");
    delivery.MXLookup.ResolverConfigPath = (dir / "resolv.conf").string();
    // Blanks alone count as no domain, and the status then names none; the second query shows its
    // domain without the surrounding blanks. Both report their start before their failure.
    std::string blank = "   ";
    EXPECT_EQ(mail.MXQuery(blank), "");
    std::string domain = " example.de ";
    EXPECT_EQ(mail.MXQuery(domain), "");
    EXPECT_EQ(events.statuses,
        (std::vector<std::string> { "Performing MX Query", "No DNS entries found, MX Query cannot contine.",
            "Performing MX Query, Domain: example.de", "No DNS entries found, MX Query cannot contine." }));
}

TEST_F(MailClient, ContentTypesComeFromTheExtension)
{
    // The last dot decides ("report.final.pdf"), case does not matter (".JPG"), and a dot in a
    // folder name is no extension. Unknown or missing extensions give the default passed as second
    // argument.
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        { "shot.png", "image/png" },
        { "/home/anna/Bilder/shot.JPG", "image/jpeg" },
        { "report.final.pdf", "application/pdf" },
        { "archive.zzqqxx", "application/octet-stream" },
        { "README", "application/octet-stream" },
        { "folder.d/README", "application/octet-stream" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(mail.GetContentType(c.file, "application/octet-stream"), c.type) << c.file;
}

// What Python's email package reads of the message aiosmtpd took.
const char* kReader = R"(
import sys, email, email.header, email.policy
wire = open(sys.argv[1] + '.wire', 'rb').read()
msg = email.message_from_bytes(wire, policy=email.policy.compat32)
def text(name):
    return str(email.header.make_header(email.header.decode_header(msg[name])))
for name in ('Message-ID', 'From', 'X-Priority', 'X-MSMail-Priority', 'Disposition-Notification-To', 'Date'):
    print(name, text(name).replace('\r\n\t', ' '))
print('type', msg.get_content_type())
files = sys.argv[2:]
for part in msg.walk():
    if part.is_multipart():
        continue
    payload = part.get_payload(decode=True)
    name = part.get_filename()
    if name is None:
        print('body', payload.rstrip(b'\r\n').replace(b'\r\n', b'|').decode('latin-1'))
        continue
    same = any(f.endswith('/' + name) and open(f, 'rb').read() == payload for f in files)
    print('part', name, part.get_content_type(), part.get('Content-ID'), int(same))
)";

TEST_F(MailClient, MessageCarriesTheClientsHeadersAndItsPartsAsTheyWereGiven)
{
    capsilo::test::TempDir dir;
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    writeFile(dir / "shot.png", "\x89PNG\r\n\x1a\n" + bytes);
    writeFile(dir / "bytes.bin", bytes);
    writeFile(dir / "reader.py", kReader);
    // The parameter hides the fixture's mail: the settings go to the client that the helper sends
    // with.
    sendThroughAiosmtpd(dir, [&](clsSendMail& mail) {
        mail.FromDisplayName("J\xc3\xb6rg M\xc3\xbcller");
        mail.Subject("Bild");
        mail.AsHTML(true);
        // The picture is named by its full path, as in the attachment list; the received body must
        // have "cid:shot.png" instead. The last line is a lone dot, which has to survive the
        // transfer.
        mail.Message("<p>Bild:</p>\n<img src=\"" + (dir / "shot.png").string() + "\">\n.");
        mail.Priority(5);
        mail.Receipt(true);
        // Several attachments are given in one string, separated by semicolons.
        mail.Attachment((dir / "shot.png").string() + ";" + (dir / "bytes.bin").string());
    });
    ASSERT_EQ(events.successes, 1) << (events.failures.empty() ? "" : events.failures[0]);
    // The status wording tells the two kinds apart: "Sende Dateien" for the picture used in the
    // body, "Sende Dateianhang" for the other file.
    EXPECT_NE(std::find(events.statuses.begin(), events.statuses.end(), "Sende Dateien, shot.png..."),
        events.statuses.end());
    EXPECT_NE(std::find(events.statuses.begin(), events.statuses.end(), "Sende Dateianhang, bytes.bin..."),
        events.statuses.end());

    int status = -1;
    // The command runs while the stream is being constructed, so status is set before it is
    // checked. The script adds ".wire" to its first argument itself.
    std::istringstream report(
        runCommand("/usr/bin/python3 " + (dir / "reader.py").string() + " " + (dir / "peer").string() + " "
                + (dir / "shot.png").string() + " " + (dir / "bytes.bin").string(),
            &status));
    ASSERT_EQ(status, 0);
    std::vector<std::string> lines;
    for (std::string l; std::getline(report, l);)
        lines.push_back(l);
    // Six headers, the type, the body and two parts. This has to hold before the lines are read by
    // index.
    ASSERT_EQ(lines.size(), 10u);
    // The stamp of UTC to the millisecond, twenty letters or digits, and the
    // name of the connection's local address.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Message-ID <\d{17}\.[A-Za-z0-8]{20}@localhost>)")))
        << lines[0];
    EXPECT_EQ(lines[1], "From J\xc3\xb6rg M\xc3\xbcller <max@example.com>");
    EXPECT_EQ(lines[2], "X-Priority 5");
    // The number 5 also sets the word in the second priority header: "Low".
    EXPECT_EQ(lines[3], "X-MSMail-Priority Low");
    EXPECT_EQ(lines[4], "Disposition-Notification-To J\xc3\xb6rg M\xc3\xbcller <max@example.com>");
    // The zone's sign, escaped for the pattern.
    const std::string zone = "\\" + MailComposition::TimeZoneSuffix(platform::core::timeZoneBiasMinutes());
    EXPECT_TRUE(std::regex_match(lines[5],
        std::regex(
            R"(Date (Sun|Mon|Tue|Wed|Thu|Fri|Sat), \d{1,2} [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d )" + zone)))
        << lines[5];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
        (std::vector<std::string> { "type multipart/related",
            "body <p>Bild:</p>|<img src=\"cid:shot.png\">|.", "part shot.png image/png <shot.png> 1",
            "part bytes.bin application/octet-stream None 1" }));
}

TEST_F(MailClient, PlainMessageCarriesUuencodedAttachmentsAndNoMimeHeaders)
{
    capsilo::test::TempDir dir;
    std::string bytes;
    // 59 bytes with values from 0 to 232. They fill one line of 45 and one of 14, whose count
    // character is 32 + 14 = 46, a dot, so the server's unstuffing is exercised too.
    for (int b = 0; b < 59; ++b)
        bytes += char(b * 4);
    writeFile(dir / "a.bin", bytes);
    sendThroughAiosmtpd(dir, [&](clsSendMail& mail) {
        mail.Subject("Datei");
        mail.Message("Anbei.");
        // Switches from MIME parts to uuencoded text; the script below asserts that no
        // MIME-Version line was sent.
        mail.EncodeType(1);
        mail.Attachment((dir / "a.bin").string());
    });
    ASSERT_EQ(events.successes, 1) << (events.failures.empty() ? "" : events.failures[0]);
    int status = -1;
    // Decodes the rows between "begin" and "end" and prints them as hex, which passes through the
    // command's output unharmed. Each row is cut to the characters that carry bytes: for 14 bytes
    // 1 + (14 * 4 + 2) / 3 = 20, so padding never reaches the decoder.
    const std::string decoded = runCommand("/usr/bin/python3 -c \"import sys, binascii\n"
                                           "t = open(sys.argv[1], 'rb').read().split(b'\\r\\n')\n"
                                           "assert not any(l.startswith(b'MIME-Version') for l in t)\n"
                                           "rows = t[t.index(b'begin 600 a.bin') + 1:t.index(b'end')]\n"
                                           "sys.stdout.write(b''.join(binascii.a2b_uu(r[:1 + ((r[0] - 32) % "
                                           "64 * 4 + 2) // 3]) for r in rows).hex())\" "
            + (dir / "peer.wire").string(),
        &status);
    ASSERT_EQ(status, 0);
    std::string hex;
    // The unsigned type matters: 232 in a signed char would be widened to a negative int and print
    // as eight digits instead of "e8". The buffer holds two digits and the closing zero.
    for (unsigned char c : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    EXPECT_EQ(decoded, hex);
}

} // namespace
