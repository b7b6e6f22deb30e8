/*
 * Prints through the Printer object to the PDF printers and inspects the files that come out. A
 * test chooses settings, draws with PaintPicture, Line or Print in twips measured from the corner
 * of the printable area, and closes the job with EndDoc; only then does it fetch the job and
 * examine its page count, rendered pixels or text positions. Expected positions therefore combine
 * the drawing coordinates with the paper's unprintable margins. The last test drives the print
 * dialog with handlers that answer it in place of a user.
 */
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/NextDialog.h"
#include "tests/support/PrintedPages.h"
#include "tests/support/RaisedError.h"

#include "platform/core/ProgramInfo.h"
#include "platform/ole/StdPicture.h"
#include "platform/print/PrintDialog.h"
#include "platform/print/Printer.h"
#include "platform/print/Printers.h"

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrinter>

#include <cstdlib>
#include <regex>

namespace {

using namespace platform::print;
using capsilo::test::inkBox;
using capsilo::test::pdfInfo;
using capsilo::test::printedJobs;
using capsilo::test::renderPage;

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        // Jobs are files that outlast a test, and the tests expect an exact number of them, so
        // leftovers have to go first.
        capsilo::test::clearPrintedJobs();
    }

    static platform::ole::Picture solid(int w, int h, uint32_t argb)
    {
        // The final true hands the new bitmap to the picture, so callers have nothing to delete.
        return platform::ole::OleCreatePictureIndirect(
            { 16, platform::ole::PICTYPE_BITMAP,
                capsilo::test::makeBitmap(w, h, [argb](int, int) { return argb; }), 0 },
            true);
    }

    static PrinterInfo named(const std::string& name)
    {
        for (const PrinterInfo& p : Printers())
            if (p.DeviceName == name)
                return p;
        // ASSERT macros need a function that returns void, so a missing printer is recorded as a
        // failure and the test goes on with an empty PrinterInfo.
        ADD_FAILURE() << "no printer " << name;
        return {};
    }
};

TEST_F(PrinterTest, TheFilePrintersAreInstalledAndTheFirstIsTheDefault)
{
    std::vector<std::string> names;
    for (const PrinterInfo& p : Printers())
        names.push_back(p.DeviceName);
    // The order counts as well, because the first name is expected to be the default printer.
    EXPECT_EQ(names, (std::vector<std::string> { kPdfLaser, kPdfLetter, kPdfMono }));
    Printer printer;
    ASSERT_TRUE(printer.Installed());
    EXPECT_EQ(printer.DeviceName(), kPdfLaser);
    EXPECT_EQ(printer.ColorMode(), vbPRCMColor);
    EXPECT_EQ(printer.Orientation(), vbPRORPortrait);
}

TEST_F(PrinterTest, TheDeviceReportsItsResolutionOffsetsAndPaper)
{
    // All sizes and offsets are device pixels. A4 at 600 dpi is 210 / 25.4 * 600 = 4961 pixels
    // wide, and an offset of 150 pixels is a quarter of an inch. Turning the page swaps width and
    // height but not the offsets.
    struct Case {
        const char* name;
        const char* printer;
        int16_t orientation;
        int32_t dpi, offX, offY, width, height;
    };
    // Letter is 8.5 x 11 inches; A4 210 x 297 mm, within a pixel.
    const Case cases[] = {
        { "A4 upright at 600 dpi", kPdfLaser, vbPRORPortrait, 600, 150, 100, 4961, 7016 },
        { "A4 across keeps the offsets", kPdfLaser, vbPRORLandscape, 600, 150, 100, 7016, 4961 },
        { "Letter upright at 300 dpi", kPdfLetter, vbPRORPortrait, 300, 50, 100, 2550, 3300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Printer printer;
        printer.Select(named(c.printer));
        printer.Orientation(c.orientation);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSX), c.dpi);
        EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), c.dpi);
        EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETX), c.offX);
        EXPECT_EQ(printer.GetDeviceCaps(PHYSICALOFFSETY), c.offY);
        EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALWIDTH), c.width, 3);
        EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALHEIGHT), c.height, 3);
        // The printable width is the paper less the offset on both sides, in twips: for upright
        // A4, (4961 - 300) * 1440 / 600 = 11186.
        EXPECT_NEAR(printer.ScaleWidth(), (c.width - 2 * c.offX) * 1440.0 / c.dpi, 10);
    }
}

TEST_F(PrinterTest, ASettingThePrinterCannotTakeRaisesAndChangesNothing)
{
    Printer printer;
    printer.Select(named(kPdfMono));
    EXPECT_EQ(printer.ColorMode(), vbPRCMMonochrome);
    // This printer offers neither colour nor two-sided printing, so values that are valid
    // elsewhere are refused here. The check of ColorMode after them shows that the old setting
    // survived.
    EXPECT_EQ(capsilo::test::raised([&] { printer.ColorMode(vbPRCMColor); }), vbErrInvalidProperty);
    EXPECT_EQ(capsilo::test::raised([&] { printer.Duplex(vbPRDPVertical); }), vbErrInvalidProperty);
    EXPECT_EQ(printer.ColorMode(), vbPRCMMonochrome);
    printer.Select(named(kPdfLaser));
    // From here on the values themselves are out of range, on a printer that does take colour and
    // duplex.
    EXPECT_EQ(capsilo::test::raised([&] { printer.ColorMode(0); }), vbErrInvalidProperty);
    EXPECT_EQ(capsilo::test::raised([&] { printer.Orientation(3); }), vbErrInvalidProperty);
    EXPECT_EQ(capsilo::test::raised([&] { printer.PaperSize(999); }), vbErrInvalidProperty);
    printer.Duplex(vbPRDPVertical);
    printer.PaperSize(vbPRPSLetter);
    EXPECT_EQ(printer.Duplex(), vbPRDPVertical);
    EXPECT_EQ(printer.PaperSize(), vbPRPSLetter);
}

TEST_F(PrinterTest, APictureIsStretchedIntoItsRectangleOfTheJobNamedByTheTitle)
{
    Printer printer;
    // Twips of the printable area; at 72 dpi one point is 20 twips, and the
    // printable area starts 18 and 12 points from the paper's edges.
    printer.PaintPicture(solid(40, 20, 0xFFFF0000), 1440, 720, 2880, 1440, 0, 0, 600, 300);
    printer.PaintPicture(solid(10, 10, 0xFF0000FF), 1440, 4320, 1440, 1440, 0, 0, 75, 75);
    // The first drawing opens the document and makes the page number 1; EndDoc takes it back to 0.
    EXPECT_EQ(printer.Page(), 1);
    printer.EndDoc();
    EXPECT_EQ(printer.Page(), 0);
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(pdfInfo(jobs[0], "Title"), platform::core::programTitle());
    EXPECT_EQ(pdfInfo(jobs[0], "Pages"), "1");
    const QImage page = renderPage(jobs[0]);
    // The red picture ends at row 120 and the blue one starts at 228, so cutting at row 200 gives
    // each its own ink box. The box is relative to the cut-out, hence the translation for the blue
    // one.
    const QRect red = inkBox(page.copy(0, 0, page.width(), 200));
    EXPECT_NEAR(red.left(), 90, 1);
    EXPECT_NEAR(red.top(), 48, 1);
    EXPECT_NEAR(red.width(), 144, 1);
    EXPECT_NEAR(red.height(), 72, 1);
    const QColor ink(page.pixel(red.center()));
    EXPECT_TRUE(ink.red() > 250 && ink.green() < 5 && ink.blue() < 5) << ink.name().toStdString();
    // Five pixels of the blue picture's ten, stretched over 72 points.
    const QRect blue = inkBox(page.copy(0, 200, page.width(), 400)).translated(0, 200);
    EXPECT_NEAR(blue.left(), 90, 1);
    EXPECT_NEAR(blue.top(), 228, 1);
    EXPECT_NEAR(blue.width(), 72, 1);
}

TEST_F(PrinterTest, APictureWithoutAlphaBytesPrintsOpaqueWholeOrInPart)
{
    // Captures leave the alpha bytes 0: red on the left half, blue on the
    // right.
    const platform::ole::Picture picture = platform::ole::OleCreatePictureIndirect(
        { 16, platform::ole::PICTYPE_BITMAP,
            capsilo::test::makeBitmap(20, 10, [](int x, int) { return x < 10 ? 0x00FF0000u : 0x000000FFu; }),
            0 },
        true);
    for (const int16_t mode : { vbPRCMColor, vbPRCMMonochrome }) {
        SCOPED_TRACE(mode);
        // SetUp runs once for the whole test, so the second mode must clear the first mode's job
        // itself to find exactly one.
        capsilo::test::clearPrintedJobs();
        Printer printer;
        printer.ColorMode(mode);
        printer.PaintPicture(picture, 0, 0, 2880, 1440, 0, 0, 300, 150);
        // A source offset of 150 twips is pixel 10, where the blue half starts, so this prints the
        // right half alone, 2880 / 20 = 144 points below the first picture's top.
        printer.PaintPicture(picture, 0, 2880, 1440, 1440, 150, 0, 150, 150);
        printer.EndDoc();
        const auto jobs = printedJobs();
        ASSERT_EQ(jobs.size(), 1u);
        // At one pixel to the point the whole picture covers 144 x 72 points. The samples at 36
        // and 108 are the middles of its red and blue halves, well away from the blurred border
        // between them.
        const QImage page = renderPage(jobs[0]);
        // The printable area starts 18 and 12 points from the paper's edges.
        const QColor left(page.pixel(18 + 36, 12 + 36)), right(page.pixel(18 + 108, 12 + 36)),
            part(page.pixel(18 + 36, 12 + 144 + 36));
        // Within what the page's JPEG coding changes.
        const auto near = [](const QColor& c, int r, int g, int b) {
            return std::abs(c.red() - r) < 8 && std::abs(c.green() - g) < 8 && std::abs(c.blue() - b) < 8;
        };
        if (mode == vbPRCMColor) {
            EXPECT_TRUE(near(left, 255, 0, 0)) << left.name().toStdString();
            EXPECT_TRUE(near(right, 0, 0, 255)) << right.name().toStdString();
            EXPECT_TRUE(near(part, 0, 0, 255)) << part.name().toStdString();
        } else {
            for (const QColor& grey : { left, right, part }) {
                // A colour is grey when its three channels agree, so the red channel serves as the
                // reference for all. The limit of 200 tells ink from white paper, which would pass
                // as grey too.
                EXPECT_TRUE(near(grey, grey.red(), grey.red(), grey.red())) << grey.name().toStdString();
                EXPECT_LT(grey.red(), 200);
            }
            // The part must have the grey of the blue half; the whole picture squeezed in would
            // show red's grey at this spot.
            EXPECT_TRUE(near(part, right.red(), right.red(), right.red()));
        }
    }
}

TEST_F(PrinterTest, MonochromePrintsGreyAndNewPageAddsAPage)
{
    Printer printer;
    // The mode is set before anything is drawn, and it has to hold for the page that NewPage adds
    // as well.
    printer.ColorMode(vbPRCMMonochrome);
    printer.PaintPicture(solid(10, 10, 0xFFFF0000), 0, 0, 1440, 1440, 0, 0, 150, 150);
    printer.NewPage();
    EXPECT_EQ(printer.Page(), 2);
    printer.PaintPicture(solid(10, 10, 0xFF00FF00), 0, 0, 1440, 1440, 0, 0, 150, 150);
    printer.EndDoc();
    // With no document open, a second EndDoc must do nothing; the job count below would show an
    // extra file.
    printer.EndDoc();
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(pdfInfo(jobs[0], "Pages"), "2");
    for (int p : { 1, 2 }) {
        // The square spans 18 to 90 points across and 12 to 84 down, so (50, 50) lies inside it on
        // both pages.
        const QColor ink(renderPage(jobs[0], p).pixel(50, 50));
        EXPECT_EQ(ink.red(), ink.green()) << "page " << p;
        EXPECT_EQ(ink.green(), ink.blue()) << "page " << p;
        EXPECT_LT(ink.red(), 200) << "page " << p;
    }
}

TEST_F(PrinterTest, AFooterLineAndTextArePrintedAtThePrintPosition)
{
    Printer printer;
    printer.Line(0, 14650, 11000, 14650, 0x000000);
    // Line leaves the print position at its end point, so the text needs its own position set
    // afterwards.
    EXPECT_EQ(printer.CurrentX, 11000);
    EXPECT_EQ(printer.CurrentY, 14650);
    printer.CurrentX = 5500;
    printer.CurrentY = 14730;
    printer.Print("Seite 1");
    // Print ends the line: X returns to 0 and Y moves down by the height of the text, here more
    // than 150 twips.
    EXPECT_EQ(printer.CurrentX, 0);
    EXPECT_GT(printer.CurrentY, 14730 + 150);
    printer.EndDoc();
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    // pdftotext lists each word with its box in points from the paper's top left corner. "Seite"
    // and "1" are separate words, and the pattern picks the first.
    const std::string html = capsilo::test::runCommand("pdftotext -bbox '" + jobs[0].string() + "' -");
    std::smatch word;
    ASSERT_TRUE(std::regex_search(html, word,
        std::regex(
            R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">Seite</word>)re")));
    // 5500 and 14730 twips are 275 and 736.5 points, to which the margins of 18 and 12 are added.
    EXPECT_NEAR(std::stod(word[1]), 18 + 275, 1);
    EXPECT_NEAR(std::stod(word[2]), 12 + 736.5, 2);
    // The line, a device pixel high, at 144 dpi.
    const QImage page = renderPage(jobs[0], 1, 144);
    // At 144 dpi a point is two pixels, which puts the line at row (12 + 732.5) * 2 = 1489. The
    // search is limited to rows 1480 to 1499 around it, and the box is then moved back to page
    // coordinates.
    const QRect line = inkBox(page.copy(0, 1480, page.width(), 20)).translated(0, 1480);
    EXPECT_NEAR(line.top(), (12 + 732.5) * 2, 1.5);
    EXPECT_NEAR(line.left(), 36, 1);
    EXPECT_NEAR(line.right(), (18 + 550) * 2, 1.5);
}

} // namespace

namespace {

TEST_F(PrinterTest, ThePrintDialogStartsWithThePresetAndHandsBackTheChoice)
{
    PrintDialogRequest request;
    request.DeviceName = kPdfLetter;
    request.Orientation = vbPRORLandscape;
    request.Duplex = vbPRDPVertical;
    // Starts as the opposite of the preset, so reading Landscape later proves both that the
    // handler ran and that the preset reached the dialog.
    QPageLayout::Orientation shown = QPageLayout::Portrait;
    // The handler must be in place before ShowPrintDialog, which returns only once the dialog has
    // been answered.
    capsilo::test::onNextDialog<QPrintDialog>([&](QPrintDialog& dialog) {
        shown = dialog.printer()->pageLayout().orientation();
        dialog.accept();
    });
    const auto choice = ShowPrintDialog(request);
    ASSERT_TRUE(choice);
    EXPECT_EQ(shown, QPageLayout::Landscape);
    EXPECT_EQ(choice->DeviceName, kPdfLetter);
    EXPECT_EQ(choice->Settings.Orientation, vbPRORLandscape);
    // The request named no paper size, so Letter comes from the chosen printer.
    EXPECT_EQ(choice->Settings.PaperSize, vbPRPSLetter);
    EXPECT_EQ(choice->Settings.Copies, 1);
    EXPECT_EQ(choice->Settings.Duplex, vbPRDPVertical);

    // A cancelled dialog gives an empty result rather than the preset.
    capsilo::test::onNextDialog<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(ShowPrintDialog(request));
}

} // namespace
