// The editor ribbon's project and file commands: new project, save, print
// and import, on the recording canvas and on the editor page's real one.
#include "CaptureRunFixture.h"

#include "app/canvas/MorvDraw.h"
#include "app/delivery/ModPrinter.h"
#include "app/delivery/PrinterChannel.h"
#include "app/foundation/FrmError.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/Constants.h"
#include "platform/forms/TextBox.h"
#include "platform/print/Printers.h"
#include "platform/ribbon/RibbonControls.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/NextDialog.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/RecordedPrintTargets.h"
#include "tests/support/RecordedSaveDialog.h"
#include "tests/support/TempDir.h"

#include <QFileDialog>
#include <QImage>
#include <QPrintDialog>

#include <filesystem>

namespace fs = std::filesystem;
using capsilo::test::runCommand;
using capsilo::test::TempDir;
using platform::ribbon::RibbonControl;

namespace {

// Every pixel gets the same colour, as the tests that use it depend on the size or on there being
// a picture at all.
platform::ole::Picture picture(int w, int h, uint32_t colour = 0xFF2060A0u)
{
    return std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(w, h, [colour](int, int) { return colour; }), 0, true);
}

// Sends commands to the loaded main window by their id. A test works either on the recording
// canvas, to read the order of calls, or on the real one, to examine files and pages; both sit
// behind main.Draw, so it picks one.
class EditorFileCommands : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        main.Output.Run.useWriters(writers);
        current.PDFShow = 0;
    }
    // A window with a changed drawing asks about saving when it unloads, and several tests end
    // with the flag set. It is therefore cleared before the base class tidies up.
    void TearDown() override
    {
        main.EditorChanged = false;
        CaptureRunTest::TearDown();
    }
    // The button lives just for this call and carries nothing but the id, which is what the
    // handler chooses the command by.
    void execute(int32_t id)
    {
        RibbonControl control(platform::ribbon::xtpControlButton, id, "", nullptr);
        main.ExecuteEditorCommand(control);
    }
    // The recording canvas and save dialog in place of the page's.
    void record()
    {
        // The window gets pointers to members of the fixture, not copies, so the test can set
        // answers and read recorded calls after the swap.
        main.Draw = &canvas;
        main.SaveDialog = &dialog;
    }
    // Answers every message box with the answer, counting them.
    void answer(int reply)
    {
        // The reply is captured by value and stays in force until the next call of answer. The
        // prompts pile up in messages, so a test that counts per round has to clear them.
        platform::ui::setMsgBoxHandler([this, reply](const std::string& prompt, int, const std::string&) {
            messages.push_back(prompt);
            return reply;
        });
    }
    MorvDraw& realCanvas() { return dynamic_cast<MorvDraw&>(*main.Draw); }
    // A red rectangle on the real canvas, placed at once.
    void drawRectangle()
    {
        CanvasObject box;
        box.tObjectType = KindRectangle;
        // The box covers 10 to 210 across and 20 to 120 down. The pixel tests rely on this: (100,
        // 60) lies inside it and (600, 500) outside.
        box.tLeft = 10;
        box.tTop = 20;
        box.TWidth = 200;
        box.THeight = 100;
        // Colours here keep red in the lowest byte, so 0x0000FF is red and comes back as 0xFF0000
        // from a QImage. Both fill colours are equal, so the fill is even whatever the gradient
        // does.
        box.tFillColor = box.tFillColor2 = box.tBorderColor = 0x0000FF;
        box.tFillStyle = 0;
        box.tGradientAngle = 0;
        box.tTransparenzlevel = 255;
        box.tBorderWidth = 2;
        realCanvas().AddObject(box);
    }

    // Built from members of the base class, which are complete before the members of this class
    // are initialised.
    WritersState writers { makros, main };
    RecordedEditorCanvas canvas;
    capsilo::test::RecordedSaveDialog dialog;
    TempDir folder;
};

} // namespace

// Each case is one way through the question: no question, No, Yes with a known file, and Yes with
// the dialog cancelled or answered. The recorded calls prove the order: what is saved is saved
// before NewProject empties the canvas.
TEST_F(EditorFileCommands, ANewProjectAsksOnlyForAChangedDrawingAndSavesItWhereTheAnswerSays)
{
    struct Case {
        const char* shows;
        bool changed;
        int reply;
        std::string projectFile;
        // No value means the user cancels the dialog; otherwise the filter entry and the name the
        // user chose.
        std::optional<SaveFileDialog::Choice> chosen;
        std::vector<std::string> canvasCalls;
        bool asked;
        bool stillChanged;
        std::string projectAfter;
    };
    // Given without an extension. The save adds it from the chosen filter, so the file to look for
    // later is Bild.jpg.
    const std::string jpg = (folder / "Bild").string();
    const Case cases[] = {
        { "unchanged: emptied without a question", false, 0, "/p/alt.cxp", std::nullopt, { "NewProject" },
            false, false, "" },
        { "No: emptied, nothing saved", true, platform::ui::vbNo, "", std::nullopt, { "NewProject" }, true,
            false, "" },
        { "Yes with a project file: saved there without a dialog", true, platform::ui::vbYes, "/p/a.cxp",
            std::nullopt, { "SaveProjects /p/a.cxp", "NewProject" }, true, false, "" },
        { "Yes without one: a cancelled dialog keeps the drawing", true, platform::ui::vbYes, "",
            std::nullopt, {}, true, true, "" },
        { "Yes without one: saved as a project, then a new one", true, platform::ui::vbYes, "",
            SaveFileDialog::Choice { 7, "/p/neu.cxp" }, { "SaveProjects /p/neu.cxp", "NewProject" }, true,
            false, "" },
        { "Yes without one: a JPEG of quality 100, then a new one", true, platform::ui::vbYes, "",
            SaveFileDialog::Choice { 1, jpg }, { "GetThePic", "NewProject" }, true, false, "" },
    };
    record();
    // The JPEG case asks the canvas for its picture, and this is what it gets to write.
    canvas.picture = picture(40, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // All three records are emptied for each case, since the checks compare whole lists and
        // counts.
        canvas.calls.clear();
        dialog.shown.clear();
        messages.clear();
        dialog.answer = c.chosen;
        main.EditorChanged = c.changed;
        main.ProjectFileName = c.projectFile;
        answer(c.reply);
        execute(6048);
        EXPECT_EQ(canvas.calls, c.canvasCalls);
        EXPECT_EQ(messages.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(main.EditorChanged, c.stillChanged);
        EXPECT_EQ(main.ProjectFileName, c.stillChanged ? c.projectFile : c.projectAfter)
            << "a new project is in no file yet";
        // Derived from the case instead of listed: the dialog is due only for Yes without a known
        // file. Yes with "/p/a.cxp" gives false, Yes with no name gives true.
        const bool dialogShown = c.reply == platform::ui::vbYes && c.projectFile.empty();
        ASSERT_EQ(dialog.shown.size(), dialogShown ? 1u : 0u);
        if (dialogShown) {
            EXPECT_EQ(dialog.shown[0].filterIndex, 7) << "the project entry is chosen for the user";
        }
    }
    ASSERT_TRUE(fs::exists(jpg + ".jpg"));
    // Asks the written file itself for its quality, so a setting lost on the way to the encoder
    // would show.
    EXPECT_EQ(runCommand("identify -format %Q '" + jpg + ".jpg'"), "100");
    EXPECT_FALSE(errorWindow.Visible());
}

// The same failure takes two paths: within the new project command it reaches the problem report,
// within the save command it does not.
TEST_F(EditorFileCommands, AProjectThatCannotBeWrittenKeepsTheDrawingAndGoesToTheProblemReport)
{
    record();
    canvas.saveFails = true;
    main.EditorChanged = true;
    main.ProjectFileName = "/p/a.cxp";
    answer(platform::ui::vbYes);
    execute(6048);
    // The attempt is recorded but no NewProject follows. The failure ends the command before the
    // canvas is emptied, and so the drawing survives.
    EXPECT_EQ(canvas.calls, std::vector<std::string> { "SaveProjects /p/a.cxp" });
    EXPECT_TRUE(main.EditorChanged);
    EXPECT_EQ(main.ProjectFileName, "/p/a.cxp");
    ASSERT_TRUE(errorWindow.Visible());
    EXPECT_NE(errorWindow.TError->Text().find("Source:ExecuteEditorCommand"), std::string::npos)
        << errorWindow.TError->Text();

    // The save's own failures are its own: the dialog's command ends silently.
    errorWindow.Unload();
    dialog.answer = SaveFileDialog::Choice { 7, "/p/b.cxp" };
    execute(6040);
    EXPECT_FALSE(errorWindow.Visible());
    // The name chosen in the dialog is taken over only after a successful save, so "/p/b.cxp"
    // leaves no trace.
    EXPECT_EQ(main.ProjectFileName, "/p/a.cxp");
    EXPECT_TRUE(main.EditorChanged);
}

// The drawing is real and only the dialog is replaced. Each file is then read by a program of its
// own format, so a file with the right name but the wrong content fails.
TEST_F(EditorFileCommands, EverySaveEntryWritesItsFormatAsItsCheckerReadsIt)
{
    struct Case {
        int16_t filter;
        const char* typed;
        const char* written;
        std::string check; // the command that reads the file, %s its path
    };
    // The typed and the written name differ by the extension the save adds. It is added even to
    // "Bericht.pdf", which becomes "Bericht.pdf.pdf", while "f.cxp" keeps its name. The project
    // entry has to stay last: it sets the project's file name, which the other rows expect to be
    // empty.
    const Case cases[] = {
        { 1, "a", "a.jpg", "djpeg -outfile /dev/null %s" },
        { 2, "b", "b.bmp",
            "/usr/bin/python3 -c \"import sys; from PIL import Image; i = Image.open(sys.argv[1]); i.load(); "
            "assert i.format == 'BMP'\" %s" },
        { 3, "c", "c.gif", "giftext %s" },
        { 4, "d", "d.png", "pngcheck %s" },
        { 5, "e", "e.tif", "tiffinfo %s" },
        { 6, "Bericht.pdf", "Bericht.pdf.pdf", "qpdf --check %s" },
        { 7, "f.cxp", "f.cxp",
            std::string("/usr/bin/python3 ") + CAPSILO_SOURCE_DIR
                + "/tests/app/canvas/project_format.py dump %s" },
    };
    main.SaveDialog = &dialog;
    drawRectangle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Set anew for each round, so that the check after the save shows whether this format
        // cleared it.
        main.EditorChanged = true;
        dialog.shown.clear();
        dialog.answer = SaveFileDialog::Choice { c.filter, (folder / c.typed).string() };
        execute(6040);
        ASSERT_EQ(dialog.shown.size(), 1u);
        // Unlike the new project command, which asks for entry 7, the plain save passes 0 and so
        // names no entry.
        EXPECT_EQ(dialog.shown[0].filterIndex, 0) << "the dialog opens where it was left";
        EXPECT_TRUE(dialog.shown[0].fileName.starts_with("JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF"));
        const fs::path file = folder / c.written;
        ASSERT_TRUE(fs::exists(file));
        std::string command = c.check;
        // Puts the quoted path in place of the marker: "pngcheck %s" is run as pngcheck followed
        // by the path of d.png in single quotes.
        command.replace(command.find("%s"), 2, "'" + file.string() + "'");
        // Starts at a failing value, so a command that never reported its exit code would not pass
        // as a success.
        int rc = -1;
        const std::string out = runCommand(command + " 2>&1", &rc);
        EXPECT_EQ(rc, 0) << out;
        EXPECT_EQ(main.EditorChanged, c.filter != 7) << "only a project save counts as saved";
        if (c.filter == 7) {
            EXPECT_EQ(main.ProjectFileName, file.string());
            EXPECT_NE(out.find("\nfield 0 0 32\n"), std::string::npos) << out;
        } else {
            EXPECT_EQ(main.ProjectFileName, "");
        }
    }
    QImage png((folder / "d.png").c_str());
    ASSERT_EQ(png.size(), QSize(1024, 768)) << "the drawing at its canvas size";
    // The mask drops the alpha byte, so just red, green and blue are compared.
    EXPECT_EQ(png.pixel(100, 60) & 0xFFFFFF, 0xFF0000u) << "the rectangle's red fill";
    EXPECT_EQ(png.pixel(600, 500) & 0xFFFFFF, 0xFFFFFFu);
}

// Uses the real file dialog, because the remembered filter is what is being tested and the
// recorded dialog has none to show.
TEST_F(EditorFileCommands, TheSaveDialogsFilterCarriesOverBetweenTheEditorAndTheExit)
{
    drawRectangle();
    QString startFilter;
    // Notes the filter the dialog opened with before changing it. The typed name has no extension,
    // so "erst.gif" can appear only if the GIF entry was really taken over.
    const auto chooseGif = [&](QFileDialog& d) {
        startFilter = d.selectedNameFilter();
        d.selectNameFilter("GIF (*.gif) (*.gif)");
        capsilo::test::acceptFileName(d, (folder / "erst").string());
    };
    // Arranged before the command runs: the command opens the dialog and does not return until it
    // is closed.
    capsilo::test::onNextDialog<QFileDialog>(chooseGif);
    execute(6040);
    EXPECT_TRUE(fs::exists(folder / "erst.gif"));

    // Reads the filter and closes without saving, so the test can look at the dialog's start
    // without writing a file.
    const auto cancel = [&](QFileDialog& d) {
        startFilter = d.selectedNameFilter();
        d.reject();
    };
    capsilo::test::onNextDialog<QFileDialog>(cancel);
    execute(6040);
    EXPECT_EQ(startFilter, "GIF (*.gif) (*.gif)") << "the editor's next save starts where the last one ended";

    // The exit's save starts on the project entry; cancelled, it takes the
    // exit back and leaves the dialog there for the editor's next save.
    main.EditorChanged = true;
    answer(platform::ui::vbYes);
    // Marks the unload as an exit. Together with the changed drawing it brings up the save
    // question, and the Yes leads to the dialog.
    mainState.ExitRequested = true;
    capsilo::test::onNextDialog<QFileDialog>(cancel);
    // False means the window refused to unload, so it is still there for the next save.
    EXPECT_FALSE(main.Unload(platform::forms::vbFormCode));
    EXPECT_EQ(startFilter, "Capsilo-Projekt (*.cxp) (*.cxp)");
    capsilo::test::onNextDialog<QFileDialog>(cancel);
    execute(6040);
    EXPECT_EQ(startFilter, "Capsilo-Projekt (*.cxp) (*.cxp)");
}

// The sizes are chosen around the canvas's 1024 by 768: 300 by 200 fits into it, while 1500 is
// wider and forces it to grow.
TEST_F(EditorFileCommands, AnImportedPictureLandsAtTheTopLeftAndALargerOneFitsTheCanvas)
{
    main.SaveDialog = &dialog;
    const fs::path small = folder / "klein.png";
    const fs::path large = folder / "gross.png";
    ASSERT_TRUE(QImage(300, 200, QImage::Format_RGB32).save(small.c_str()));
    QImage wide(1500, 100, QImage::Format_RGB32);
    wide.fill(Qt::green);
    ASSERT_TRUE(wide.save(large.c_str()));

    dialog.answer = std::nullopt;
    execute(7012);
    EXPECT_EQ(realCanvas().ObjectQty(), 0) << "cancelled";
    ASSERT_EQ(dialog.opened.size(), 1u);
    EXPECT_EQ(dialog.opened[0],
        "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF (*.tif)|*.tif");

    dialog.answer = SaveFileDialog::Choice { 4, small.string() };
    execute(7012);
    ASSERT_EQ(realCanvas().ObjectQty(), 1);
    // Read before the second import adds another object.
    const ObjectRecord& first = realCanvas().objects()[0];
    EXPECT_EQ(first.ObjectType, KindImage);
    EXPECT_EQ(first.Filename, small.string());
    EXPECT_EQ(first.Left, 0);
    EXPECT_EQ(first.Top, 0);
    EXPECT_EQ(first.Width, 300);
    EXPECT_EQ(first.Height, 200);
    EXPECT_FALSE(first.AddShadow);
    EXPECT_EQ(realCanvas().CanvasWidth(), 1024) << "a smaller picture leaves the canvas alone";
    EXPECT_EQ(realCanvas().CanvasHeight(), 768);

    dialog.answer = SaveFileDialog::Choice { 4, large.string() };
    execute(7012);
    ASSERT_EQ(realCanvas().ObjectQty(), 2);
    EXPECT_EQ(realCanvas().objects()[1].Width, 1500);
    // Only the lower bound is fixed: the canvas has to hold the picture, and a somewhat larger one
    // would do as well.
    EXPECT_GE(realCanvas().CanvasWidth(), 1500) << "the canvas grew to the wider picture";

    // Saved as a project, the drawing carries both pictures' files.
    const fs::path project = folder / "mit Bildern.cxp";
    dialog.answer = SaveFileDialog::Choice { 7, project.string() };
    execute(6040);
    int rc = -1;
    const std::string dump = runCommand(std::string("/usr/bin/python3 ") + CAPSILO_SOURCE_DIR
            + "/tests/app/canvas/project_format.py dump '" + project.string() + "'",
        &rc);
    EXPECT_EQ(rc, 0) << dump;
    // The dump shows strings as hexadecimal digits, so the paths are converted before the search.
    // The letter A, 0x41, becomes "41": the upper four bits give the first digit, the lower four
    // the second.
    const auto hex = [](const std::string& text) {
        std::string out;
        // Taken as unsigned, because a byte above 127 could otherwise be negative and index before
        // the start of the digits.
        for (unsigned char c : text) {
            static constexpr char digits[] = "0123456789abcdef";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    };
    EXPECT_NE(dump.find(hex(small.string())), std::string::npos) << dump;
    EXPECT_NE(dump.find(hex(large.string())), std::string::npos) << dump;
    EXPECT_FALSE(errorWindow.Visible());
}

// A picture larger than the page shrinks by the side that reaches the edge first and is then
// centred on the other. A smaller one is centred without being enlarged.
TEST_F(EditorFileCommands, PrintScalesByTheSideThatMeetsThePageFirstAndEndsOnACancelledDialog)
{
    struct Case {
        const char* shows;
        int w, h; // pixels; 96 to the inch, so 2540 of the picture's units to 96
        std::string painted; // x y w h and the source in the picture's twips
    };
    // The page is 11000 by 15000. At 960 by 480 pixels the picture measures 25400 by 12700 units;
    // brought to a width of 11000 it is 5500 high and starts at (15000 - 5500) / 2 = 4750. At 720
    // by 800 a height of 15000 would need a width of 13500, more than the page has, so the width
    // decides although the picture is tall: 11000 by 12222, starting at 1389.
    const Case cases[] = {
        { "smaller than the page: its own size, centred", 96, 48,
            "PaintPicture 4230 6865 2540 1270 0 0 1440 720" },
        { "wider than tall", 960, 480, "PaintPicture 0 4750 11000 5500 0 0 14400 7200" },
        { "taller than wide", 480, 960, "PaintPicture 1750 0 7500 15000 0 0 7200 14400" },
        { "tall, but the page is narrower still", 720, 800,
            "PaintPicture 0 1389 11000 12222 0 0 10800 12000" },
        { "square, larger than the page", 600, 600, "PaintPicture 0 2000 11000 11000 0 0 9000 9000" },
    };
    record();
    RecordedPrintTargets printing;
    // The expected numbers rest on this height: the footer line at 14650 lies 350 above the lower
    // edge, its text at 14730 lies 270 above it.
    printing.printer.pageHeight = 15000;
    main.Output.PrintChannel = &printing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        printing.printer.calls.clear();
        canvas.picture = picture(c.w, c.h);
        execute(6042);
        // Asserted, as the checks below index into the four calls: the picture, the line, the text
        // and the end of the document.
        ASSERT_EQ(printing.printer.calls.size(), 4u);
        EXPECT_EQ(printing.printer.calls[0], c.painted);
        EXPECT_EQ(printing.printer.calls[1], "Line 0 14650 11000 14650 0");
        // Just the start and the end are compared, which leaves the middle of the footer text
        // open. The 5500 is half the page's width.
        EXPECT_TRUE(printing.printer.calls[2].starts_with("Print 5500 14730 ")) << printing.printer.calls[2];
        EXPECT_TRUE(printing.printer.calls[2].ends_with("   Capsilo 3 SE")) << printing.printer.calls[2];
        EXPECT_EQ(printing.printer.calls[3], "EndDoc");
    }
    printing.printer.calls.clear();
    printing.calls.clear();
    printing.dialogAnswer = "";
    execute(6042);
    EXPECT_EQ(printing.calls, std::vector<std::string> { "ShowPrinterDialog" });
    EXPECT_TRUE(printing.printer.calls.empty()) << "a cancelled printer dialog prints nothing";

    // Without a picture the command ends before it asks for a printer, so the list stays empty
    // where the cancelled case had one entry.
    canvas.picture = nullptr;
    printing.calls.clear();
    execute(6042);
    EXPECT_TRUE(printing.calls.empty()) << "no drawing, no dialog";
}

TEST_F(EditorFileCommands, TheDrawingPrintsOnThePdfPrinterAsJobProjektWithItsFooter)
{
    // Declared before the channel that is built on it, so it also outlives the channel.
    DeliveryState delivery;
    PrinterChannel printer { delivery, state };
    main.Output.PrintChannel = &printer;
    drawRectangle();
    // Jobs left by earlier tests would spoil the count of exactly one.
    capsilo::test::clearPrintedJobs();
    ASSERT_TRUE(ModPrinter::SelectPrinterByName(delivery, platform::print::kPdfLaser));
    std::string titleWhilePrinting;
    // Accepts the print dialog as soon as it opens; the command below waits inside it until then.
    capsilo::test::onNextDialog<QPrintDialog>([&](QPrintDialog& d) { d.accept(); });
    execute(6042);
    const auto jobs = capsilo::test::printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Title"), "Projekt");
    EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Pages"), "1");
    // The job carries the title "Projekt", yet the program's own title reads as usual once the
    // printing is over.
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");
    const std::string text = runCommand("pdftotext '" + jobs[0].string() + "' -");
    EXPECT_NE(text.find(" Capsilo 3 SE"), std::string::npos) << text;
    const fs::path page = folder / "page";
    // Turns the page into a picture at 48 dots to the inch. With -singlefile the name gets no page
    // number, so the result is page.png.
    runCommand("pdftoppm -r 48 -png -singlefile '" + jobs[0].string() + "' '" + page.string() + "'");
    const QImage shown((page.string() + ".png").c_str());
    ASSERT_FALSE(shown.isNull());
    // Counts pixels instead of testing one place, since the rectangle's position depends on the
    // page size and the scaling. The loose limits, red above 200 and green below 80, allow for
    // edges blurred by shrinking.
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qRed(shown.pixel(x, y)) > 200 && qGreen(shown.pixel(x, y)) < 80)
                ++red;
    EXPECT_GT(red, 20) << "the drawing's rectangle is on the page";
    EXPECT_FALSE(errorWindow.Visible());
}

TEST_F(EditorFileCommands, CloseOnlyPutsTheWindowAwayAndTheProgramRunsOn)
{
    main.Show();
    main.EditorChanged = true;
    // Everything that would normally bring up the save question is in place. The empty list at the
    // end therefore shows that closing did not ask, not that there was nothing to ask about.
    answer(platform::ui::vbYes);
    execute(1001);
    EXPECT_TRUE(main.Loaded());
    EXPECT_EQ(main.WindowState(), platform::forms::vbMinimized) << "no tray here: minimised";
    EXPECT_FALSE(mainState.ExitRequested);
    EXPECT_TRUE(messages.empty()) << "no save question: nothing ends";
}

TEST_F(EditorFileCommands, ADamagedPictureIsNotImported)
{
    main.SaveDialog = &dialog;
    const fs::path damaged = folder / "kaputt.png";
    // Begins with the genuine PNG signature and goes on with plain text. A check of the first
    // bytes would let it through; only reading the picture shows the damage.
    capsilo::test::writeFile(damaged, "\x89PNG\r\n\x1a\n not a picture");
    dialog.answer = SaveFileDialog::Choice { 4, damaged.string() };
    answer(platform::ui::vbOK);
    execute(7012);
    // The picture is turned down before it touches the drawing: no object is added, and the canvas
    // keeps its width of 1024.
    EXPECT_EQ(realCanvas().ObjectQty(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(
        messages[0], "Dieses Bild kann nicht gelesen werden; es wird nicht eingefügt:\n" + damaged.string());
    EXPECT_EQ(realCanvas().CanvasWidth(), 1024);
}

TEST_F(EditorFileCommands, ASaveThatFailsIsToldAndTheExitWaitsForTheDrawing)
{
    main.SaveDialog = &dialog;
    drawRectangle();
    // The folder "fehlt" is never created, so every write below it fails, whatever the format.
    const std::string missing = (folder / "fehlt" / "Bild").string();
    main.EditorChanged = true;
    dialog.answer = SaveFileDialog::Choice { 4, missing };
    answer(platform::ui::vbOK);
    execute(6040);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the full path with the extension the save added, so the user sees which
    // file is meant.
    EXPECT_TRUE(
        messages[0].starts_with("Die Zeichnung konnte nicht gespeichert werden:\n" + missing + ".png\n"))
        << messages[0];
    EXPECT_TRUE(main.EditorChanged);
    EXPECT_FALSE(errorWindow.Visible());

    // At the exit a project that cannot be written takes the exit back, so
    // the drawing is not lost.
    messages.clear();
    // With a file name known, the Yes at the exit saves there directly and no dialog comes in
    // between.
    main.ProjectFileName = missing + ".cxp";
    answer(platform::ui::vbYes);
    mainState.ExitRequested = true;
    EXPECT_FALSE(main.Unload(platform::forms::vbFormCode));
    // The request is withdrawn as well as the unload refused; the window is no longer on its way
    // out.
    EXPECT_FALSE(mainState.ExitRequested);
    ASSERT_EQ(messages.size(), 2u) << "the question, then what failed";
    EXPECT_TRUE(
        messages[1].starts_with("Die Zeichnung konnte nicht gespeichert werden:\n" + missing + ".cxp\n"))
        << messages[1];
    EXPECT_TRUE(main.EditorChanged);
    EXPECT_EQ(main.ProjectFileName, missing + ".cxp");
}
