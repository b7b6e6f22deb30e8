/*
 * Runs the commands on the last capture (print, save as, copy to the editor, mail, view) and
 * checks what reaches the printer, the disk or an external program. Printing, saving and the
 * editor copy take the picture from CapturedPic, which capture() fills, whereas mail and viewer
 * take the path in LastCapturedFile, so a test has to prepare the right one of the two. Most tests
 * use recorders put in after the load; one prints real PDF files, and the last two build a whole
 * CapsiloProgram to check that its parts are wired together.
 */
#include "CaptureRunFixture.h"
#include "app/delivery/ModPrinter.h"
#include "app/delivery/PrinterChannel.h"
#include "tests/support/RecordedMailTargets.h"
#include "tests/support/RecordedPrintTargets.h"

#include "app/controls/common/imagebutton/rxbutton.h"
#include "app/foundation/ModLanguage.h"
#include "app/mainwindow/CapsiloProgram.h"
#include "platform/core/ProgramInfo.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/ole/StdPicture.h"
#include "platform/print/Printers.h"
#include "tests/support/FakeCommand.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/NextDialog.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/RecordedEditorCanvas.h"
#include "tests/support/RecordedSaveDialog.h"
#include "tests/support/TempDir.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QTimer>

#include <filesystem>

namespace fs = std::filesystem;
using capsilo::test::FakeCommand;
using capsilo::test::readFile;
using capsilo::test::TempDir;

// The main window after its load, its commands on the last capture working
// on stand-ins of their own.
class LastCaptureTest : public CaptureRunTest {
protected:
    void SetUp() override
    {
        CaptureRunTest::SetUp();
        main.Load();
        out.Run.useWriters(writers);
        out.PrintChannel = &print;
        out.MailChannel = &mail;
        main.Draw = &canvas;
        main.SaveDialog = &saveDialog;
        // Without the temp folder the copies for the editor can't be left over from an earlier
        // run, and the command has to create the folder itself.
        fs::remove_all(settings.DataFolder + "/temp");
    }
    // Puts a plain grey picture straight into the capture buffer. LastCapturedFile is not touched,
    // so the mail and viewer commands still see no capture.
    void capture(int w, int h)
    {
        main.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
            capsilo::test::makeBitmap(w, h, [](int, int) { return 0xFF808080u; }), 0, true));
    }

    // commands binds to a member of out and therefore has to follow it.
    FrmCapsiloOutput& out = main.Output;
    LastCapture& commands = out.Commands;
    WritersState writers { makros, main };
    RecordedPrintTargets print;
    RecordedMailTargets mail;
    RecordedEditorCanvas canvas;
    capsilo::test::RecordedSaveDialog saveDialog;
    TempDir folder;
};

TEST_F(LastCaptureTest, PrintLaysThePictureOutByItsSizeAndTheOptionWithoutATrailingEmptyPage)
{
    // Picture sizes are in pixels and everything drawn is in twips, 15 to the pixel. The drawn
    // strings hold the target's left, top, width and height, followed by the same four values for
    // the source.
    struct Case {
        const char* name;
        int w, h; // pixels
        int32_t pageWidth, pageHeight; // twips
        int16_t option;
        std::vector<std::string> drawn;
        int pages;
    };
    // The first row is 600 x 400 pixels, or 9000 x 6000 twips, and is centred at (11000 - 9000) /
    // 2 = 1000 and (15800 - 6000) / 2 = 4900. The second is 15000 wide and shrinks to 11000, so
    // its height becomes 6000 * 11000 / 15000 = 4400 and its top 5700. Fit to width cuts strips
    // one page high: 250 pixels are 3750 twips, which on 1500 makes strips at 0, 1500 and 3000.
    // Exactly 3000 gives two strips and no further NewPage.
    const Case cases[] = {
        { "fits: centred at its own size", 600, 400, 11000, 15800, 1,
            { "PaintPicture 1000 4900 9000 6000 0 0 9000 6000" }, 1 },
        { "wider than the page, fit to page", 1000, 400, 11000, 15800, 0,
            { "PaintPicture 0 5700 11000 4400 0 0 15000 6000" }, 1 },
        { "square and larger, fit to page", 1200, 1200, 11000, 15800, 0,
            { "PaintPicture 0 0 11000 15800 0 0 18000 18000" }, 1 },
        { "two and a half pages tall, fit to width", 100, 250, 11000, 1500, 1,
            { "PaintPicture 100 100 11000 1500 0 0 1500 1500", "NewPage",
                "PaintPicture 100 100 11000 1500 0 1500 1500 1500", "NewPage",
                "PaintPicture 100 100 11000 1500 0 3000 1500 1500" },
            3 },
        { "exactly two pages tall, fit to width", 100, 200, 11000, 1500, 1,
            { "PaintPicture 100 100 11000 1500 0 0 1500 1500", "NewPage",
                "PaintPicture 100 100 11000 1500 0 1500 1500 1500" },
            2 },
        { "wider but lower than a page, fit to width", 800, 50, 11000, 1500, 1,
            { "PaintPicture 100 100 11000 1500 0 0 12000 1500" }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture(c.w, c.h);
        // A new recorder for each row starts with no calls and no pages. It is handed over again
        // every time because the previous one is gone by then.
        RecordedPrintTargets targets;
        targets.printer.pageWidth = c.pageWidth;
        targets.printer.pageHeight = c.pageHeight;
        targets.optionAnswer = c.option;
        out.PrintChannel = &targets;
        commands.PrintLastCapture();
        std::vector<std::string> expected;
        expected.insert(expected.end(), c.drawn.begin(), c.drawn.end());
        // Every job has to be closed once, after its last strip.
        expected.push_back("EndDoc");
        EXPECT_EQ(targets.printer.calls, expected);
        EXPECT_EQ(targets.printer.pages, c.pages);
        EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");
        EXPECT_EQ(commands.PrinterOptionValue, c.option) << "kept for the next print";
    }
}

TEST_F(LastCaptureTest, PrintNeedsACaptureAndAPrinterAndKeepsTheOptionOnCancel)
{
    // No capture() has run, so not even the options window may appear.
    commands.PrintLastCapture();
    EXPECT_TRUE(print.calls.empty()) << "nothing captured yet";

    capture(10, 10);
    // An empty answer stands for a cancelled printer dialog. The log shows that the options window
    // comes first, so it has been seen by the time the job is dropped.
    print.dialogAnswer.clear();
    commands.PrintLastCapture();
    EXPECT_EQ(print.calls, (std::vector<std::string> { "FrmPrint.Show", "ShowPrinterDialog" }));
    EXPECT_TRUE(print.printer.calls.empty()) << "a cancelled printer dialog prints nothing";

    // No answer was prepared for the options window, which counts as cancelling it. The print goes
    // on all the same with the option kept from before.
    commands.PrinterOptionValue = 1;
    print.dialogAnswer = RecordedPrintTargets::kPrinterName;
    commands.PrintLastCapture();
    EXPECT_EQ(commands.PrinterOptionValue, 1) << "a cancelled options window keeps the last choice";
    EXPECT_EQ(print.printer.pages, 1);
}

TEST_F(LastCaptureTest, PrintOnThePrinterSendsOnePagePerStripAndNoEmptyOne)
{
    // On the PDF-file printers through the real options window and print
    // dialog. Letter's printable area is 14880 twips high: 1984 rows of 15
    // twips are exactly two page heights.
    struct Case {
        const char* name;
        const char* printer;
        int w, h; // pixels
        int16_t option;
        int pages;
    };
    // One row of pixels decides the page count on Letter: 1985 rows are 29775 twips, 15 more than
    // two pages of 14880, and need a third page.
    const Case cases[] = {
        { "exactly two page heights, fit to width", platform::print::kPdfLetter, 60, 1984, 1, 2 },
        { "a row more, fit to width", platform::print::kPdfLetter, 60, 1985, 1, 3 },
        { "two and a half page heights, fit to width", platform::print::kPdfLaser, 60, 2727, 1, 3 },
        { "wider but lower than a page, fit to width", platform::print::kPdfLaser, 1200, 100, 1, 1 },
        { "larger than the page, fit to page", platform::print::kPdfLaser, 1200, 2400, 0, 1 },
        { "fits", platform::print::kPdfMono, 300, 200, 1, 1 },
    };
    // A real channel on its own delivery state, so choosing a printer here leaves the fixture's
    // recorder alone.
    DeliveryState delivery;
    PrinterChannel printer { delivery, state };
    out.PrintChannel = &printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier jobs, so the one found after the print belongs to this row.
        capsilo::test::clearPrintedJobs();
        capture(c.w, c.h);
        ASSERT_TRUE(ModPrinter::SelectPrinterByName(delivery, c.printer));
        // Has to be queued before PrintLastCapture, which doesn't return until its windows are
        // answered. The timer fires once the options window runs the event loop; the option is
        // copied into the lambda because it runs later.
        QTimer::singleShot(0, [&printer, option = c.option] {
            printer.Options().CoOptionen->ListIndex(option);
            printer.Options().btnOK->raiseClick();
        });
        capsilo::test::onNextDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
        commands.PrintLastCapture();
        EXPECT_EQ(commands.PrinterOptionValue, c.option);
        const auto jobs = capsilo::test::printedJobs();
        ASSERT_EQ(jobs.size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this tests that the file
        // name starts with the printer's name.
        EXPECT_EQ(jobs[0].filename().string().rfind(c.printer, 0), 0u);
        // The page count is read by two independent tools, so a document only one of them accepts
        // would still fail.
        EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Pages"), std::to_string(c.pages));
        EXPECT_EQ(capsilo::test::runCommand("qpdf --show-npages '" + jobs[0].string() + "'"),
            std::to_string(c.pages) + "\n");
        // Starts at -1 so that an exit status that was not filled in can't pass for success.
        int checked = -1;
        capsilo::test::runCommand("qpdf --check '" + jobs[0].string() + "'", &checked);
        EXPECT_EQ(checked, 0);
        EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");
    }
}

TEST_F(LastCaptureTest, SaveAsWritesTheFormatOfTheChosenFilter)
{
    // The magic bytes tell the format from the content, so a file with the right extension but the
    // wrong encoder fails.
    struct Case {
        int16_t filter;
        const char* typed;
        const char* written; // "" for none
        std::string magic;
    };
    // A missing extension is added, and "b.bmp" is kept as typed. The PDF filter appends its
    // extension even to a name that has it, so "Bericht.pdf" becomes "Bericht.pdf.pdf". Filter 7
    // lies beyond the six the dialog offers.
    const Case cases[] = {
        { 1, "a", "a.jpg", "\xFF\xD8\xFF" },
        { 2, "b.bmp", "b.bmp", "BM" },
        { 3, "c", "c.gif", "GIF8" },
        { 4, "d", "d.png", "\x89PNG" },
        { 5, "e", "e.tif", "II*" },
        { 6, "Bericht.pdf", "Bericht.pdf.pdf", "%PDF" },
        { 7, "f", "", "" },
    };
    commands.SaveLastCaptureAs();
    EXPECT_TRUE(saveDialog.shown.empty()) << "nothing captured yet";
    capture(12, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        saveDialog.answer = SaveFileDialog::Choice { c.filter, (folder.path() / c.typed).string() };
        commands.SaveLastCaptureAs();
        if (*c.written) {
            EXPECT_TRUE(readFile(folder.path() / c.written).starts_with(c.magic));
        }
    }
    // Rows one to six leave one file each, so a seventh would come from the last row or from a
    // stray second write.
    EXPECT_EQ(capsilo::test::namesIn(folder.path()).size(), 6u) << "filter 7 writes nothing";
    // The order of the entries matters, because the answer's filter number counts them from 1: 4
    // is PNG and 6 is PDF.
    EXPECT_EQ(saveDialog.shown.back().fileName,
        "JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp|GIF (*.gif)|*.gif|PNG(*.png)|*.png|TIF "
        "(*.tif)|*.tif|PDF(*.pdf)|*.pdf");

    saveDialog.answer.reset();
    messages.clear();
    commands.SaveLastCaptureAs();
    EXPECT_TRUE(messages.empty()) << "a cancel shows nothing";
    // The folder in this path doesn't exist, so the file can't be created.
    saveDialog.answer = SaveFileDialog::Choice { 4, (folder.path() / "missing/x").string() };
    commands.SaveLastCaptureAs();
    EXPECT_TRUE(messages.empty()) << "nor does a failed write";
}

TEST_F(LastCaptureTest, TheEditorGetsNumberedCopiesAtTheTopLeftWithoutFitting)
{
    capture(16, 16);
    // The counter names the copy and then moves on: 7 gives tmp7.jpg, 8 gives tmp8.jpg, and 9 is
    // left for the next one. A second copy therefore doesn't overwrite the file the first object
    // refers to.
    out.Run.State.TempFileCounter = 7;
    commands.LastCaptureToEditor();
    commands.LastCaptureToEditor();
    const std::string temp = settings.DataFolder + "/temp/";
    EXPECT_EQ(canvas.calls,
        (std::vector<std::string> {
            "AddObject 5 " + temp + "tmp7.jpg", "AddObject 5 " + temp + "tmp8.jpg" }));
    for (const CanvasObject& o : canvas.objects) {
        EXPECT_EQ(o.tTop, 0);
        EXPECT_EQ(o.tLeft, 0);
        // No height is handed over, which is how the canvas is told not to fit the picture.
        EXPECT_EQ(o.THeight, -1);
        EXPECT_EQ(o.tTransparenzlevel, 255);
        EXPECT_FALSE(o.AddShadow);
        EXPECT_TRUE(fs::exists(o.TFilename));
    }
    EXPECT_EQ(out.Run.State.TempFileCounter, 9);
}

TEST_F(LastCaptureTest, MailTakesTheRouteOfTheGlobalOrTheProfilesOptions)
{
    // Mail depends on the captured file's path, which is still empty here.
    commands.MailLastCapture();
    EXPECT_TRUE(mail.calls.empty()) << "no file captured yet";

    // The file need not exist, since the recorders and the fake command just receive its path.
    out.Run.State.LastCapturedFile = "/p/Shot7.jpg";
    current.SMTPEMailName = "profile@example.org";
    settings.SMTPEMail = "global@example.org";
    // The two groups contradict each other on purpose: the global client flag is 0 and the
    // profile's is 1, so the compose window proves that the global group was used.
    settings.GlobalEMail = 1;
    settings.GlobalSendClient = 0;
    current.SendWithClient = 1;
    commands.MailLastCapture();
    EXPECT_EQ(mail.calls.back(), "FrmEMail global@example.org Screenshot /p/Shot7.jpg");

    settings.GlobalEMail = 0;
    current.SendWithClient = 0;
    commands.MailLastCapture();
    EXPECT_EQ(mail.calls.back(), "FrmEMail profile@example.org Screenshot /p/Shot7.jpg");

    // With GlobalEMail at 0 the profile's own flags now lead to Outlook; clearing SendUseOutlook
    // below moves the same mail to the external client.
    current.SendWithClient = 1;
    current.SendUseOutlook = 1;
    commands.MailLastCapture();
    EXPECT_EQ(mail.calls.back(), "SendOutlookMail /p/Shot7.jpg");

    FakeCommand client("xdg-email");
    current.SendUseOutlook = 0;
    commands.MailLastCapture();
    const auto args = client.arguments();
    ASSERT_TRUE(args);
    // The lambda is called on the spot, so the joined text can be const.
    const std::string all = [&] {
        std::string joined;
        for (const std::string& a : *args)
            joined += a + "|";
        return joined;
    }();
    EXPECT_NE(all.find("Screenshot"), std::string::npos) << all;
    EXPECT_NE(all.find("/p/Shot7.jpg"), std::string::npos) << all;
    EXPECT_NE(all.find("Erstellt mit Capsilo 3 SE "), std::string::npos) << all;
    EXPECT_TRUE(messages.empty()) << "a mail program that takes the mail is no news";

    // One that does not take it, or none at all: the user hears of it.
    const std::string told = ModLanguage::GetLangString(651, "german.dll");
    {
        // The refusing command lives for this block only. called() makes sure that the message
        // comes from its refusal and not from a program that wasn't found.
        FakeCommand refusing("xdg-email", 3);
        commands.MailLastCapture();
        EXPECT_TRUE(refusing.called());
        EXPECT_EQ(messages.back(), told);
    }
    messages.clear();
    // The value is copied into a string first, because setenv may invalidate the pointer getenv
    // returned.
    const std::string path = std::getenv("PATH");
    setenv("PATH", "/nonexistent", 1);
    commands.MailLastCapture();
    // PATH is restored before the check, so the tests that follow find their programs again.
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(messages, std::vector<std::string> { told });
}

TEST_F(LastCaptureTest, TheViewerOpensTheFileAsOneArgument)
{
    FakeCommand opener("xdg-open");
    // Both a space and quotes are in the name; a command line put together for a shell would split
    // or strip it.
    out.Run.State.LastCapturedFile = "/p/a shot \"7\".jpg";
    commands.ShowLastCaptureInViewer();
    EXPECT_EQ(opener.arguments(), std::vector<std::string> { "/p/a shot \"7\".jpg" });
}

TEST_F(CaptureRunTest, TheProgramsMailCommandReachesOutlookAndTheComposeWindow)
{
    // The program brings its own settings and window, so the options are set on it and not on the
    // fixture's members. The messages still arrive in the fixture's list.
    CapsiloProgram program;
    FrmCapsilo& window = program.mainWindow;
    window.Load();
    program.settings.GlobalEMail = 1;
    program.settings.GlobalSendClient = 1;
    program.settings.GlobalSendOutlook = 1;
    program.settings.SMTPEMail = "me@example.org";
    window.Output.Run.State.LastCapturedFile = "/p/Shot7.jpg";
    window.LastCapture->MailLastCapture();
    // No recorder stands in for Outlook here, so the real route reports that it isn't available,
    // which shows that the command got that far.
    EXPECT_EQ(messages, std::vector<std::string> { "Outlook nicht verfügbar!\nCode:50" });

    // The Outlook flag stays at 1, but without the client flag it has no effect and the compose
    // window opens.
    program.settings.GlobalSendClient = 0;
    window.LastCapture->MailLastCapture();
    FrmEMail& compose = program.mail.EMail;
    // Fatal, because the fields read below belong to a window that must have been loaded.
    ASSERT_TRUE(compose.Loaded());
    EXPECT_TRUE(compose.Visible());
    EXPECT_EQ(compose.TAbsender->Text(), "me@example.org");
    EXPECT_EQ(compose.TBetreff->Text(), "Screenshot");
    EXPECT_EQ(compose.TAnhang->Text(), "/p/Shot7.jpg");
}

TEST_F(CaptureRunTest, TheProgramsSaveAsAsksTheSharedSaveDialogAndWritesTheChosenFormat)
{
    CapsiloProgram program;
    FrmCapsilo& window = program.mainWindow;
    window.Load();
    window.CapturedPic->Picture(std::make_shared<platform::ole::StdPicture>(
        capsilo::test::makeBitmap(12, 8, [](int, int) { return 0xFF808080u; }), 0, true));
    TempDir folder;
    // Registered before the command runs, since SaveLastCaptureAs blocks in the dialog until this
    // answers it.
    capsilo::test::onNextDialog<QFileDialog>([&](QFileDialog& d) {
        // The entry's text is the description "PNG(*.png)" followed by its pattern in parentheses,
        // and selecting it needs the exact text.
        d.selectNameFilter("PNG(*.png) (*.png)");
        capsilo::test::acceptFileName(d, (folder / "Kopie").string());
    });
    window.LastCapture->SaveLastCaptureAs();
    // The name was typed without an extension; ".png" comes from the chosen filter, and the first
    // bytes confirm the format.
    EXPECT_TRUE(readFile(folder / "Kopie.png").starts_with("\x89PNG"));
}
