/*
 * Checks that a program id leads only to a program registered in this process, and that calls
 * arrive there as they were written. RecordedProgram registers itself under an id, answers from
 * the values and failures set in it, and writes down what it is asked to do. The tests drive it
 * through Dispatch and then compare its log, so the order of the calls is part of each
 * expectation.
 */
#include "platform/automation/OutsidePrograms.h"
#include "platform/ole/Dispatch.h"
#include "tests/support/RaisedError.h"
#include "tests/support/RecordedProgram.h"

#include <gtest/gtest.h>

using namespace platform;
using capsilo::test::raised;
using capsilo::test::RecordedProgram;
using ole::Argument;
using ole::Dispatch;

TEST(OutsidePrograms, NoProgramRunsOrIsMadeUnlessTheProcessRegisteredOne)
{
    for (const char* progId : { "Excel.Application", "Word.Application", "PowerPoint.Application",
             "MindManager.Application", "Outlook.Application" }) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(raised([&] { automation::GetObject(progId); }), 429);
        EXPECT_EQ(raised([&] { automation::CreateObject(progId); }), 429);
    }
    {
        // The registrations last as long as these objects, so the block ends them before the final
        // checks.
        RecordedProgram running("Excel.Application", "Excel");
        running.run();
        // Sharing running.log puts the entries of both programs into one list, which proves that
        // GetObject reached the running one and CreateObject made a new one.
        RecordedProgram made("Excel.Application", "NewExcel", running.log);
        made.install();
        // The lower-case id shows that the lookup ignores case.
        Dispatch::of(automation::GetObject("excel.application")).Call("Quit");
        Dispatch::of(automation::CreateObject("Excel.Application")).Call("Quit");
        EXPECT_EQ(
            running.ownLog, (std::vector<std::string> { "Excel.Quit", "new NewExcel", "NewExcel.Quit" }));
    }
    EXPECT_EQ(raised([] { automation::GetObject("Excel.Application"); }), 429) << "revoked with it";
    EXPECT_EQ(raised([] { automation::CreateObject("Excel.Application"); }), 429);
}

TEST(OutsidePrograms, CallsReachTheProgramWithNamedAndOmittedArgumentsInTheirOrder)
{
    RecordedProgram word("Word.Application", "Word");
    word.run();
    word.value("Word.Documents.Count", 2);
    word.failures["Word.Selection.MoveRight"] = 4605;
    const core::Variant app = automation::GetObject("Word.Application");
    const Dispatch& w = Dispatch::of(app);
    // An omitted argument keeps its place, so the log shows two empty positions before the 0.
    Dispatch::of(w.Get("Documents")).Call("Add", { Argument::missing(), Argument::missing(), Argument(0) });
    Dispatch::of(Dispatch::of(w.Get("Selection")).Get("InlineShapes"))
        .Call("AddPicture",
            { Argument::named("Filename", "a.jpg"), Argument::named("LinkToFile", false),
                Argument::named("SaveWithDocument", true) });
    w.Let("Visible", true);
    // Reading Count leaves no entry in the log expected below; the method calls and the assignment
    // to Visible do.
    EXPECT_EQ(Dispatch::of(w.Get("Documents")).Get("Count"), core::Variant(2));
    EXPECT_EQ(raised([&] { Dispatch::of(w.Get("Selection")).Call("MoveRight"); }), 4605);
    EXPECT_EQ(word.ownLog,
        (std::vector<std::string> { "Word.Documents.Add(, , 0)",
            "Word.Selection.InlineShapes.AddPicture(Filename:=\"a.jpg\", LinkToFile:=False, "
            "SaveWithDocument:=True)",
            "Word.Visible = True", "Word.Selection.MoveRight failed" }));
}
