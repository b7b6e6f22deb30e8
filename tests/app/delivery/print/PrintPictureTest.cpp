/*
 * Prints generated pictures through PrintPicture to PDF printers, renders the resulting page and
 * measures where its ink lies. Expected places are worked out from the printer's own device
 * figures, in points, and compared with the ink box on a page rendered at 72 dpi, where a pixel is
 * a point. Printed jobs are kept outside the fixture, so they are cleared before each test and
 * between prints within one. The failure tests compare the recorded message boxes instead and
 * check which printer is left current.
 */
#include "app/delivery/ModPrint.h"
#include "app/delivery/ModPrinter.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ole/StdPicture.h"
#include "platform/print/Printers.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrintedPages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using capsilo::test::inkBox;
using capsilo::test::printedJobs;
using capsilo::test::renderPage;
using platform::print::kPdfLaser;
using platform::print::kPdfLetter;
using platform::print::kPdfMono;

// A picture of one colour, alpha in the top byte: 0xFF0000FF is opaque blue. With no white in it,
// the ink box covers the whole picture.
platform::ole::Picture solid(int w, int h, uint32_t argb)
{
    return platform::ole::OleCreatePictureIndirect(
        { 16, platform::ole::PICTYPE_BITMAP,
            capsilo::test::makeBitmap(w, h, [argb](int, int) { return argb; }), 0 },
        true);
}

// Gives each test its own DeliveryState, an empty job list and a record of the message boxes. The
// state lasts through all rows of a test, so printer settings made by one row can still be there
// for the next.
class PrintPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        capsilo::test::clearPrintedJobs();
        // The handler answers each box with 1 and keeps it as "title: prompt", the form the
        // expected messages below are written in. It captures this, so TearDown has to put the
        // previous handler back before the fixture goes.
        previous = platform::ui::setMsgBoxHandler(
            [this](const std::string& prompt, int, const std::string& title) {
                messages.push_back(title + ": " + prompt);
                return 1;
            });
    }
    void TearDown() override { platform::ui::setMsgBoxHandler(previous); }

    // The one job's page at 72 dpi, where a point is 20 twips.
    QImage printed()
    {
        const auto jobs = printedJobs();
        // The check does not stop the test: with no job a null image comes back, and with several
        // the last one is rendered.
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? QImage() : renderPage(jobs.back());
    }

    // The current printer's printable area on the paper, in points.
    QRectF printableArea()
    {
        using namespace platform::print;
        // The offsets are in device pixels, so 150 pixels at 600 dpi would give 150 * 72 / 600 =
        // 18 points; the scale sizes are in twips, 20 to the point. It all describes the printer
        // and orientation current at the call, so both must be set before.
        const double dpi = state.Printer.GetDeviceCaps(LOGPIXELSX);
        return QRectF(state.Printer.GetDeviceCaps(PHYSICALOFFSETX) * 72 / dpi,
            state.Printer.GetDeviceCaps(PHYSICALOFFSETY) * 72 / dpi, state.Printer.ScaleWidth() / 20.0,
            state.Printer.ScaleHeight() / 20.0);
    }
    // Ink from pixel to pixel: each edge within a pixel of where it belongs.
    static void expectBox(const QRect& box, const QRectF& expected)
    {
        EXPECT_NEAR(box.left(), expected.left(), 1) << "left";
        EXPECT_NEAR(box.top(), expected.top(), 1) << "top";
        // QRect::right() is the last pixel inside the box, one less than the edge. A picture from
        // 18 to 93 points has its ink in pixels 18 to 92, and 92 + 1 meets the expected 93. The
        // bottom works the same way.
        EXPECT_NEAR(box.right() + 1, expected.right(), 1) << "right";
        EXPECT_NEAR(box.bottom() + 1, expected.bottom(), 1) << "bottom";
    }

    DeliveryState state;
    std::vector<std::string> messages;
    platform::ui::MsgBoxHandler previous;
};

TEST_F(PrintPictureTest, ThePositionTablePlacesThePictureInThePrintableArea)
{
    // 100 x 50 pixels at 100 percent: 75 x 37.5 points, on PDF Laser, whose
    // printable area starts 18 and 12 points from the paper's edges.
    const QRectF area = printableArea();
    ASSERT_EQ(area.topLeft(), QPointF(18, 12));
    // 100 pixels at 96 to the inch are 100 * 72 / 96 = 75 points, and 50 are 37.5.
    const double W = 75, H = 37.5;
    const double left = area.left(), centre = area.center().x() - W / 2, right = area.right() - W;
    const double top = area.top(), middle = area.center().y() - H / 2, bottom = area.bottom() - H;
    struct Case {
        int16_t position;
        double x, y;
    };
    // Positions 0 to 8 run through a grid of three by three, row by row from the top left. The
    // values just outside it, -1 and 9, fall back to the top left.
    const Case cases[] = { { 0, left, top }, { 1, centre, top }, { 2, right, top }, { 3, left, middle },
        { 4, centre, middle }, { 5, right, middle }, { 6, left, bottom }, { 7, centre, bottom },
        { 8, right, bottom }, { -1, left, top }, { 9, left, top } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        capsilo::test::clearPrintedJobs();
        PrintRequest request;
        request.PrintPosition = c.position;
        // Size code 91 prints at 100 percent. With code 1 for 10 percent in the size test below,
        // both codes are the percentage less 9.
        request.PrintSize = 91;
        ModPrint::PrintPicture(state, solid(100, 50, 0xFF0000FF), "", request);
        expectBox(inkBox(printed()), QRectF(c.x, c.y, W, H));
    }
    EXPECT_TRUE(messages.empty());
}

// PrintSize is left at its default here, which fits the picture to the page. The expected box is
// computed independently, from the printer's area and the row's margins, and not taken from
// PrintPicture's own metrics.
TEST_F(PrintPictureTest, AFittedPictureFillsThePrintableAreaLessTheMarginsOnEveryPrinter)
{
    // The largest picture of its ratio inside the printable area less the
    // margins, placed in it by position: no ink beyond the area, so none
    // beyond the paper's edge.
    struct Case {
        const char* name;
        const char* printer;
        int w, h;
        int16_t orientation, position;
        double left, top, right, bottom; // margins, millimetres
    };
    const Case cases[] = {
        { "wide, top", kPdfLaser, 200, 100, 0, 0, 0, 0, 0, 0 },
        { "wide, bottom", kPdfLaser, 200, 100, 0, 8, 0, 0, 0, 0 },
        { "tall, left", kPdfLaser, 100, 400, 0, 3, 0, 0, 0, 0 },
        { "tall, right", kPdfLaser, 100, 400, 0, 5, 0, 0, 0, 0 },
        { "across, centre", kPdfLaser, 300, 100, 1, 4, 0, 0, 0, 0 },
        { "unequal margins, bottom right", kPdfLaser, 200, 100, 0, 8, 10, 5, 15, 20 },
        { "Letter, wide, bottom", kPdfLetter, 200, 100, 0, 7, 0, 0, 0, 0 },
        { "Letter, tall, right", kPdfLetter, 100, 400, 0, 8, 0, 0, 0, 0 },
        { "Letter across, unequal margins, top left", kPdfLetter, 100, 100, 1, 0, 20, 10, 5, 15 },
        { "Mono, wide, bottom", kPdfMono, 200, 100, 0, 6, 0, 0, 0, 0 },
        { "Mono, tall, right", kPdfMono, 100, 400, 0, 2, 0, 0, 0, 0 },
        { "Mono across, margins, bottom right", kPdfMono, 100, 300, 1, 8, 5, 5, 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capsilo::test::clearPrintedJobs();
        PrintRequest request;
        request.PrintOrientation = c.orientation;
        request.PrintPosition = c.position;
        // The grey mode, which PDF Mono accepts as well, so one setting serves all three printers.
        request.PrintColorMode = 1;
        request.PrinterLeft = c.left;
        request.PrinterTop = c.top;
        request.PrinterRight = c.right;
        request.PrinterBottom = c.bottom;
        ModPrint::PrintPicture(state, solid(c.w, c.h, 0xFF000000), c.printer, request);
        const QImage page = printed();
        ASSERT_FALSE(page.isNull());

        // After a successful print the printer before is current again, so the row's printer has
        // to be chosen and turned once more before printableArea() can describe the page just
        // printed.
        ASSERT_TRUE(ModPrinter::SelectPrinterByName(state, c.printer));
        // The request counts orientations from 0, the printer from 1: a row's 1 becomes 2,
        // landscape.
        state.Printer.Orientation(static_cast<int16_t>(c.orientation + 1));
        const double mm = 72 / 25.4;
        // adjusted() adds to each edge, so the right and bottom margins go in negative to shrink
        // the area.
        const QRectF inner = printableArea().adjusted(c.left * mm, c.top * mm, -c.right * mm, -c.bottom * mm);
        // The smaller factor keeps both sides inside: a 200 x 100 picture in an area of 500 x 700
        // gets min(2.5, 7) = 2.5 and becomes 500 x 250.
        const double f = std::min(inner.width() / c.w, inner.height() / c.h);
        const double W = c.w * f, H = c.h * f;
        // Position 5 gives column 2 and row 1. The spare space times the column over 2 then places
        // the picture at none, half or all of it, so 5 lies at the right edge, halfway down.
        const int column = c.position % 3, row = c.position / 3;
        const QRectF expected(inner.left() + (inner.width() - W) * column / 2,
            inner.top() + (inner.height() - H) * row / 2, W, H);
        const QRect box = inkBox(page);
        expectBox(box, expected);
        // The box is widened by a pixel on each side, so ink touching the paper's edge fails even
        // where expectBox would allow it.
        EXPECT_TRUE(QRect(0, 0, page.width(), page.height()).contains(box.adjusted(-1, -1, 1, 1)))
            << "a blank edge all round the paper";
        // The selection above would otherwise stay current for the next row.
        state.Printer.Select(*platform::print::DefaultPrinter());
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintPictureTest, SizeCodesAndMarginsKeepTheRatioInsideThePage)
{
    // Both orientations are measured before the table, whose fitted rows need them, and the
    // printer is turned back to portrait before the first print.
    const ModPrint::PageMetrics upright = ModPrint::GetPrinterMetrics(state.Printer);
    state.Printer.Orientation(platform::print::vbPRORLandscape);
    const ModPrint::PageMetrics across = ModPrint::GetPrinterMetrics(state.Printer);
    state.Printer.Orientation(platform::print::vbPRORPortrait);
    struct Case {
        const char* name;
        int w, h;
        int16_t orientation, sizeCode;
        double margin;
        // The picture's width in twips, or 0 when only the ratio and the
        // page are checked.
        double W;
    };
    // 200 pixels at 100 percent are 150 points or 3000 twips, and a tenth of that is 300. The
    // fitted 100 x 200 picture is limited by the height of the page, so its width is half the
    // printable height.
    const Case cases[] = {
        { "10 percent", 200, 100, 0, 1, 0, 300 },
        { "100 percent", 200, 100, 0, 91, 0, 3000 },
        { "fitted upright takes the printable width", 200, 100, 0, 0, 0, double(upright.printW) },
        { "fitted across takes the printable height", 100, 200, 1, 0, 0, double(across.printH) / 2 },
        { "a capture wider than 2184 pixels prints", 2560, 1440, 1, 91, 0, 0 },
        { "5 mm margins", 2560, 1440, 1, 0, 5, 0 },
        { "10 mm margins", 2560, 1440, 0, 0, 10, 0 },
        { "20 mm margins", 2560, 1440, 0, 91, 20, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capsilo::test::clearPrintedJobs();
        PrintRequest request;
        request.PrintOrientation = c.orientation;
        request.PrintSize = c.sizeCode;
        request.PrinterTop = request.PrinterRight = request.PrinterBottom = request.PrinterLeft = c.margin;
        request.PrintPosition = 4;
        ModPrint::PrintPicture(state, solid(c.w, c.h, 0xFF008000), "", request);
        const QImage page = printed();
        const QRect box = inkBox(page);
        ASSERT_FALSE(box.isEmpty());
        EXPECT_NEAR(double(box.width()) / box.height(), double(c.w) / c.h, 0.03);
        if (c.W > 0) {
            // Twips to points: 3000 / 20 = 150 pixels on the rendered page.
            EXPECT_NEAR(box.width(), c.W / 20, 1.5);
        }
        // Millimetres to points, so 10 mm are about 28.3. The checks below allow one pixel for an
        // edge and two for a size, which has two edges.
        const double margin = c.margin * 72 / 25.4;
        EXPECT_GE(box.left(), margin - 1);
        EXPECT_GE(box.top(), margin - 1);
        EXPECT_LE(box.width(), page.width() - 2 * margin + 2);
        EXPECT_LE(box.height(), page.height() - 2 * margin + 2);
    }
    EXPECT_TRUE(messages.empty());
}

// Two prints on one state: the first with an unknown name, which falls back to the current
// printer, the second on a named one. The second shows that the change of printer is temporary and
// that its colour mode does not reach the printer before.
TEST_F(PrintPictureTest, ColourModeTitleAndPrinterName)
{
    PrintRequest request;
    request.PrintSize = 91;
    request.PrintColorMode = 1;
    ModPrint::PrintPicture(state, solid(40, 40, 0xFFFF0000), "no such printer", request);
    QImage page = printed();
    // A pixel is grey when its three parts are equal; the picture itself is pure red, so the
    // conversion must have happened.
    const QColor grey(page.pixel(inkBox(page).center()));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    // rfind with position 0 matches only at the start, so this asks whether the job's file name
    // begins with the printer's name.
    EXPECT_EQ(jobs[0].filename().string().rfind(platform::print::kPdfLaser, 0), 0u) << "the current printer";
    EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Title"), "Screenshot");
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");

    // printed() expects a single job, so the first one has to go.
    capsilo::test::clearPrintedJobs();
    request.PrintColorMode = 0;
    ModPrint::PrintPicture(state, solid(40, 40, 0xFFFF0000), platform::print::kPdfLetter, request);
    page = printed();
    const QColor red(page.pixel(inkBox(page).center()));
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 50);
    EXPECT_TRUE(printedJobs()[0].filename().string().rfind(platform::print::kPdfLetter, 0) == 0);
    EXPECT_EQ(state.Printer.DeviceName(), platform::print::kPdfLaser)
        << "the printer before is current again";
    EXPECT_EQ(state.Printer.ColorMode(), 1) << "its settings stay as the first print set them";
    EXPECT_TRUE(messages.empty());
}

// PDF Mono refuses mode 2 before any job comes about. Unlike a successful print, this way out does
// not bring the printer before back.
TEST_F(PrintPictureTest, ARefusedColourModeEndsInTheMessageOfItsStatement)
{
    PrintRequest request;
    request.PrintColorMode = 2;
    ModPrint::PrintPicture(state, solid(40, 40, 0xFFFF0000), platform::print::kPdfMono, request);
    EXPECT_TRUE(printedJobs().empty());
    // The number after "Line:" is part of the text compared, 60 here and 1040 for the job that
    // breaks off in the next test, so it must stay the same when PrintPicture is changed.
    EXPECT_EQ(messages,
        (std::vector<std::string> {
            "Capsilo 3 SE: Error: 380\nInvalid property value\n Line: 60\nPrintPicture" }));
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");
    EXPECT_EQ(state.Printer.DeviceName(), platform::print::kPdfMono) << "the printer chosen stays current";
}

// The noise comes from an unsigned product that wraps at 32 bits; the shift by 8 leaves 24 bits of
// colour, and the top byte is set to opaque. After the failed job a plain picture is printed with
// the same state and request, to show that nothing of the first lingers.
TEST_F(PrintPictureTest, AJobCutShortIsAbandonedWithItsMessageAndTheNextPrintsAlone)
{
    // Noise that does not compress: the job's file outgrows what the disk
    // takes halfway through.
    const platform::ole::Picture noise = platform::ole::OleCreatePictureIndirect(
        { 16, platform::ole::PICTYPE_BITMAP,
            capsilo::test::makeBitmap(300, 300,
                [](int x, int y) { return 0xFF000000u | ((x * 7919u + y * 104729u) * 2654435761u >> 8); }),
            0 },
        true);
    PrintRequest request;
    request.PrintSize = 91;
    {
        // The block ends the limit's life before the second print, which needs room to write its
        // file.
        const capsilo::test::FileSizeLimit full(20000);
        ModPrint::PrintPicture(state, noise, "", request);
    }
    EXPECT_TRUE(printedJobs().empty()) << "nothing of the job is left";
    EXPECT_EQ(messages,
        (std::vector<std::string> { "Capsilo 3 SE: Error: 482\nPrinter error\n Line: 1040\nPrintPicture" }));
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");

    // Drops the first print's message, so the check after the next print sees only that print's
    // own.
    messages.clear();
    ModPrint::PrintPicture(state, solid(100, 50, 0xFF0000FF), "", request);
    EXPECT_TRUE(messages.empty());
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    // A page left over from the abandoned job would show up as a second one here.
    EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Pages"), "1");
    int checked = -1;
    capsilo::test::runCommand("qpdf --check '" + jobs[0].string() + "'", &checked);
    EXPECT_EQ(checked, 0);
    const QImage page = renderPage(jobs[0]);
    const QRect box = inkBox(page);
    expectBox(box, QRectF(printableArea().topLeft(), QSizeF(75, 37.5)));
    const QColor blue(page.pixel(box.center()));
    EXPECT_LT(blue.red(), 50);
    EXPECT_GT(blue.blue(), 200);
}

} // namespace
