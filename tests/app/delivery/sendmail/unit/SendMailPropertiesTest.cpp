/*
 * Checks the mail client's properties without any network: what an assignment leaves in the value,
 * which messages it leaves pending, and what reaches the settings store. The first test runs a
 * table of assignments, each on a fresh client. The others write settings through one client and
 * read them back through a later one, and also look into the database with the sqlite3 tool,
 * independently of the client's own reading. The store is a process-wide singleton, so the fixture
 * points it to a temporary database before each test.
 */
#include "app/delivery/DeliveryState.h"
#include "app/delivery/clsSendMail.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"
#include "platform/registry/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using capsilo::test::runCommand;
using capsilo::test::TempDir;

// A client on a settings store of its own.
class SendMailProperties : public ::testing::Test {
protected:
    // Has to happen before the first client is made, since a new client takes its persisted
    // settings from the store.
    void SetUp() override { platform::registry::Store::instance().setPath(dir / "registry.db"); }
    // Runs before the members are destroyed, so the store has left the database by the time its
    // directory is deleted.
    void TearDown() override { platform::registry::Store::instance().setPath({}); }

    std::unique_ptr<clsSendMail> client() { return std::make_unique<clsSendMail>(socket, state); }
    // The "SmtpPost" settings as the sqlite3 tool reads them: name=text lines.
    std::string stored() const
    {
        // The stored texts end in a zero byte, which rtrim removes; ordering by name makes the
        // result comparable as one string.
        return runCommand("sqlite3 '" + (dir / "registry.db").string()
            + "' \"SELECT v.name || '=' || rtrim(CAST(v.data AS TEXT), char(0)) FROM reg_values v"
              " JOIN reg_keys k ON v.key_id = k.id WHERE k.path LIKE '%SmtpPost%Settings' ORDER BY v.name\"");
    }

    TempDir dir;
    DeliveryState state;
    platform::net::WinsockControl socket;
};

// The errors are the complete list expected after all assignments of the case, so an empty list
// means that nothing may be pending.
struct AssignmentCase {
    const char* name;
    std::function<void(clsSendMail&)> assign;
    std::function<std::string(const clsSendMail&)> read;
    std::string expected;
    std::vector<std::string> errors;
};

TEST_F(SendMailProperties, AssignmentsCheckTheirValuesAndCollectTheirMessages)
{
    const std::string badRecipient = "Falscher oder fehlender E-Mail Empfänger!";
    // Shared by the cases that read the recipient list back.
    const auto recipient = [](const clsSendMail& m) { return m.Recipient(); };
    const std::vector<AssignmentCase> cases = {
        { "a comma delimiter splits and the list joins without the space",
            [](clsSendMail& m) {
                m.Delimiter(",;");
                m.Recipient("a@b.com, c@d.de");
            },
            recipient, "a@b.com,c@d.de", {} },
        { "a domain without a dot fails, a valid address then removes the message",
            [](clsSendMail& m) {
                // The first assignment leaves a message pending, and the second has to take it
                // away again, so messages follow the current value and are no log.
                m.Recipient("a@localhost");
                m.Recipient("a@example.org");
            },
            recipient, "a@example.org", {} },
        { "a domain without a dot stays pending", [](clsSendMail& m) { m.Recipient("a@localhost"); },
            recipient, "a@localhost", { badRecipient } },
        { "a one-letter label inside the list passes, and so does an empty local part",
            [](clsSendMail& m) { m.Recipient("x@y.c;@host.de"); }, recipient, "x@y.c;@host.de", {} },
        { "two @ fail once however often assigned",
            [](clsSendMail& m) {
                // Two failing assignments leave one message, not two. Unlike a bad port, a bad
                // address is still kept as the value.
                m.Recipient("a@b@c.de");
                m.Recipient("x@@c.de");
            },
            recipient, "x@@c.de", { badRecipient } },
        { "a dotted domain up to 239 passes", [](clsSendMail& m) { m.CcRecipient("a@239.1.1.1"); },
            [](const clsSendMail& m) { return m.CcRecipient(); }, "a@239.1.1.1", {} },
        { "a dotted domain from 240 fails", [](clsSendMail& m) { m.BccRecipient("a@240.1.1.1"); },
            [](const clsSendMail& m) { return m.BccRecipient(); }, "a@240.1.1.1",
            { "Invalid Bcc: Recipient E-mail Address" } },
        { "line breaks and control characters never stay in an address",
            [](clsSendMail& m) { m.Recipient("a@b.com\r\nRCPT TO: <x@y.com>\t\x01"); }, recipient,
            "a@b.comRCPT TO: <x@y.com>", { badRecipient } },
        { "the sender is trimmed and cleaned", [](clsSendMail& m) { m.from("  me@example.com\r\n "); },
            [](const clsSendMail& m) { return m.from(); }, "me@example.com", {} },
        { "ContentBase gets slashes, the prefix and a final slash",
            [](clsSendMail& m) { m.ContentBase("server\\pics"); },
            [](const clsSendMail& m) { return m.ContentBase(); }, "http://server/pics/", {} },
        { "ContentBase keeps a prefix in capitals", [](clsSendMail& m) { m.ContentBase("HTTP://a/"); },
            [](const clsSendMail& m) { return m.ContentBase(); }, "HTTP://a/", {} },
        { "ConnectRetry outside 1 to 20 keeps the old value", [](clsSendMail& m) { m.ConnectRetry(25); },
            [](const clsSendMail& m) { return std::to_string(m.ConnectRetry()); }, "4", {} },
        { "ConnectTimeout outside 1 to 120 keeps the old value", [](clsSendMail& m) { m.ConnectTimeout(0); },
            [](const clsSendMail& m) { return std::to_string(m.ConnectTimeout()); }, "40", {} },
        { "MessageTimeout and MaxRecipients keep the absolute value",
            [](clsSendMail& m) {
                // The sign is dropped, so -30 reads back as 30 and -5 as 5.
                m.MessageTimeout(-30);
                m.MaxRecipients(-5);
            },
            [](const clsSendMail& m) {
                return std::to_string(m.MessageTimeout()) + " " + std::to_string(m.MaxRecipients());
            },
            "30 5", {} },
        { "a port of 0 is refused, a valid one removes the message",
            [](clsSendMail& m) {
                // Both values are refused, 70000 because a port ends at 65535. The default of 25
                // stays, and the message stands once.
                m.SMTPPort(0);
                m.SMTPPort(70000);
            },
            [](const clsSendMail& m) { return std::to_string(m.SMTPPort()); }, "25",
            { "Invalid Remote Port" } },
        { "a valid port after a bad one",
            [](clsSendMail& m) {
                // The same start, but 587 is in range, so it is taken and the message disappears.
                m.SMTPPort(0);
                m.SMTPPort(587);
            },
            [](const clsSendMail& m) { return std::to_string(m.SMTPPort()); }, "587", {} },
        { "Delimiter keeps its first character only", [](clsSendMail& m) { m.Delimiter("§;"); },
            [](const clsSendMail& m) { return m.Delimiter(); }, "§", {} },
        { "host check 0 takes any host, an empty one too",
            [](clsSendMail& m) {
                // Mode 0 comes first because the hosts are judged by the mode in force when they
                // are assigned.
                m.SMTPHostValidation(0);
                m.SMTPHost("no such host");
                m.POP3Host("");
            },
            [](const clsSendMail& m) { return m.SMTPHost() + "|" + m.POP3Host(); }, "no such host|", {} },
        { "host check 1 wants a known top-level domain",
            [](clsSendMail& m) {
                // A host that fails in this mode is not taken: the POP3 host stays empty and only
                // its message remains.
                m.SMTPHostValidation(1);
                m.SMTPHost("mail.example.com");
                m.POP3Host("pop.invalid");
            },
            [](const clsSendMail& m) { return m.SMTPHost() + "|" + m.POP3Host(); }, "mail.example.com|",
            { "Invalid or Missing POP3 Host Name" } },
        { "a new host check mode checks the host again",
            [](clsSendMail& m) {
                // "intranet" is taken under mode 0. The switch to mode 1 then adds the message but
                // leaves the host as it is, unlike a host assigned while mode 1 is already on.
                m.SMTPHostValidation(0);
                m.SMTPHost("intranet");
                m.SMTPHostValidation(1);
            },
            [](const clsSendMail& m) { return m.SMTPHost(); }, "intranet",
            { "Falscher oder fehlender SMTP Host Name" } },
        { "a missing attachment is named once",
            [](clsSendMail& m) { m.Attachment("/no/such/file.png;/no/other.png"); },
            [](const clsSendMail& m) { return m.Attachment(); }, "/no/such/file.png;/no/other.png",
            { "Die Datei im Anhang exisitiert nicht!" } },
        { "properties by name ignore letter case",
            [](clsSendMail& m) { m.Property("smtpport", platform::core::Variant(int32_t(2525))); },
            [](const clsSendMail& m) { return platform::core::CStr(m.Property("SMTPPORT")); }, "2525", {} },
    };
    for (const AssignmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case, so neither values nor pending messages carry over.
        const auto mail = client();
        c.assign(*mail);
        EXPECT_EQ(c.read(*mail), c.expected);
        EXPECT_EQ(mail->PendingErrors(), c.errors);
    }
    const auto mail = client();
    // An unknown name is an error and does not read as an empty value.
    EXPECT_THROW(mail->Property("NoSuchProperty"), platform::core::VbError);
}

TEST_F(SendMailProperties, PersistedSettingsAreTheValuesInEffectAndNeverThePassword)
{
    {
        // This client ends before the store is read and before the next one is made.
        const auto mail = client();
        mail->PersistentSettings(true);
        mail->SMTPHostValidation(0);
        mail->SMTPHost("mail.example.com");
        mail->SMTPPort(587);
        // Out of range, so the 4 already in effect is what must be stored; likewise -30 below has
        // to be stored as 30.
        mail->ConnectRetry(25);
        mail->MessageTimeout(-30);
        mail->UserName("hans");
        mail->Password("geheim-42");
        mail->UseAuthentication(true);
        mail->from("hans@example.com");
        mail->Subject("not kept");
    }
    // True is stored as -1, as in Visual Basic. Subject and Password were set too but must not
    // appear.
    EXPECT_EQ(stored(),
        "ConnectRetry=4\nFrom=hans@example.com\nMessageTimeout=30\nPersistentSettings=-1\n"
        "RemoteHost=mail.example.com\nRemotePort=587\nSMTPHostValidation=0\nUseAuthentication=-1\n"
        "Username=hans\n");
    const std::string db = (dir / "registry.db").string();
    // The pattern takes in files that SQLite may keep beside the database, such as a journal. grep
    // -c prints the number of matching lines, hence the "0\n".
    EXPECT_EQ(runCommand("cat '" + db + "'* | grep -c geheim"), "0\n") << "the password reached the store";
    {
        const auto mail = client();
        EXPECT_TRUE(mail->PersistentSettings());
        EXPECT_EQ(mail->SMTPHost(), "mail.example.com");
        EXPECT_EQ(mail->SMTPPort(), 587);
        EXPECT_EQ(mail->MessageTimeout(), 30);
        EXPECT_EQ(mail->UserName(), "hans");
        EXPECT_TRUE(mail->UseAuthentication());
        EXPECT_EQ(mail->Password(), "");
        // Switching it off is itself written to the store; otherwise the next client would load
        // the old settings again.
        mail->PersistentSettings(false);
    }
    EXPECT_NE(stored().find("PersistentSettings=0\n"), std::string::npos);
    // With persistence off, a new client starts from its defaults, not from the host and port
    // saved earlier.
    const auto later = client();
    EXPECT_FALSE(later->PersistentSettings());
    EXPECT_EQ(later->SMTPHost(), "");
    EXPECT_EQ(later->SMTPPort(), 25);
}

TEST_F(SendMailProperties, AStoredTextThatIsNoNumberLeavesTheDefaultAndNoRecipientLimitBecomes100)
{
    {
        const auto mail = client();
        mail->PersistentSettings(true);
        mail->ConnectRetry(7);
        mail->MaxRecipients(0);
    }
    // Writes the text in the stored form, as a blob with a closing zero byte, so that only its
    // content is wrong for a number.
    runCommand("sqlite3 '" + (dir / "registry.db").string()
        + "' \"UPDATE reg_values SET data = CAST('many' || char(0) AS BLOB) WHERE name = 'ConnectRetry'\"");
    const auto mail = client();
    EXPECT_TRUE(mail->PersistentSettings());
    // Neither the overwritten 7 nor 0, but the default: a text that cannot be converted is passed
    // over, while the other settings still load.
    EXPECT_EQ(mail->ConnectRetry(), 4);
    // A stored 0 is read, then taken as no limit.
    EXPECT_EQ(mail->MaxRecipients(), 100);
}

} // namespace
