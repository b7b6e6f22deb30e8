/*
 * Follows a mail along two routes to the program that takes it over. On the MAPI route the message
 * ends as arguments of xdg-email, which a fake command records; on the Outlook route the
 * automation calls land in the log of a recorded program. Whole argument lists and logs are
 * compared, so the order of the entries counts as well as their text. Errors show up as return
 * codes, as the number in the shared Err object or as message boxes, depending on the route.
 */
#include "app/delivery/ModEMail.h"
#include "platform/core/VbError.h"
#include "platform/shell/MapiControls.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/RecordedProgram.h"

#include <gtest/gtest.h>

TEST(ProblemReportMail, TheMailProgramGetsSubjectBodyAndAddressAsSeparateArguments)
{
    capsilo::test::FakeCommand mailer("xdg-email");
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    // The body holds a line break, a command substitution, a quote and a semicolon. A shell on the
    // way would split or run them, so finding the body unchanged as one argument shows that none
    // took part.
    std::string subject = "Problembericht Capsilo 3 Pro",
                body = "Version: 3.0.22\n$(touch /tmp/x) \"; rm -rf ~", attachment, unused;
    EXPECT_EQ(ModEMail::SendProblemReportMail(session, message, subject, body, attachment, unused), 0);
    const auto args = mailer.arguments();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args,
        (std::vector<std::string> {
            "--utf8", "--subject", subject, "--body", body, ModEMail::ProblemReportAddress() }));
    EXPECT_EQ(session.SessionID(), 0) << "signed off again";
}

TEST(ProblemReportMail, AnAttachmentIsHandedOverAndAMissingMailProgramIsReportedToTheCaller)
{
    std::string subject = "s", body = "b", attachment = "/tmp/bericht mit blank.txt", unused;
    {
        // The block ends the life of this fake before PATH is changed below, so the second half
        // cannot reach it.
        capsilo::test::FakeCommand mailer("xdg-email");
        platform::shell::MAPISession session;
        platform::shell::MAPIMessages message;
        ModEMail::SendProblemReportMail(session, message, subject, body, attachment, unused);
        const auto args = mailer.arguments();
        ASSERT_TRUE(args);
        // Guards the two indexes that follow. The list runs --utf8, --subject, s, --body, b,
        // --attach, path, which puts the option at 5 and the path at 6, blanks included.
        ASSERT_GE(args->size(), 7u);
        EXPECT_EQ((*args)[5], "--attach");
        EXPECT_EQ((*args)[6], attachment);
    }
    const char* path = std::getenv("PATH");
    // The text is copied because setenv may invalidate the pointer from getenv. A null pointer has
    // to be caught first, as a std::string cannot be built from one.
    const std::string saved = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    // The failure comes back as the return value and not as an exception, so the two lines after
    // it still run and PATH is restored.
    EXPECT_EQ(ModEMail::SendProblemReportMail(session, message, subject, body, attachment, unused), 32002);
    EXPECT_EQ(session.SessionID(), 0) << "signed off all the same";
    setenv("PATH", saved.c_str(), 1);
}

TEST(ProblemReportMail, EmptySubjectAndBodyAreLeftOutOfTheArguments)
{
    capsilo::test::FakeCommand mailer("xdg-email");
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    std::string subject, body, attachment, unused;
    // Err is shared by the whole process and may still hold the number of an earlier failure.
    // Without this the 0 expected at the end would say nothing about this call.
    platform::core::Err().Clear();
    ModEMail::SendProblemReportMail(session, message, subject, body, attachment, unused);
    const auto args = mailer.arguments();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, (std::vector<std::string> { "--utf8", ModEMail::ProblemReportAddress() }));
    EXPECT_EQ(platform::core::Err().Number, 0);
}

TEST(ProblemReportMail, ARefusedOrUnsafeHandOverIsAFailureOfSend)
{
    constexpr int32_t kMapiFailure = 32002;
    const struct {
        const char* name;
        int mailerExit;
        std::string recipient;
        // Kept apart from sent because a program that exits with 1 was started and still did not
        // take the message.
        bool started;
        bool sent;
    } rows[] = {
        { "the mail program takes the message", 0, "support@example.org", true, true },
        { "the mail program refuses the message", 1, "support@example.org", true, false },
        { "a recipient that reads as an option starts nothing", 0, "-x", false, false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        capsilo::test::FakeCommand mailer("xdg-email", row.mailerExit);
        platform::shell::MAPISession session;
        platform::shell::MAPIMessages message;
        // Send is called directly here, so the test itself signs on and hands the session's number
        // to the message.
        session.SignOn();
        message.SessionID = session.SessionID();
        message.MsgSubject = "s";
        message.MsgNoteText = "b";
        message.RecipAddress = row.recipient;
        platform::core::Err().Clear();
        // resumeNext turns a raised error into false and leaves its number in Err, which the next
        // lines compare: 0 when sent, otherwise 32002.
        const bool sent = platform::core::resumeNext([&] { message.Send(true); });
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(platform::core::Err().Number, row.sent ? 0 : kMapiFailure);
        EXPECT_EQ(mailer.called(), row.started);
    }
}

namespace {

// Message boxes recorded while it lives.
struct ShownMessages {
    std::vector<std::string> prompts;
    // Installing the handler as a member initializer ties it to the object's life. It captures
    // this, so the object must stay where it is, and prompts is declared first so that it exists
    // before a box can arrive. Answering 1 at once keeps a test from waiting for a user.
    platform::ui::MsgBoxHandler previous
        = platform::ui::setMsgBoxHandler([this](const std::string& p, int, const std::string&) {
              prompts.push_back(p);
              return 1;
          });
    ~ShownMessages() { platform::ui::setMsgBoxHandler(previous); }
};

} // namespace

TEST(OutlookMail, WithoutOutlookTheMessageNamesTheStepThatFailed)
{
    ShownMessages shown;
    // The return value is 0 even though nothing was sent, so the message box is the only sign of
    // the failure. Its code tells how far the call got: 50 here, 150 when Display fails in the
    // test below.
    EXPECT_EQ(
        ModEMail::SendOutlookMail("Hier Empfänger ergänzen!", "", "", "Screenshot", "b", "/p/a.jpg", true),
        0);
    EXPECT_EQ(shown.prompts, std::vector<std::string> { "Outlook nicht verfügbar!\nCode:50" });
}

TEST(OutlookMail, ARunningOrAStartedOutlookShowsTheFilledMailItem)
{
    const std::string item = "Outlook.CreateItem(0)";
    // The complete sequence for one mail, used by the rows that run without a failure. The body is
    // set after the attachment and is wrapped in a line feed on each side.
    const std::vector<std::string> filled = { item, item + ".To = \"Hier Empfänger ergänzen!\"",
        item + ".Subject = \"Screenshot\"", item + ".Attachments.Add(\"/p/a b.jpg\", 1, , \"/p/a b.jpg\")",
        item + ".body = \"\nText\n\"", item + ".Display" };
    // The rows pair an Outlook that is already running with one that has to be started. They
    // differ when a step fails: with a running one the remaining steps go on and no box appears,
    // with a started one the sequence ends there and a box gives the code.
    const struct {
        const char* name;
        bool running;
        std::string attachment, body;
        bool display;
        // The logged call that is made to fail, written as it appears in the log; empty for none.
        std::string failing;
        std::vector<std::string> log;
        std::vector<std::string> messages;
    } rows[] = {
        { "a running one: no copies, the attachment by value, the body between line feeds", true,
            "/p/a b.jpg", "Text", true, "", filled, {} },
        { "a started one the same", false, "/p/a b.jpg", "Text", true, "",
            [&] {
                // Built in place because the expected log is the shared sequence with the start of
                // the program put in front.
                std::vector<std::string> log { "new Outlook" };
                log.insert(log.end(), filled.begin(), filled.end());
                return log;
            }(),
            {} },
        { "no attachment and no body leave both out", true, "", "", true, "",
            { item, item + ".To = \"Hier Empfänger ergänzen!\"", item + ".Subject = \"Screenshot\"",
                item + ".Display" },
            {} },
        { "without display it is sent", true, "", "", false, "",
            { item, item + ".To = \"Hier Empfänger ergänzen!\"", item + ".Subject = \"Screenshot\"",
                item + ".Send" },
            {} },
        { "a running one skips a failing step silently", true, "/p/a b.jpg", "Text", true, item + ".Subject",
            { item, item + ".To = \"Hier Empfänger ergänzen!\"", item + ".Subject failed",
                item + ".Attachments.Add(\"/p/a b.jpg\", 1, , \"/p/a b.jpg\")", item + ".body = \"\nText\n\"",
                item + ".Display" },
            {} },
        { "a started one stops there and names the step", false, "/p/a b.jpg", "Text", true,
            item + ".Display",
            { "new Outlook", item, item + ".To = \"Hier Empfänger ergänzen!\"",
                item + ".Subject = \"Screenshot\"",
                item + ".Attachments.Add(\"/p/a b.jpg\", 1, , \"/p/a b.jpg\")", item + ".body = \"\nText\n\"",
                item + ".Display failed" },
            { "Outlook nicht verfügbar!\nCode:150" } },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Both recorders are created anew for each row, so calls and boxes of one row cannot show
        // up in the next.
        ShownMessages shown;
        capsilo::test::RecordedProgram outlook("Outlook.Application", "Outlook");
        if (!row.failing.empty())
            outlook.failures[row.failing] = 1000;
        // A program that runs is picked up without a start in the log; one that is only installed
        // has to be started first, which adds "new Outlook".
        if (row.running)
            outlook.run();
        else
            outlook.install();
        ModEMail::SendOutlookMail(
            "Hier Empfänger ergänzen!", "", "", "Screenshot", row.body, row.attachment, row.display);
        EXPECT_EQ(*outlook.log, row.log);
        EXPECT_EQ(shown.prompts, row.messages);
    }
}

TEST(MapiMail, TheMailProgramGetsTheSubjectTheBodyAndTheFileButNoPlaceholderAddress)
{
    capsilo::test::FakeCommand mailer("xdg-email");
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    EXPECT_EQ(ModEMail::SendMapiMail(session, message, "Screenshot",
                  "Erstellt mit Capsilo 3 SE 3.0.1\nhttps://x", "/p/Shot 7.jpg", ""),
        0);
    const auto args = mailer.arguments();
    ASSERT_TRUE(args);
    // The list ends with the file: unlike a problem report, no address follows. The placeholder is
    // found only in the display name of the recipient, checked below, and does not reach the mail
    // program.
    EXPECT_EQ(*args,
        (std::vector<std::string> { "--utf8", "--subject", "Screenshot", "--body",
            "Erstellt mit Capsilo 3 SE 3.0.1\nhttps://x", "--attach", "/p/Shot 7.jpg" }));
    EXPECT_EQ(message.RecipDisplayName, "Bitte hier Empfänger ergänzen");
}
