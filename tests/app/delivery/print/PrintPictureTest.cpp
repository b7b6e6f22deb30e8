#include "app/delivery/ModPrint.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ole/StdPicture.h"
#include "platform/print/Printers.h"
#include "platform/ui/MsgBox.h"
#include "tests/support/GdiPictures.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PrintedPages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using capsilo::test::inkBox;
using capsilo::test::printedJobs;
using capsilo::test::renderPage;

platform::ole::Picture solid(int w, int h, uint32_t argb)
{
    return platform::ole::OleCreatePictureIndirect(
        { 16, platform::ole::PICTYPE_BITMAP,
            capsilo::test::makeBitmap(w, h, [argb](int, int) { return argb; }), 0 },
        true);
}

class PrintPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        capsilo::test::startGui();
        capsilo::test::clearPrintedJobs();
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
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? QImage() : renderPage(jobs.back());
    }

    DeliveryState state;
    std::vector<std::string> messages;
    platform::ui::MsgBoxHandler previous;
};

TEST_F(PrintPictureTest, ThePositionTablePlacesThePicture)
{
    // 100 x 50 pixels at 100 percent: 1500 x 750 twips, on PDF Laser, whose
    // printable area starts 360 and 240 twips from the paper's edges; the
    // Part's x and y are twips of that area.
    const ModPrint::PageMetrics page = ModPrint::GetPrinterMetrics(state.Printer);
    ASSERT_EQ(page.offX, 360);
    ASSERT_EQ(page.offY, 240);
    const double W = 1500, H = 750;
    const double left = page.offX, centre = (page.offX + page.pageW - W) / 2,
                 right = page.offX + page.pageW - W;
    const double top = page.offY, middle = (page.offY + page.pageH - H) / 2,
                 bottom = page.offY + page.pageH - H;
    struct Case {
        int16_t position;
        double x, y;
    };
    const Case cases[] = { { 0, left, top }, { 1, centre, top }, { 2, right, top }, { 3, left, middle },
        { 4, centre, middle }, { 5, right, middle }, { 6, left, bottom }, { 7, centre, bottom },
        { 8, right, bottom }, { -1, left, top }, { 9, left, top } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        capsilo::test::clearPrintedJobs();
        PrintRequest request;
        request.PrintPosition = c.position;
        request.PrintSize = 91;
        ModPrint::PrintPicture(state, solid(100, 50, 0xFF0000FF), "", request);
        const QRect box = inkBox(printed());
        // Past the paper's edge the box is cut.
        EXPECT_NEAR(box.left(), (page.offX + c.x) / 20, 1);
        EXPECT_NEAR(box.top(), (page.offY + c.y) / 20, 1);
        if (c.x + W <= page.pageW && c.y + H <= page.pageH) {
            EXPECT_NEAR(box.width(), W / 20, 1);
            EXPECT_NEAR(box.height(), H / 20, 1);
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintPictureTest, SizeCodesAndMarginsKeepTheRatioInsideThePage)
{
    const ModPrint::PageMetrics upright = ModPrint::GetPrinterMetrics(state.Printer);
    struct Case {
        const char* name;
        int w, h;
        int16_t orientation, sizeCode;
        double margin;
        // The picture's width in twips, or 0 when only the ratio and the
        // page are checked.
        double W;
    };
    const Case cases[] = {
        { "10 percent", 200, 100, 0, 1, 0, 300 },
        { "100 percent", 200, 100, 0, 91, 0, 3000 },
        { "fitted upright takes the page's width", 200, 100, 0, 0, 0, double(upright.pageW) },
        { "fitted across takes the page's height", 100, 200, 1, 0, 0, double(upright.pageW) / 2 },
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
        // The table places a picture as wide as the page from the printable
        // area's offset on, so the paper's edge may cut it.
        const bool cut = box.right() >= page.width() - 1 || box.bottom() >= page.height() - 1;
        if (!cut) {
            EXPECT_NEAR(double(box.width()) / box.height(), double(c.w) / c.h, 0.03);
        }
        if (c.W > 0) {
            EXPECT_NEAR(box.width(), std::min(c.W / 20, page.width() - box.left() + 0.0), 1.5);
        }
        const double margin = c.margin * 72 / 25.4;
        EXPECT_GE(box.left(), margin - 1);
        EXPECT_GE(box.top(), margin - 1);
        EXPECT_LE(box.width(), page.width() - 2 * margin + 2);
        EXPECT_LE(box.height(), page.height() - 2 * margin + 2);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintPictureTest, ColourModeTitleAndPrinterName)
{
    PrintRequest request;
    request.PrintSize = 91;
    request.PrintColorMode = 1;
    ModPrint::PrintPicture(state, solid(40, 40, 0xFFFF0000), "no such printer", request);
    QImage page = printed();
    const QColor grey(page.pixel(inkBox(page).center()));
    EXPECT_EQ(grey.red(), grey.green());
    EXPECT_EQ(grey.green(), grey.blue());
    const auto jobs = printedJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].filename().string().rfind(platform::print::kPdfLaser, 0), 0u) << "the current printer";
    EXPECT_EQ(capsilo::test::pdfInfo(jobs[0], "Title"), "Screenshot");
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");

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

TEST_F(PrintPictureTest, ARefusedColourModeEndsInTheMessageOfItsStatement)
{
    PrintRequest request;
    request.PrintColorMode = 2;
    ModPrint::PrintPicture(state, solid(40, 40, 0xFFFF0000), platform::print::kPdfMono, request);
    EXPECT_TRUE(printedJobs().empty());
    EXPECT_EQ(messages,
        (std::vector<std::string> {
            "Capsilo 3 SE: Error: 380\nInvalid property value\n Line: 60\nPrintPicture" }));
    EXPECT_EQ(platform::core::programTitle(), "Capsilo 3 SE");
    EXPECT_EQ(state.Printer.DeviceName(), platform::print::kPdfMono) << "the printer chosen stays current";
}

} // namespace
