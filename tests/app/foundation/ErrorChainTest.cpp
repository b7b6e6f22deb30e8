/*
 * Throws errors by hand and compares the texts made from them: the source that grows while an
 * error climbs through nested handlers, the shorter local styles, and the problem report with its
 * mail pieces. The nested handlers end in the shared Err object, which the chain test empties
 * before and after use. The message box handler and the user locale are shared too, so the tests
 * that change them set them back before they check.
 */
#include "app/foundation/ModErrorChain.h"

#include "platform/core/Locale.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/MsgBox.h"

#include <gtest/gtest.h>

using namespace ModErrorChain;
using platform::core::DateTime;
using platform::core::Err;
using platform::core::VbError;

namespace {

// Built from the program's own constants, so that a new version number needs no change in the
// expected texts.
std::string version()
{
    using namespace platform::core;
    return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "."
        + std::to_string(kVersionRevision);
}

} // namespace

TEST(ErrorChain, BlocksAccumulateFromTheInsideOut)
{
    Err().Clear();
    try {
        try {
            try {
                throw VbError(13, "clsMakro", "Typen unverträglich");
            } catch (const VbError& e) {
                // Throws again with its block appended to the source, which is why the next outer
                // handler runs at all.
                ErrorChain(e, "CapWindow", 10);
            }
        } catch (const VbError& e) {
            ErrorChain(e, "Capture", 40);
        }
    } catch (const VbError& e) {
        Err().set(e);
        // The outermost level appends its block itself; this form carries no error number or
        // description.
        Err().Source += SourceBlock("tmrCapture", 120);
    }
    EXPECT_EQ(Err().Number, 13);
    EXPECT_EQ(Err().Source,
        "clsMakro"
        "\nModul:CapWindow\nError:13\nDescription:Typen unverträglich\nLocation:10\n\n"
        "\nModul:Capture\nError:13\nDescription:Type mismatch\nLocation:40\n\n"
        "\nSource:tmrCapture\nLocation:120\n");
    // Only the standard text of the number travels on as the description.
    EXPECT_EQ(Err().Description, "Type mismatch");
    Err().Clear();
}

TEST(ErrorChain, LocalStyles)
{
    try {
        // The number stays 6, while class and procedure go into the source and the line goes into
        // the description.
        RaiseFromClass(VbError(6, "", "Überlauf"), "cAlphaDIBSection", "Create", 7);
        FAIL() << "nothing raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.source(), "Modul: cAlphaDIBSection\nProz:Create ");
        EXPECT_EQ(e.description(), "Überlauf\nLine: 7");
    }

    std::string prompt;
    // Differs from vbOKOnly, so the style check fails if no box is asked for.
    int style = -1;
    auto previous = platform::ui::setMsgBoxHandler([&](const std::string& p, int s, const std::string&) {
        prompt = p;
        style = s;
        return platform::ui::vbOK;
    });
    ShowLocalError(VbError(5), 3, "CopyDCPicture");
    // The handler writes to locals of this test, so it must not stay installed after the test
    // ends.
    platform::ui::setMsgBoxHandler(std::move(previous));
    EXPECT_EQ(prompt, "Invalid procedure call or argument Line: 3 CopyDCPicture");
    EXPECT_EQ(style, platform::ui::vbOKOnly);
}

TEST(ProblemReport, DateTimeVersionAndChain)
{
    const DateTime stamp { 2026, 3, 5, 9, 7, 3 };
    const std::string chain = "\nModul:Capture\nError:13\nDescription:Type mismatch\nLocation:40\n\n";
    EXPECT_EQ(ProblemReportText(chain, stamp),
        "Datum: 05.03.2026\nZeit: 09:07:03\n\nCapsilo 3 SE \nVersion:" + version() + "\n\n" + chain);

    // The stamp is written in the user's locale: 05.03.2026 in German, 3/5/2026 in English. The
    // other report tests expect German, so it is set again below.
    platform::core::setUserLocale(platform::core::Locale::english());
    const std::string english = ProblemReportText("", stamp);
    platform::core::setUserLocale(platform::core::Locale::german());
    EXPECT_TRUE(english.starts_with("Datum: 3/5/2026\nZeit: 9:07:03 AM\n\n")) << english;
}

TEST(ProblemReport, ProductTokensAreTakenOut)
{
    // In the last row CapsiloCX3P30 first becomes Capsilo30 and then nothing; the opposite order
    // would leave Capsilo30 standing.
    const struct {
        const char* name;
        const char* chain;
        const char* shown;
    } rows[] = {
        { "object name loses its prefix", "Capsilo30.Button", ".Button" },
        { "project prefix", "CX3P.FrmCapsilo", ".FrmCapsilo" },
        { "every occurrence", "CX3P:Capsilo30:CX3P", "::" },
        { "exact case only", "capsilo30 cx3p Capsilo3", "capsilo30 cx3p Capsilo3" },
        { "CX3P goes first, so what it joins is taken too", "CapsiloCX3P30", "" },
    };
    const std::string head
        = "Datum: 05.03.2026\nZeit: 09:07:03\n\nCapsilo 3 SE \nVersion:" + version() + "\n\n";
    for (const auto& row : rows)
        EXPECT_EQ(ProblemReportText(row.chain, { 2026, 3, 5, 9, 7, 3 }), head + row.shown) << row.name;
}

TEST(ProblemReport, MailPieces)
{
    EXPECT_EQ(ProblemReportSubject(), "Problembericht Capsilo 3 Pro");
    EXPECT_EQ(ProblemReportBody("Datum: 05.03.2026\nZeit: 09:07:03"),
        "Version: " + version() + "\nDatum: 05.03.2026\nZeit: 09:07:03");
}
