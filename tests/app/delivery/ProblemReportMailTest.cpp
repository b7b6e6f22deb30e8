/*
 * Checks how a problem report is handed to the desktop's mail program, xdg-email, and how a
 * failure gets back to the caller. A FakeCommand takes the program's place and keeps the arguments
 * it was started with, so it has to exist before the mail is sent. Most tests go through
 * SendProblemReportMail, which returns 0 or an error number and leaves the session signed off. The
 * last one calls Send on the message directly, where a failure is raised as an error instead.
 */
#include "app/delivery/ModMapiMail.h"
#include "platform/core/VbError.h"
#include "platform/shell/MapiControls.h"
#include "tests/support/FakeCommand.h"

#include <gtest/gtest.h>

TEST(ProblemReportMail, TheMailProgramGetsSubjectBodyAndAddressAsSeparateArguments)
{
    capsilo::test::FakeCommand mailer("xdg-email");
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    // The body holds a line break, a command substitution, a quote and a semicolon. A shell would
    // act on them, so finding the text unchanged as one argument shows that none came between.
    std::string subject = "Problembericht Capsilo 3 Pro",
                body = "Version: 3.0.22\n$(touch /tmp/x) \"; rm -rf ~", attachment, unused;
    EXPECT_EQ(ModMapiMail::SendProblemReportMail(session, message, subject, body, attachment, unused), 0);
    const auto args = mailer.arguments();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args,
        (std::vector<std::string> {
            "--utf8", "--subject", subject, "--body", body, ModMapiMail::ProblemReportAddress() }));
    EXPECT_EQ(session.SessionID(), 0) << "signed off again";
}

TEST(ProblemReportMail, AnAttachmentIsHandedOverAndAMissingMailProgramIsReportedToTheCaller)
{
    std::string subject = "s", body = "b", attachment = "/tmp/bericht mit blank.txt", unused;
    {
        capsilo::test::FakeCommand mailer("xdg-email");
        platform::shell::MAPISession session;
        platform::shell::MAPIMessages message;
        ModMapiMail::SendProblemReportMail(session, message, subject, body, attachment, unused);
        const auto args = mailer.arguments();
        ASSERT_TRUE(args);
        // The places follow from the order: --utf8 is 0, the subject pair 1 and 2, the body pair 3
        // and 4, which leaves 5 and 6 for the attachment.
        ASSERT_GE(args->size(), 7u);
        EXPECT_EQ((*args)[5], "--attach");
        EXPECT_EQ((*args)[6], attachment);
    }
    const char* path = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = path ? path : "";
    setenv("PATH", "/nonexistent", 1);
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    // EXPECT and not ASSERT, so that a mismatch still reaches the line that restores PATH for the
    // tests after this one.
    EXPECT_EQ(ModMapiMail::SendProblemReportMail(session, message, subject, body, attachment, unused), 32002);
    EXPECT_EQ(session.SessionID(), 0) << "signed off all the same";
    setenv("PATH", saved.c_str(), 1);
}

TEST(ProblemReportMail, EmptySubjectAndBodyAreLeftOutOfTheArguments)
{
    capsilo::test::FakeCommand mailer("xdg-email");
    platform::shell::MAPISession session;
    platform::shell::MAPIMessages message;
    std::string subject, body, attachment, unused;
    // Err is shared by the whole process, so an older error would otherwise be taken for one of
    // this call.
    platform::core::Err().Clear();
    ModMapiMail::SendProblemReportMail(session, message, subject, body, attachment, unused);
    const auto args = mailer.arguments();
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, (std::vector<std::string> { "--utf8", ModMapiMail::ProblemReportAddress() }));
    EXPECT_EQ(platform::core::Err().Number, 0);
}

TEST(ProblemReportMail, ARefusedOrUnsafeHandOverIsAFailureOfSend)
{
    constexpr int32_t kMapiFailure = 32002;
    // started and sent differ in the second row: exit code 1 means that the program ran but did
    // not take the message. The third row fails before any program is started.
    const struct {
        const char* name;
        int mailerExit;
        std::string recipient;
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
        session.SignOn();
        message.SessionID = session.SessionID();
        message.MsgSubject = "s";
        message.MsgNoteText = "b";
        message.RecipAddress = row.recipient;
        platform::core::Err().Clear();
        // resumeNext turns the raised error into false and leaves its number in Err, where the
        // next check reads it.
        const bool sent = platform::core::resumeNext([&] { message.Send(true); });
        EXPECT_EQ(sent, row.sent);
        EXPECT_EQ(platform::core::Err().Number, row.sent ? 0 : kMapiFailure);
        EXPECT_EQ(mailer.called(), row.started);
    }
}
