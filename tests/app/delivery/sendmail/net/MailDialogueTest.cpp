/*
 * Runs the mail client against real peer processes on the loopback and checks two sides of each
 * dialogue: the reports it makes to its holder and the lines the peer logged. The suite first
 * moves the process into namespaces of its own and makes the certificates; if the namespaces
 * cannot be had, the tests are skipped. A test then starts a scripted or aiosmtpd peer, builds a
 * client for the peer's port and calls Send, whose outcome is already in the recorder when it
 * returns. Socket, delivery state and recorder belong to the fixture, so tests that loop over
 * cases reset the recorder and let one client end before the next is made.
 */
#include "app/delivery/DeliveryState.h"
#include "app/delivery/clsSendMail.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>

namespace {

using capsilo::test::PeerProcess;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using capsilo::test::writeFile;

// The build passes this directory in as a macro; the Python peers and the message checker are
// started from it.
const std::string kPeers = CAPSILO_TEST_DATA_DIR;
// Kept without the line break that ends a failure report, so it serves for the exact comparison,
// which adds one, and for the substring search.
constexpr const char* kTimeoutText = "Timeout:Der SMTP Host antwortet nicht!";

// What the client told its holder.
struct Recorder : SendMailEvents {
    std::vector<std::string> statuses;
    std::vector<std::string> failures;
    std::vector<int32_t> progress;
    // Counted rather than flagged, so that a send reported as successful twice shows up as 2.
    int successes = 0;
    void SendSuccesful() override { ++successes; }
    // Kept as a list because the tests require exactly one report for each failed send, not merely
    // at least one.
    void SendFailed(const std::string& explanation) override { failures.push_back(explanation); }
    void Status(const std::string& status) override { statuses.push_back(status); }
    void Progress(int32_t percent) override { progress.push_back(percent); }
    // Compares the whole text; a status that only contains the wanted words does not count.
    bool saw(const std::string& status) const
    {
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
};

// A file that cannot be opened gives an empty list, so a peer that logged nothing and one that
// made no log look alike here.
std::vector<std::string> linesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Searching backwards from position 0 can match only at the start of the line. An empty prefix is
// met by any line, and an empty list meets no prefix.
bool anyLineStarts(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Every test runs in network and mount namespaces of the process's own:
// the fixed POP3 port is free there, addresses of 10.7.0.0/16 go to the
// loopback where nothing answers them, and the system's certificate
// authorities are one that the suite makes.
class MailDialogue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Stays at -1 if unshare fails, so one comparison below covers both a refused namespace
        // and a failed command.
        int status = -1;
        // Child processes inherit both namespaces, so the commands and the Python peers run inside
        // them too. A new network namespace starts with its loopback down, hence the first
        // command; making the mounts private keeps the later bind mount from reaching the rest of
        // the system.
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0)
            runCommand(
                "ip link set lo up && ip route add 10.7.0.0/16 dev lo && mount --make-rprivate /", &status);
        isolated = status == 0;
        if (!isolated)
            return;
        // On the heap because it has to outlive the single tests and still be removed at a set
        // moment, in TearDownTestSuite.
        certificates = new TempDir;
        const std::string d = certificates->path().string();
        // The blanks at both ends matter, as the text is pasted between other words of a command.
        // With -nodes the keys are written without a passphrase, so a peer can load them
        // unattended.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        writeFile(*certificates / "good.ext", "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        writeFile(*certificates / "wrong.ext", "subjectAltName=DNS:wrong.example\n");
        // Both certificates are signed by the same authority. The wrong one therefore has a valid
        // chain and can be turned down only for its name.
        runCommand("cd " + d + " && openssl req -x509" + key
                + "-keyout ca.key -out ca.pem -days 2 -subj '/CN=Mail Test CA' 2>/dev/null"
                  " && for n in good wrong; do openssl req"
                + key
                + "-keyout $n.key -out $n.csr -subj /CN=$n 2>/dev/null && openssl x509 -req -in $n.csr"
                  " -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile $n.ext -out $n.pem 2>/dev/null;"
                  " done",
            &status);
        ASSERT_EQ(status, 0) << "openssl could not make the test certificates";
        // The system's authorities, in this process's mount namespace, are
        // the test's one.
        runCommand("mkdir " + d + "/authorities && cp " + d + "/ca.pem " + d + "/authorities/"
                + " && openssl rehash " + d + "/authorities && mount --bind " + d
                + "/authorities /etc/ssl/certs",
            &status);
        ASSERT_EQ(status, 0) << "the test authority could not stand in for the system's";
        // Comes after unshare because that call moves only the calling thread: threads started
        // earlier would stay in the old namespaces, while later ones inherit the new ones.
        capsilo::test::startGui();
    }
    static void TearDownTestSuite()
    {
        // Also right for a suite that was skipped, since deleting a null pointer does nothing.
        delete certificates;
        certificates = nullptr;
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so cert and keyOf are not reached
        // while certificates is null.
        if (!isolated)
            GTEST_SKIP() << "no network namespace of our own";
    }

    // A client for the peer on the port, sending one short mail.
    std::unique_ptr<clsSendMail> client(int port)
    {
        // Each client of a test gets the fixture's one socket and state, which is why two clients
        // should not be alive together.
        auto mail = std::make_unique<clsSendMail>(socket, state);
        mail->SetEvents(&events);
        // With the check off, any host text is taken, so tests can later assign an empty host or
        // an address that nobody answers.
        mail->SMTPHostValidation(0);
        mail->SMTPHost("127.0.0.1");
        mail->SMTPPort(port);
        mail->from("sender@example.com");
        mail->Recipient("rcpt@example.org");
        mail->Subject("Hello");
        mail->Message("Line one\r\nLine two");
        mail->UserName("user");
        mail->Password("secret");
        // Seconds. Tests that sit through a timeout mostly lower these further.
        mail->ConnectTimeout(2);
        mail->MessageTimeout(2);
        return mail;
    }

    // Needs the directory made by SetUpTestSuite; the name is the certificate's stem, "good" or
    // "wrong".
    std::string cert(const std::string& name) const { return (*certificates / (name + ".pem")).string(); }
    std::string keyOf(const std::string& name) const { return (*certificates / (name + ".key")).string(); }

    // A scripted peer: the greeting, then the rules before the usual ones.
    std::unique_ptr<PeerProcess> scripted(const std::string& greeting, const std::string& rules,
        const std::string& log, const std::string& certificate = "good", int port = 0)
    {
        // The raw strings keep the backslashes, so \r\n reaches the peer as a JSON escape and
        // becomes a line break only when the script is parsed. Each rule pairs a command with its
        // list of replies. The cases use null for no answer, several strings for a reply sent in
        // pieces, and a "TLS:" prefix where the connection turns to TLS after the reply.
        const std::string usual = R"(["HELO", ["250 hello\r\n"]], ["EHLO", ["250 hello\r\n"]],)"
                                  R"(["MAIL FROM", ["250 ok\r\n"]], ["RCPT TO", ["250 ok\r\n"]],)"
                                  R"(["DATA", ["354 go on\r\n"]], [".", ["250 queued\r\n"]],)"
                                  R"(["QUIT", ["221 bye\r\n"]])";
        // The caller's rules stand first so that they take precedence: a "RCPT TO" rule with 550
        // displaces the usual 250. The comma is added only when there are such rules, since JSON
        // allows no empty element in a list.
        const std::string script = R"({"greeting": )" + greeting + R"(, "cert": ")" + cert(certificate)
            + R"(", "key": ")" + keyOf(certificate) + R"(", "rules": [)" + rules + (rules.empty() ? "" : ",")
            + usual + "]}";
        // The script is named after the log, so two peers in one test, such as "pop0" and "smtp0",
        // need different log names to keep their files apart.
        const std::string file = (dir / (log + ".json")).string();
        writeFile(file, script);
        // Port 0 leaves the choice to the peer, and the test learns it from port(). Only the POP3
        // peers ask for a fixed one.
        return std::make_unique<PeerProcess>(std::vector<std::string> {
            kPeers + "/scripted_peer.py", file, (dir / log).string(), std::to_string(port) });
    }
    // Reads the file anew on each call, so a test can look at the log repeatedly while the peer is
    // still running.
    std::vector<std::string> received(const std::string& log) const { return linesOf(dir / log); }

    static inline bool isolated = false;
    static inline TempDir* certificates = nullptr;
    // The peers are locals of the test bodies, so they are ended before the fixture removes this
    // directory with their scripts and logs.
    TempDir dir;
    DeliveryState state;
    platform::net::WinsockControl socket;
    Recorder events;
};

// The login dialogue's lines: the 334 prompts for "Username:" and
// "Password:" and the answers for user / secret.
const std::string kLogin
    = R"(["AUTH LOGIN", ["334 VXNlcm5hbWU6\r\n"]], ["dXNlcg==", ["334 UGFzc3dvcmQ6\r\n"]],)"
      R"(["c2VjcmV0", ["235 welcome\r\n"]])";

// One server behaviour and the outcome it must lead to. The lines to look for are prefixes, so
// "RCPT TO" stands for the command with any address.
struct ReplyCase {
    const char* name;
    std::string greeting;
    std::string rules;
    bool authenticate;
    int32_t messageTimeout;
    // Empty: the send succeeds; else the one failure report holds it.
    std::string failure;
    // Lines that must or must not reach the peer.
    std::vector<std::string> sent;
    std::vector<std::string> notSent;
};

TEST_F(MailDialogue, EachReplyEndsTheSendAsTheServerMeantIt)
{
    // In the split EHLO case the peer sends "250-SIZE 10" and "00" separately, so the client has
    // to join them before it reads the line, and must go on to the line with a blank after 250,
    // which ends the reply and names the login. In the last-but-one case the null rule for the
    // password stands before kLogin, which has a rule for the same line, so the 235 never comes.
    const std::vector<ReplyCase> cases = {
        { "a 554 greeting fails once with its text and no timeout", R"(["554 go away\r\n"])", "", false, 2,
            "554 go away", {}, { "HELO", "MAIL FROM" } },
        { "an EHLO reply split inside a line offers the login of its last line", R"(["220 hi\r\n"])",
            R"(["EHLO", ["250-mail.test\r\n250-SIZE 10", "00\r\n250 AUTH LOGIN PLAIN\r\n"]],)" + kLogin, true,
            2, "", { "EHLO example.com", "AUTH LOGIN", "dXNlcg==", "c2VjcmV0" }, {} },
        { "251 to a recipient counts as accepted, HELO names the sender's domain", R"(["220 hi\r\n"])",
            R"(["RCPT TO", ["251 forwarded\r\n"]])", false, 2, "", { "HELO example.com", "DATA" },
            { "AUTH" } },
        { "no answer to MAIL FROM is one timeout", R"(["220 hi\r\n"])", R"(["MAIL FROM", null])", false, 1,
            kTimeoutText, { "MAIL FROM: <sender@example.com>" }, { "RCPT TO" } },
        { "a message timeout of 0 still reports the send's end", R"(["220 hi\r\n"])", "", false, 0,
            kTimeoutText, { "MAIL FROM: <sender@example.com>" }, { "RCPT TO" } },
        { "a refused login fails once with the reply", R"(["220 hi\r\n"])",
            R"(["EHLO", ["250-mail.test\r\n250 AUTH LOGIN\r\n"]], ["AUTH LOGIN", ["535 no\r\n"]])", true, 2,
            "535 no", { "AUTH LOGIN" }, { "MAIL FROM" } },
        { "a login prompt with a blank in it counts as the user name's", R"(["220 hi\r\n"])",
            R"(["EHLO", ["250-mail.test\r\n250 AUTH LOGIN\r\n"]], ["AUTH LOGIN", ["334 VXNlciBOYW1lAA==\r\n"]],)"
            R"(["dXNlcg==", ["334 UGFzc3dvcmQA\r\n"]], ["c2VjcmV0", ["235 welcome\r\n"]])",
            true, 2, "", { "dXNlcg==", "c2VjcmV0" }, { "*" } },
        { "a prompt for neither name is answered with an empty line and *", R"(["220 hi\r\n"])",
            R"(["EHLO", ["250-mail.test\r\n250 AUTH LOGIN\r\n"]], ["AUTH LOGIN", ["334 Zm9vOg==\r\n"]],)"
            R"(["", null], ["*", ["501 cancelled\r\n"]])",
            true, 2, "501 cancelled", { "", "*" }, { "MAIL FROM" } },
        { "a login without its 235 within 5 seconds fails once", R"(["220 hi\r\n"])",
            R"(["EHLO", ["250-mail.test\r\n250 AUTH LOGIN\r\n"]], ["c2VjcmV0", null],)" + kLogin, true, 2,
            "Host Login fehlgeschlagen!", { "c2VjcmV0" }, { "MAIL FROM" } },
        { "a rejected recipient fails once with the reply", R"(["220 hi\r\n"])",
            R"(["RCPT TO", ["550 5.1.1 no such user\r\n"]])", false, 2, "550 5.1.1 no such user",
            { "RCPT TO" }, { "DATA" } },
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through all cases; without the reset the counts of one case would add
        // to the next.
        events = Recorder();
        // The distance from the first element is the case's index, giving peer0, peer1 and so on.
        // This needs c to be a reference into the vector, not a copy.
        const std::string log = "peer" + std::to_string(&c - cases.data());
        const auto peer = scripted(c.greeting, c.rules, log);
        // The port is 0 if the peer did not start or never said it was ready; going on would only
        // produce misleading failures.
        ASSERT_GT(peer->port(), 0);
        {
            const auto mail = client(peer->port());
            // This also decides the greeting command: with a login wanted the client says EHLO,
            // without one HELO.
            mail->UseAuthentication(c.authenticate);
            mail->MessageTimeout(c.messageTimeout);
            mail->Send();
        }
        if (c.failure.empty()) {
            EXPECT_EQ(events.successes, 1);
            // The streamed text is evaluated only if the expectation fails, that is when the list
            // has an entry, so front() is never called on an empty one.
            EXPECT_TRUE(events.failures.empty()) << events.failures.front();
        } else {
            EXPECT_EQ(events.successes, 0);
            // An assertion rather than an expectation, because the next line reads the first
            // entry.
            ASSERT_EQ(events.failures.size(), 1u);
            // The table leaves out the line break that ends each report: "554 go away" in the case
            // is "554 go away\r\n" here.
            EXPECT_EQ(events.failures[0], c.failure + "\r\n");
        }
        const std::vector<std::string> lines = received(log);
        for (const std::string& line : c.sent)
            EXPECT_TRUE(anyLineStarts(lines, line)) << "missing " << line;
        for (const std::string& line : c.notSent)
            EXPECT_FALSE(anyLineStarts(lines, line)) << "sent " << line;
    }
}

// The usual rule answers EHLO with "250 hello" and no AUTH line, so the client never hears of a
// login although one is wanted. It has to say so in a status and still deliver the mail.
TEST_F(MailDialogue, WithoutALoginOfferedTheMailGoesOutWithoutLoginAfterFiveSeconds)
{
    const auto peer = scripted(R"(["220 hi\r\n"])", "", "peer");
    const auto mail = client(peer->port());
    mail->UseAuthentication(true);
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    EXPECT_TRUE(events.saw("Login Host wird vom Host nicht unterstützt..."));
    EXPECT_FALSE(anyLineStarts(received("peer"), "AUTH"));
    EXPECT_TRUE(anyLineStarts(received("peer"), "EHLO example.com"));
}

// The peer offers the login in the clear as well as STARTTLS, so the client must not fall back to
// it once the certificate is turned down.
TEST_F(MailDialogue, ACertificateForAnotherNameEndsTheSendBeforeAnyLogin)
{
    const auto peer = scripted(R"(["220 hi\r\n"])",
        R"(["EHLO", ["250-mail.test\r\n250-STARTTLS\r\n250 AUTH LOGIN\r\n"]], ["STARTTLS", ["TLS:220 go ahead\r\n"]],)"
            + kLogin,
        "peer", "wrong");
    const auto mail = client(peer->port());
    mail->UseAuthentication(true);
    mail->Send();
    EXPECT_EQ(events.successes, 0);
    ASSERT_EQ(events.failures.size(), 1u);
    // Only part of the text is checked, since the report holds more than these words.
    EXPECT_NE(events.failures[0].find("host name"), std::string::npos) << events.failures[0];
    EXPECT_FALSE(anyLineStarts(received("peer"), "AUTH"));
    // Looks for the encoded user name too, so credentials sent without a preceding AUTH line would
    // also be noticed.
    EXPECT_FALSE(anyLineStarts(received("peer"), "dXNlcg=="));
}

// The login data are set and the server offers a login, yet the client must keep them back,
// because the host came from DNS and not from the user.
TEST_F(MailDialogue, AHostTheMailExchangerLookupFoundGetsNoLogin)
{
    const PeerProcess dns({ kPeers + "/dns_peer.py", "127.0.0.1" });
    ASSERT_GT(dns.port(), 0);
    writeFile(dir / "resolv.conf", "nameserver 127.0.0.1\ndomain mail.test\n");
    // Resolver file and port both point to the test's own DNS peer, which can so run on any free
    // port instead of 53.
    state.MXLookup.ResolverConfigPath = (dir / "resolv.conf").string();
    state.MXLookup.DnsPort = static_cast<uint16_t>(dns.port());
    const auto peer = scripted(
        R"(["220 hi\r\n"])", R"(["EHLO", ["250-mail.test\r\n250 AUTH LOGIN\r\n"]],)" + kLogin, "peer");
    const auto mail = client(peer->port());
    // Removes the host that client() has set; with none given, the client turns to the mail
    // exchanger lookup.
    mail->SMTPHost("");
    mail->UseAuthentication(true);
    mail->Send();
    EXPECT_EQ(events.successes, 1) << (events.failures.empty() ? "" : events.failures[0]);
    // The address can only come from the lookup, since no host was set.
    EXPECT_TRUE(events.saw("Verbinde mit SMTP Server (127.0.0.1)..."));
    EXPECT_FALSE(anyLineStarts(received("peer"), "AUTH"));
    // Shows that the dialogue really reached this peer; without it an empty log would satisfy the
    // check above.
    EXPECT_TRUE(anyLineStarts(received("peer"), "EHLO"));
}

// A 1 x 1 PNG picture.
const std::string kPng {
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\r"
    "IDATx\x9c"
    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae"
    "B`\x82",
    67
};

TEST_F(MailDialogue, AiosmtpdTakesAMailWithItsAttachmentsByteForByteInTheClearAndOverStartTls)
{
    // 300 rounds of 256 values make 76800 bytes, with zero bytes, line breaks and dots among them,
    // so both the encoding and its wrapping over many lines are exercised.
    std::string everyByte;
    for (int round = 0; round < 300; ++round)
        for (int b = 0; b < 256; ++b)
            everyByte.push_back(static_cast<char>(b));
    writeFile(dir / "shot.png", kPng);
    writeFile(dir / "bytes.bin", everyByte);
    // Lone LF and lone CR break lines too; a "." line and one that begins
    // with ".." must come through as they are.
    const std::string body = "First\n.\n..two\rthree\r\n.four\nend";
    // The text expected on arrival: CR, LF and CRLF each count as one break, so "..two\rthree\r\n"
    // is compared as two lines. The dots are unchanged, though SMTP needs a leading dot doubled on
    // the way.
    writeFile(dir / "body.txt", "First\n.\n..two\nthree\n.four\nend");
    for (const bool tls : { false, true }) {
        SCOPED_TRACE(tls ? "over STARTTLS" : "in the clear");
        events = Recorder();
        const std::string out = (dir / (tls ? "tls" : "plain")).string();
        std::vector<std::string> args { kPeers + "/aiosmtpd_peer.py", out, "user", "secret" };
        // Certificate and key are passed only in the second round; they are what makes the peer
        // work with TLS.
        if (tls) {
            args.push_back(cert("good"));
            args.push_back(keyOf("good"));
        }
        const PeerProcess peer(args);
        ASSERT_GT(peer.port(), 0);
        {
            const auto mail = client(peer.port());
            mail->UseAuthentication(true);
            mail->Message(body);
            mail->ReplyToAddress("sender@example.com");
            // A semicolon separates the files of the list.
            mail->Attachment((dir / "shot.png").string() + ";" + (dir / "bytes.bin").string());
            mail->Send();
        }
        ASSERT_EQ(events.successes, 1) << (events.failures.empty() ? "" : events.failures[0]);
        EXPECT_TRUE(events.saw("Host Login OK!"));
        // The third line of the envelope tells how the mail came in, so a silent fall back to the
        // clear would fail here.
        EXPECT_EQ(linesOf(out + ".envelope"),
            (std::vector<std::string> { "sender@example.com", "rcpt@example.org", tls ? "tls" : "plain" }));
        int status = -1;
        // The script compares the stored mail with the three original files; its exit status
        // decides, and its output explains a failure.
        const std::string problems = runCommand("/usr/bin/python3 " + kPeers + "/check_message.py " + out
                + " " + (dir / "body.txt").string() + " " + (dir / "shot.png").string() + " "
                + (dir / "bytes.bin").string(),
            &status);
        EXPECT_EQ(status, 0) << problems;
        // back() on an empty vector is undefined, so this has to stop the test.
        ASSERT_FALSE(events.progress.empty());
        EXPECT_EQ(events.progress.back(), 100);
        // The first 0 is the value looked for, the second the number of times it may occur:
        // progress is never reported as 0.
        EXPECT_EQ(std::count(events.progress.begin(), events.progress.end(), 0), 0);
    }
}

TEST_F(MailDialogue, LineBreaksInTheSenderOrARecipientAddNoCommand)
{
    const auto peer = scripted(R"(["220 hi\r\n"])", "", "peer");
    const auto mail = client(peer->port());
    // Without the address check these senders and recipients get as far as the dialogue, where the
    // cleaning alone has to keep them to one line.
    mail->EmailAddressValidation(0);
    mail->from("me@example.com\r\nNOOP\r\n");
    mail->Recipient("rcpt@example.org\nNOOP\r;other@example.org\x7f\x01");
    mail->Send();
    EXPECT_EQ(events.successes, 1);
    const std::vector<std::string> lines = received("peer");
    // A line of its own that starts with NOOP would mean that a break had got through and the rest
    // was read as a command.
    EXPECT_FALSE(anyLineStarts(lines, "NOOP"));
    EXPECT_TRUE(anyLineStarts(lines, "HELO example.comNOOP"));
    EXPECT_TRUE(anyLineStarts(lines, "MAIL FROM: <me@example.comNOOP>"));
    EXPECT_TRUE(anyLineStarts(lines, "RCPT TO: <rcpt@example.orgNOOP>"));
    // The semicolon splits the list, and the two control characters after the second address are
    // gone.
    EXPECT_TRUE(anyLineStarts(lines, "RCPT TO: <other@example.org>"));
}

// An explicit Connect changes who ends the connection: Send then leaves it open for the next mail,
// and the QUIT waits for Disconnect.
TEST_F(MailDialogue, AfterConnectTwoSendsShareOneConnectionAndDisconnectQuits)
{
    const auto peer = scripted(R"(["220 hi\r\n"])", "", "peer");
    const auto mail = client(peer->port());
    ASSERT_TRUE(mail->Connect());
    mail->Send();
    mail->Send();
    EXPECT_EQ(events.successes, 2);
    // Fetches the log on every call, which lets the same lambda see no QUIT before Disconnect and
    // one after it.
    const auto count = [&](const std::string& prefix) {
        const std::vector<std::string> lines = received("peer");
        return std::count_if(
            lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("HELO"), 1);
    EXPECT_EQ(count("MAIL FROM"), 2);
    EXPECT_EQ(count("QUIT"), 0);
    mail->Disconnect();
    EXPECT_EQ(count("QUIT"), 1);
    EXPECT_EQ(socket.State(), platform::net::sckClosed);
}

TEST_F(MailDialogue, AConnectionRefusedOrNeverAnsweredFailsOnce)
{
    struct Case {
        const char* name;
        std::string host;
        std::string failure;
    };
    for (const Case& c : { Case { "refused: the socket's description", "127.0.0.1", "Connection refused" },
             Case { "never answered: the timeout after every attempt and the greeting's wait", "10.7.0.5",
                 kTimeoutText } }) {
        SCOPED_TRACE(c.name);
        events = Recorder();
        // Nothing listens on port 1 in this namespace, so the loopback refuses at once, while the
        // other address stays silent.
        const auto mail = client(1);
        mail->SMTPHost(c.host);
        mail->ConnectRetry(2);
        mail->ConnectTimeout(1);
        // The steady clock is not moved by changes to the system time.
        const auto start = std::chrono::steady_clock::now();
        mail->Send();
        ASSERT_EQ(events.failures.size(), 1u);
        EXPECT_NE(events.failures[0].find(c.failure), std::string::npos) << events.failures[0];
        if (c.host != "127.0.0.1") {
            // Two attempts of one second and the wait for a greeting come to about 3 seconds; the
            // bound is 100 ms lower. A client that gave up after its first attempt would be too
            // quick.
            EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2900));
        }
        EXPECT_EQ(events.successes, 0);
    }
}

TEST_F(MailDialogue, NoServerSetAndNoneFoundFailsOnce)
{
    // A resolver file with only a comment names no server, so the lookup fails without any query
    // being sent.
    writeFile(dir / "resolv.conf", "# no servers\n");
    state.MXLookup.ResolverConfigPath = (dir / "resolv.conf").string();
    const auto mail = client(25);
    mail->SMTPHost("");
    mail->Send();
    // Comparing the whole list also checks that there is exactly one report.
    EXPECT_EQ(events.failures, (std::vector<std::string> { "Falscher oder fehlender SMTP Host Name\r\n" }));
    EXPECT_TRUE(events.saw("No DNS entries found, MX Query cannot contine."));
}

// The replies are JSON lists for the POP3 peer's script. The lines are the full expected log in
// order, not prefixes as in ReplyCase.
struct PopCase {
    const char* name;
    std::string stls;
    std::string pass;
    bool smtpFollows;
    std::vector<std::string> popLines;
};

TEST_F(MailDialogue, PopBeforeSmtpAsksForTlsAndLogsInAsTheServerAllows)
{
    const std::vector<PopCase> cases = {
        { "STLS refused: the plain login goes on", R"(["-ERR not here\r\n"])", R"(["+OK in\r\n"])", true,
            { "STLS", "USER user", "PASS secret", "QUIT" } },
        { "STLS accepted: the login runs over TLS", R"(["TLS:+OK begin\r\n"])", R"(["+OK in\r\n"])", true,
            { "STLS", "USER user", "PASS secret", "QUIT" } },
        { "a refused password ends the send before SMTP", R"(["-ERR not here\r\n"])", R"(["-ERR wrong\r\n"])",
            false, { "STLS", "USER user", "PASS secret" } },
    };
    // Each round needs port 110 again. The peers are locals of the loop body, and their destructor
    // waits for the process to end, so the port's last holder is gone before the next one starts.
    for (const PopCase& c : cases) {
        SCOPED_TRACE(c.name);
        events = Recorder();
        const std::string n = std::to_string(&c - cases.data());
        const auto pop = scripted(R"(["+OK ready\r\n"])",
            R"(["STLS", )" + c.stls + R"(], ["USER", ["+OK\r\n"]], ["PASS", )" + c.pass
                + R"(], ["QUIT", ["+OK bye\r\n"]])",
            "pop" + n, "good", 110);
        const auto smtp = scripted(R"(["220 hi\r\n"])", "", "smtp" + n);
        // The client is given no POP3 port, so a peer listening anywhere else would not be found.
        ASSERT_EQ(pop->port(), 110);
        {
            const auto mail = client(smtp->port());
            mail->UsePopAuthentication(true);
            mail->POP3Host("127.0.0.1");
            mail->Send();
        }
        EXPECT_EQ(received("pop" + n), c.popLines);
        EXPECT_EQ(events.saw("POP3 Authentication Successful..."), c.smtpFollows);
        EXPECT_EQ(events.successes, c.smtpFollows ? 1 : 0);
        EXPECT_EQ(events.failures.size(), c.smtpFollows ? 0u : 1u)
            << (events.failures.empty() ? "" : events.failures[0]);
        // After a refused password the SMTP peer must not have received a single line.
        EXPECT_EQ(received("smtp" + n).empty(), !c.smtpFollows);
    }
}

// Silence is treated differently from a refusal: a refused password ends the send, but a server
// that stops answering after USER is given up and the mail still goes out by SMTP, without the
// success status.
TEST_F(MailDialogue, APopServerThatNeverEndsItsDialogueIsLeftForSmtp)
{
    const auto pop = scripted(
        R"(["+OK ready\r\n"])", R"(["STLS", ["-ERR no\r\n"]], ["USER", null])", "pop", "good", 110);
    const auto smtp = scripted(R"(["220 hi\r\n"])", "", "smtp");
    const auto mail = client(smtp->port());
    mail->ConnectTimeout(1);
    mail->UsePopAuthentication(true);
    mail->POP3Host("127.0.0.1");
    mail->Send();
    EXPECT_FALSE(events.saw("POP3 Authentication Successful..."));
    EXPECT_EQ(events.successes, 1);
}

} // namespace
