/*
 * Sends one mail per row through the compose window to an SMTP peer process on this machine and
 * checks what arrived. The fixture's host supplies the accounts, the peer's port goes through the
 * stored settings, and the window is filled in and clicked as a user would do it. The peer leaves
 * the envelope and the mail under a path of the row's own, which the test reads back after the
 * window has closed.
 */
#include "../MailWindowsFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/TextBox.h"
#include "platform/registry/AppSettings.h"
#include "tests/support/PeerProcess.h"

#include <fstream>

using capsilo::test::PeerProcess;
using capsilo::test::writeFile;

namespace {

const std::string kPeers = CAPSILO_MAIL_PEERS_DIR;
const std::string kHere = CAPSILO_TEST_DATA_DIR;

std::vector<std::string> linesOf(const std::string& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// The client reaches the peer's port through its stored settings, as a
// user's own port would.
TEST_F(MailWindowsTest, TheComposeWindowSendsWithTheChosenAccountAndClosesAfterwards)
{
    std::string picture;
    // 10240 bytes; 7 shares no factor with 256, so each run of 256 bytes holds every byte value
    // once, zero and line ends included.
    for (int b = 0; b < 256 * 40; ++b)
        picture.push_back(static_cast<char>(b * 7));
    writeFile(data / "Shot7.png", picture);
    const MailAccount nowhere { "", "", "", "", "" };
    const struct {
        const char* name;
        int16_t globalEMail;
        bool globalToPeer;
    } rows[] = {
        { "the global account", 1, true },
        { "the profile's account", 0, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A separate path for each row, so the second never reads what the first left behind.
        const std::string out = (data / (row.globalToPeer ? "global" : "profile")).string();
        const PeerProcess peer({ kPeers + "/aiosmtpd_peer.py", out, "user", "secret" });
        ASSERT_GT(peer.port(), 0);
        platform::registry::SaveSetting("SmtpPost", "Settings", "PersistentSettings", "-1");
        // The port is known only once the peer runs, so it is stored after the start and before
        // the window opens.
        platform::registry::SaveSetting("SmtpPost", "Settings", "RemotePort", std::to_string(peer.port()));
        const MailAccount toPeer { "127.0.0.1", "user", "secret", "sender@example.com", "Sender" };
        host.globalEMail = row.globalEMail;
        // Only the account under test points at the peer; the other stays blank.
        host.global = row.globalToPeer ? toPeer : nowhere;
        host.profile = row.globalToPeer ? nowhere : toPeer;
        messages.clear();

        windows.ShowMailWindow("shown@example.com", "Screenshot", (data / "Shot7.png").string());
        FrmEMail& compose = windows.EMail;
        compose.CoEmpfänger->Text("rcpt@example.org");
        compose.RTFMessage->Text("Hallo\r\nzweite Zeile");
        compose.btnSend->Click();

        // front() is evaluated only when the check fails, so an empty list is no problem here.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_FALSE(compose.Loaded()) << "closed after the mail went out";
        EXPECT_EQ(linesOf(out + ".envelope"),
            (std::vector<std::string> { "sender@example.com", "rcpt@example.org", "plain" }));
        // Starts at a failing value, so 0 has to come from the script's run.
        int status = -1;
        const std::string read = capsilo::test::runCommand(
            "/usr/bin/python3 " + kHere + "/read_mail.py " + out + " " + (data / "Shot7.png").string(),
            &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(read,
            "reply-to sender@example.com\n"
            "body Hallo|zweite Zeile|Erstellt mit Capsilo 3 SE\n"
            "attachment equal\n")
            << "answers go to the sender";
        EXPECT_EQ(host.text, "") << "the status pane is empty again";
        EXPECT_EQ(host.value, 0);
        EXPECT_GT(host.layouts, 0);
    }
}
