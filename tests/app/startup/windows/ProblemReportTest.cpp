/*
 * Checks the path of a failure from the error chain to the problem report window. Handlers add
 * their blocks to the source text of the error, ShowErrorReport turns the global Err() into the
 * window's text and clears it, and ReportUnhandled does the same for an exception that reached the
 * last handler. The fixture supplies a ready failure and a window whose mail callback only records
 * subject and body.
 */
#include "StartupFixture.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/FrmError.h"
#include "app/foundation/ModErrorChain.h"
#include "app/foundation/ModErrorReport.h"
#include "platform/core/VbError.h"
#include "platform/forms/TextBox.h"
#include "platform/ribbon/CommandBars.h"

#include <stdexcept>

using platform::core::Err;

namespace {

class ProblemReport : public StartupTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it sets the program folder, on which the path of the
        // skin file depends.
        StartupTest::SetUp();
        state.LanguageFile = "german.dll";
        int32_t black = ModSkin::SkinBlack;
        ModSkin::ApplySkin(state.Skin, black);
    }

    // A failure as the outermost handler "tmrCapture" leaves it.
    static void failInCapture()
    {
        Err().Clear();
        try {
            // Two handlers are imitated: ErrorChain adds the block for "Capture" and throws again,
            // so the outer catch receives an error that already carries the chain.
            try {
                throw platform::core::VbError(13, "Capsilo30.Button", "Typen unverträglich");
            } catch (const platform::core::VbError& e) {
                ModErrorChain::ErrorChain(e, "Capture", 40);
            }
        } catch (const platform::core::VbError& e) {
            Err().set(e);
            // The outermost handler does not throw again; it appends its own block to the source
            // kept in Err(), where ShowErrorReport finds it.
            Err().Source += ModErrorChain::SourceBlock("tmrCapture", 120);
        }
    }

    std::string subject, body;
    // Declared after the two strings, so they exist before the window and outlive it; its callback
    // writes to them.
    FrmError window { state, [this](const std::string& s, const std::string& b) {
                         subject = s;
                         body = b;
                     } };
};

} // namespace

TEST_F(ProblemReport, TheReportShowsDateVersionAndChainAndClearsTheFailure)
{
    failInCapture();
    ModErrorReport::ShowErrorReport(window);
    EXPECT_TRUE(window.Visible());
    const std::string text = window.TError->Text();
    EXPECT_TRUE(text.starts_with("Datum: ")) << text;
    EXPECT_NE(text.find("\r\nZeit: "), std::string::npos);
    // The source "Capsilo30.Button" must appear as ".Button", followed at once by the block that
    // ErrorChain added.
    EXPECT_NE(text.find("\r\n\r\nCapsilo 3 SE \r\nVersion:" + std::string(platform::core::kVersionText)
                  + "\r\n\r\n.Button\r\nModul:Capture\r\nError:13"),
        std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\r\nSource:tmrCapture\r\nLocation:120\r\n")) << text;
    EXPECT_EQ(Err().Number, 0);
    EXPECT_EQ(Err().Source, "");
}

TEST_F(ProblemReport, ASecondReportReplacesTheTextOfTheOpenWindow)
{
    failInCapture();
    ModErrorReport::ShowErrorReport(window);
    // The source is given as a finished chain here, so no handler has to run for the second
    // failure.
    Err().set(platform::core::VbError(5, "\nSource:CX Load\nLocation:20\n"));
    ModErrorReport::ShowErrorReport(window);
    EXPECT_EQ(window.TError->Text().find("tmrCapture"), std::string::npos);
    EXPECT_NE(window.TError->Text().find("CX Load"), std::string::npos);
}

TEST_F(ProblemReport, MailingSendsTheEditedTextUnderTheFixedSubject)
{
    failInCapture();
    ModErrorReport::ShowErrorReport(window);
    window.TError->Text("Was ich tat");
    window.btnSenden->raiseClick();
    EXPECT_EQ(subject, "Problembericht Capsilo 3 Pro");
    // The version line is put in front when mailing and ends in a bare line feed; the rest is the
    // text as edited in the window, not the report first shown.
    EXPECT_EQ(body, "Version: " + std::string(platform::core::kVersionText) + "\nWas ich tat");
    EXPECT_TRUE(window.Visible()) << "the window stays open";
    window.btnOK->raiseClick();
    EXPECT_FALSE(window.Loaded());
}

TEST_F(ProblemReport, TheRibbonFrameCarriesTheProgramIconAndCloseCommand)
{
    window.Load();
    platform::ribbon::RibbonBar* bar = window.Ribbon->ActiveRibbonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Name(), "Ribbon");
    EXPECT_TRUE(window.Ribbon->HasIcon(1));
    ASSERT_NE(bar->systemButton(), nullptr);
    EXPECT_EQ(bar->systemButton()->IconId(), 1);
    platform::ribbon::RibbonControl* close = bar->systemButton()->CommandBar().Find(1001);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->Caption(), "&Schließen");
    // Runs the command by its number, as found in the system button's menu above, and must unload
    // the window.
    EXPECT_TRUE(window.Ribbon->execute(1001));
    EXPECT_FALSE(window.Loaded());
}

TEST_F(ProblemReport, TheLastHandlerReportsAFaultAsError51AndKeepsARunTimeErrorsChain)
{
    // An exception that is no VbError has no number, module or location of its own: it is reported
    // as 51 with its what() text, an empty module and location 0.
    ModErrorReport::ReportUnhandled(std::out_of_range("vector::_M_range_check"), window);
    EXPECT_TRUE(window.Visible());
    std::string text = window.TError->Text();
    EXPECT_NE(text.find("\r\nModul:\r\nError:51\r\nDescription:vector::_M_range_check\r\nLocation:0\r\n"),
        std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\r\nSource:Main\r\nLocation:0\r\n")) << text;
    EXPECT_EQ(Err().Number, 0) << "the report clears the failure";

    try {
        // No description is passed, yet the report must say "Type mismatch" for error 13.
        // ErrorChain throws, so the report is made in the catch.
        ModErrorChain::ErrorChain(platform::core::VbError(13), "Capture", 40);
    } catch (const platform::core::VbError& e) {
        ModErrorReport::ReportUnhandled(e, window);
    }
    text = window.TError->Text();
    EXPECT_NE(text.find("\r\nModul:Capture\r\nError:13\r\nDescription:Type mismatch\r\nLocation:40\r\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("Error:51"), std::string::npos) << text;
}
