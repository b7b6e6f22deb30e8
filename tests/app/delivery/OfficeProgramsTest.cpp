// The office and mind-map outputs against recording programs registered by
// ProgID, running or made new, and without any.
#include "app/delivery/DeliveryState.h"
#include "app/delivery/ModZiele.h"
#include "app/dialogs/SlideDialog.h"
#include "tests/support/RecordedProgram.h"

#include <gtest/gtest.h>

#include <optional>

using capsilo::test::RecordedProgram;
using Log = std::vector<std::string>;

namespace {

// Answers at once: a slide number, the new-slide button, or a close.
class AnsweringSlides : public SlideDialog {
public:
    // The count is logged before anything else, so a log that starts with "FrmFolie 5" shows both
    // that the dialog was opened and which slide count it was given.
    void Show(int32_t SlideCount, int16_t& PowerPointSlide, std::function<void(int32_t)> AddSlide) override
    {
        log->push_back("FrmFolie " + std::to_string(SlideCount));
        // Set anew at each call, so one object can serve several cases. With neither answer set it
        // becomes false and PowerPointSlide keeps the value it came with, which is how a close is
        // played.
        chosen_ = choice.has_value() || newSlide;
        if (newSlide) {
            // The callback runs while Show is still active, so whatever it makes the program do is
            // logged ahead of the calls that follow the dialog. With 5 slides it is asked for
            // slide 6, and 6 is also handed back as the choice.
            AddSlide(SlideCount + 1);
            PowerPointSlide = int16_t(SlideCount + 1);
        } else if (choice)
            PowerPointSlide = *choice;
    }
    bool SlideSelection() const override { return false; }
    bool Chosen() const override { return chosen_; }

    // Ignored when newSlide is set, as Show looks at that first.
    std::optional<int16_t> choice;
    bool newSlide = false;
    // Not owned, and Show uses it unchecked, so it has to be set beforehand; the fixture does so
    // in SetUp.
    Log* log = nullptr;

private:
    bool chosen_ = false;
};

const std::string kPath = "/tmp/Shot7.jpg";

} // namespace

// GoogleTest builds a new fixture for each test, so state and log start fresh there. Cases looped
// over inside one test share them and have to reset what they compare.
class OfficePrograms : public ::testing::Test {
protected:
    DeliveryState state;
    Log log;
    AnsweringSlides slides;
    void SetUp() override { slides.log = &log; }
};

TEST_F(OfficePrograms, WithoutTheProgramsEveryRoutineReturnsAndHoldsNothing)
{
    ModZiele::SendToExcel(state, kPath);
    ModZiele::SendToWord(state, kPath, "", "Arial", 10, 0);
    ModZiele::SendToPowerPoint(state, slides, nullptr);
    for (int16_t mode : { 0, 1, 3 })
        ModZiele::SendToMindManager(state, mode, kPath);
    // With no program registered only the slide dialog could have written here, so the empty log
    // also shows that it was not opened.
    EXPECT_TRUE(log.empty());
    // The loop goes over addresses so that the references in state itself are looked at, not
    // copies of them.
    for (const auto* reference : { &state.ExcelApp, &state.WordApp, &state.MindManagerApp,
             &state.PowerPointApp, &state.PowerPointPresentation, &state.PowerPointSlideObject })
        EXPECT_TRUE(reference->isEmpty());
    EXPECT_EQ(state.PowerPointSlide, 0);
}

TEST_F(OfficePrograms, TheSpreadsheetGetsThePictureOnItsActiveSheetAndIsShown)
{
    {
        // The block ends this recorder before the second one is made under the same ProgID.
        RecordedProgram excel("Excel.Application", "Excel", &log);
        excel.install();
        // The active sheet's index comes back in the expected log as Worksheets(2), so the picture
        // is placed through the number read here and not through a fixed first sheet.
        excel.value("Excel.ActiveSheet.Index", 2);
        ModZiele::SendToExcel(state, kPath);
        EXPECT_EQ(log,
            (Log { "new Excel", "Excel.Workbooks.Add",
                "Excel.Worksheets(2).Pictures.Insert(\"" + kPath + "\")", "Excel.Visible = True" }));
    }
    log.clear();
    RecordedProgram excel("Excel.Application", "Excel", &log);
    excel.run();
    excel.failures["Excel.ActiveSheet"] = 91;
    ModZiele::SendToExcel(state, kPath);
    EXPECT_EQ(log, (Log { "Excel.ActiveSheet failed", "Excel.Visible = True" }))
        << "running without a workbook: no new one, the insert skipped, still shown";
    // The reference has to be given up after a failed insert as well.
    EXPECT_TRUE(state.ExcelApp.isEmpty());
}

TEST_F(OfficePrograms, TheWordProcessorGetsThePictureAndTheCaptionLineWithNamedArguments)
{
    // These calls are the same for a running and a new program. The font is set before TypeText
    // because Word applies it to what is typed next at the selection, and an empty caption still
    // gets its TypeText call.
    const Log insert { "Word.Visible = True",
        "Word.Selection.InlineShapes.AddPicture(Filename:=\"" + kPath
            + "\", LinkToFile:=False, SaveWithDocument:=True)",
        "Word.Selection.TypeParagraph", "Word.Selection.Font.Name = \"Arial\"",
        "Word.Selection.Font.Size = 10", "Word.Selection.Font.Color = 0",
        "Word.Selection.TypeText(Text:=\"\")", "Word.Selection.MoveRight", "Word.Activate" };
    for (const bool running : { false, true }) {
        SCOPED_TRACE(running ? "running" : "made new");
        log.clear();
        RecordedProgram word("Word.Application", "Word", &log);
        running ? word.run() : word.install();
        ModZiele::SendToWord(state, kPath, "", "Arial", 10, 0);
        // Only a program made new gets a document added; a running one goes straight to the
        // insert. The empty places in Add(, , 0) are arguments left out.
        Log expected = running ? Log {} : Log { "new Word", "Word.Documents.Add(, , 0)" };
        expected.insert(expected.end(), insert.begin(), insert.end());
        EXPECT_EQ(log, expected);
    }
}

TEST_F(OfficePrograms, ThePresentationGetsThePictureOnANewSlideOrTheChosenOne)
{
    {
        RecordedProgram powerPoint("PowerPoint.Application", "PowerPoint", &log);
        powerPoint.install();
        ModZiele::SendToPowerPoint(state, slides, nullptr);
        EXPECT_EQ(log,
            (Log { "new PowerPoint", "PowerPoint.Visible = True", "PowerPoint.Presentations.Add(-1)",
                "PowerPoint.Presentations.Add(-1).Slides.Add(1, 2)",
                "PowerPoint.Windows(1).View.Application.Activate", "PowerPoint.Windows(1).View.Paste" }))
            << "not running: no dialog";
    }
    const std::string window = "PowerPoint.Windows(1)";
    // The expected calls for slide 3. The view type goes to 1 and then back to 9, the value the
    // recorder is given below as the current one, so the user's view is kept.
    const Log paste { "PowerPoint.Visible = True", window + ".View.GotoSlide(3)",
        window + ".Application.ActiveWindow.ViewType = 1", window + ".Application.ActiveWindow.ViewType = 9",
        window + ".Activate", window + ".View.Paste" };
    // The expected log leaves out the dialog's own line, which the loop puts in front for each
    // case; slide is the number state must hold afterwards.
    struct Case {
        const char* name;
        std::optional<int16_t> choice;
        bool newSlide;
        Log expected;
        int16_t slide;
    };
    Log onNew = paste;
    // The index counts from the unchanged list, so this line must be replaced before the insert
    // below moves everything down by one.
    onNew[1] = window + ".View.GotoSlide(6)";
    onNew.insert(onNew.begin(), "PowerPoint.Presentations(1).Slides.Add(6, 1)");
    const Case cases[] = {
        { "slide 3 of 5 chosen, the view type kept", 3, false, paste, 3 },
        { "a new last slide", std::nullopt, true, onNew, 6 },
        { "closed without a choice: nothing pasted", std::nullopt, false, {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The state outlives each case. Without this reset the closed dialog would find the 6 left
        // by the case before it, not the expected 0.
        state.PowerPointSlide = 0;
        RecordedProgram powerPoint("PowerPoint.Application", "PowerPoint", &log);
        powerPoint.run();
        // This count feeds the dialog: 5 gives "FrmFolie 5", and 6 for a new last slide.
        powerPoint.value("PowerPoint.ActivePresentation.Slides.Count", 5);
        powerPoint.value(window + ".Application.ActiveWindow.ViewType", 9);
        slides.choice = c.choice;
        slides.newSlide = c.newSlide;
        ModZiele::SendToPowerPoint(state, slides, nullptr);
        Log expected { "FrmFolie 5" };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(log, expected);
        EXPECT_EQ(state.PowerPointSlide, c.slide);
        // Holds for the closed dialog too, where nothing was pasted.
        EXPECT_TRUE(state.PowerPointApp.isEmpty());
    }
}

TEST_F(OfficePrograms, TheMindMapGetsANewMainTopicWhenRunningElseInsertsByTheMode)
{
    const std::string central = "MindManager.ActiveDocument.VisibleCentralTopic";
    const std::string file = "(\"" + kPath + "\")";
    {
        RecordedProgram mind("MindManager.Application", "MindManager", &log);
        mind.run();
        // The count is an answer set here, so the picture is expected at Item(4), the last topic
        // by that count, after AddSubTopic was called.
        mind.value(central + ".AllSubTopics.Count", 4);
        // With a program made new, mode 2 would put the picture into the selected topic, as the
        // table below shows; here it must make no difference.
        ModZiele::SendToMindManager(state, 2, kPath);
        EXPECT_EQ(log,
            (Log { central + ".AddSubTopic(\"Capsilo Pro\")",
                central + ".AllSubTopics.Item(4).CreateImage" + file, "MindManager.Visible = True" }))
            << "whatever the mode";
        EXPECT_FALSE(state.MindManagerApp.isEmpty()) << "held until the next call";
    }
    const std::string second = central + ".AllSubTopics(2)";
    struct Case {
        int16_t mode;
        Log inserted;
    };
    // The item numbers come from the counts set in the loop: 2 main topics give Item(2), 1 callout
    // gives Item(1) and 3 subtopics give Item(3). Modes 0 and 100 insert nothing.
    const Case cases[] = {
        { 0, {} },
        { 100, {} },
        { 1, { central + ".AddSubTopic(\"\")", central + ".AllSubTopics.Item(2).CreateImage" + file } },
        { 2, { second + ".CreateImage" + file } },
        { 3,
            { second + ".Notes.Insert(\"Anmerkung\")", second + ".Notes.InsertImage" + file,
                second + ".Notes.Visible = True" } },
        { 4, { second + ".CalloutTopics.Add", second + ".CalloutTopics.Item(1).CreateImage" + file } },
        { 5, { second + ".AllSubTopics.Add", second + ".AllSubTopics.Item(3).CreateImage" + file } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        log.clear();
        RecordedProgram mind("MindManager.Application", "MindManager", &log);
        mind.install();
        // No open document, so Documents.Add(True) is expected in every case.
        mind.value("MindManager.Documents.Count", 0);
        mind.value(central + ".AllSubTopics.Count", 2);
        // The first topic is not selected and the second is, so the search has to go past the
        // first to reach the expected one.
        mind.value(central + ".AllSubTopics(1).IsSelected", false);
        mind.value(second + ".IsSelected", true);
        mind.value(second + ".CalloutTopics.Count", 1);
        mind.value(second + ".AllSubTopics.Count", 3);
        ModZiele::SendToMindManager(state, c.mode, kPath);
        // The program is started and shown even for modes that insert nothing, and it is visible
        // before the insert begins.
        Log expected { "new MindManager", "MindManager.Documents.Add(True)", "MindManager.Visible = True" };
        expected.insert(expected.end(), c.inserted.begin(), c.inserted.end());
        EXPECT_EQ(log, expected);
        // Unlike the running program above, one made new is let go at the end of the call.
        EXPECT_TRUE(state.MindManagerApp.isEmpty());
    }
    log.clear();
    RecordedProgram mind("MindManager.Application", "MindManager", &log);
    mind.install();
    // The failure comes before the window is shown, so neither Visible nor the topic calls of mode
    // 1 may appear.
    mind.failures["MindManager.Documents"] = 5;
    ModZiele::SendToMindManager(state, 1, kPath);
    EXPECT_EQ(log, (Log { "new MindManager", "MindManager.Documents failed" }))
        << "the first failure ends it";
}
