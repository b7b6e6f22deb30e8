/*
 * Checks the PDF operators that drawing calls put into a page's content stream. The operator table
 * and the overflow cases run on fresh documents through drawnOnOpenPage, which opens a page with
 * an empty line of text and returns what follows that text object. Callers count y downwards from
 * the top while PDF counts upwards, so on the default page, 842 high, y is written as 842 - y.
 * Path pieces collect until a paint operator is due, and changed colours and widths are written
 * ahead of the drawing that follows.
 */
#include "app/writers/clsPDF.h"
#include "platform/core/VbError.h"
#include "platform/gdi/GdiTypes.h"
#include "tests/app/writers/pdf/PdfText.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace capsilo::test;
using platform::gdi::RGB;

TEST(PdfDrawing, OperatorsOfEachMember)
{
    // Circles are four Bézier curves from the lowest point round to it again. Their control points
    // lie about 0.5523 r from the curve ends, in whole units: 5.5 becomes 6 for radius 10, and
    // 0.55 becomes 1 for radius 1. Rotated text writes cos, sin, -sin, cos; at pi the sine rounds
    // to 0 and its negative is written -0.
    const struct {
        const char* name;
        std::function<void(clsPDF&)> draw;
        std::string written;
    } cases[] = {
        { "boxes of one mode share one paint",
            [](clsPDF& p) {
                // A box is written from its lower left corner: 842 - 20 - 50 = 772.
                p.DrawBox(10, 20, 100, 50);
                p.DrawBox(10, 20, 100, 50);
            },
            lines({ "10 772 100 50 re", "10 772 100 50 re", "S" }) },
        { "a change of mode paints the path so far",
            [](clsPDF& p) {
                p.DrawBox(0, 0, 5, 5);
                // A paint operator covers the whole path, so the stroked box must be painted
                // before the filled one starts. Mode -1 gives f, the default S, 1 gives b (close,
                // fill, stroke) and 2 gives s (close, stroke).
                p.DrawBox(0, 0, 5, 5, -1);
            },
            lines({ "0 837 5 5 re", "S", "0 837 5 5 re", "f" }) },
        { "red stroke colour before the line",
            [](clsPDF& p) {
                // Red is the low byte of a colour, so 255 is pure red.
                p.DrawColor(255);
                p.DrawLine(0, 0, 10, 10);
            },
            lines({ "1 0 0 RG", "0 842 m 10 832 l", "S" }) },
        { "grey fill colour in lower case",
            [](clsPDF& p) {
                p.FillColor(RGB(128, 128, 128));
                p.DrawBox(0, 0, 10, 10, -1);
            },
            lines({ "0.502 g", "0 832 10 10 re", "f" }) },
        { "an equal colour restates nothing",
            [](clsPDF& p) {
                p.DrawColor(0);
                p.DrawLine(0, 0, 1, 1);
            },
            lines({ "0 842 m 1 841 l", "S" }) },
        { "upper byte of a colour is ignored",
            [](clsPDF& p) {
                p.DrawColor(0x80000000 | RGB(0, 51, 255));
                p.DrawLine(0, 0, 1, 1);
            },
            lines({ "0 0.2 1 RG", "0 842 m 1 841 l", "S" }) },
        { "move to the current point keeps the line open",
            [](clsPDF& p) {
                p.DrawLine(0, 0, 10, 10);
                p.MoveTo(10, 10);
                p.DrawLineTo(20, 0);
            },
            lines({ "0 842 m 10 832 l", "20 842 l", "S" }) },
        { "move elsewhere paints the line first",
            [](clsPDF& p) {
                p.DrawLine(0, 0, 10, 10);
                p.MoveTo(30, 30);
            },
            lines({ "0 842 m 10 832 l", "S", "30 812 m" }) },
        { "shape closed, filled and stroked",
            [](clsPDF& p) {
                p.MoveTo(5, 0);
                p.DrawLineTo(10, 0);
                p.DrawCurveTo(20, 5, 20, 15, 10, 20);
                p.DrawShape(1);
            },
            lines({ "5 842 m", "10 842 l", "20 837 20 827 10 822 c", "b" }) },
        { "circle of radius 10 uses k 6", [](clsPDF& p) { p.DrawCircle(100, 100, 10); },
            lines({ "100 732 m", "106 732 110 736 110 742 c", "110 748 106 752 100 752 c",
                "94 752 90 748 90 742 c", "90 736 94 732 100 732 c", "S" }) },
        { "circle of radius 1 uses k 1", [](clsPDF& p) { p.DrawCircle(0, 10, 1, 2); },
            lines({ "0 831 m", "1 831 1 831 1 832 c", "1 833 1 833 0 833 c", "-1 833 -1 833 -1 832 c",
                "-1 831 -1 831 0 831 c", "s" }) },
        { "text at angle 0 is positioned", [](clsPDF& p) { p.DrawText(5, 10, "Hi (x)"); },
            lines({ "BT", "/F1 10 Tf", "5 832 Td", "(Hi \\(x\\))'", "ET" }) },
        { "rotated text gets a matrix",
            [](clsPDF& p) { p.DrawText(5, 10, "a", std::numbers::pi_v<float> / 6); },
            lines({ "BT", "/F1 10 Tf", "0.866 0.5 -0.5 0.866 5 832 Tm", "(a)'", "ET" }) },
        { "a sine written 0 gives minus 0",
            [](clsPDF& p) { p.DrawText(5, 10, "a", std::numbers::pi_v<float>); },
            lines({ "BT", "/F1 10 Tf", "-1 0 -0 -1 5 832 Tm", "(a)'", "ET" }) },
        { "a width restated before the next line",
            [](clsPDF& p) {
                // The width goes out before BT, even though a text and not a line is drawn next.
                p.DrawWidth(0.25f);
                p.DrawText(0, 0, "");
            },
            lines({ "0.25 w", "BT", "/F1 10 Tf", "0 842 Td", "()'", "ET" }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawnOnOpenPage(c.draw), c.written);
    }
}

TEST(PdfDrawing, EveryPageRestatesNonZeroSettings)
{
    clsPDF pdf;
    // Colour and width are set while no page is open. PDF starts each page with a default graphics
    // state, so page two needs both again, or its line would come out black and 1 wide.
    pdf.DrawColor(RGB(0, 0, 255));
    pdf.DrawWidth(2);
    pdf.PrintLine("a");
    pdf.DrawLine(0, 0, 1, 1);
    pdf.NewPage();
    pdf.PrintLine("b");
    pdf.DrawLine(0, 0, 1, 1);
    const std::vector<std::string> streams = contentStreams(pdf.Value());
    ASSERT_EQ(streams.size(), 2u);
    for (const std::string& stream : streams)
        EXPECT_TRUE(stream.ends_with(lines({ "ET", "0 0 1 RG", "2 w", "0 842 m 1 841 l", "S" }))) << stream;
}

TEST(PdfDrawing, OverflowingCoordinatesRaiseBeforeWriting)
{
    // Flipping y can leave the 16-bit range, which ends at 32767: the line gives 842 + 32000 =
    // 32842, and the circle's own sum is 32760 + 10 = 32770.
    const struct {
        const char* name;
        std::function<void(clsPDF&)> draw;
    } cases[] = {
        { "line below the 16-bit range", [](clsPDF& p) { p.DrawLine(0, -32000, 0, 0); } },
        { "box bottom out of range", [](clsPDF& p) { p.DrawBox(0, -32000, 10, -10); } },
        { "circle sum out of range", [](clsPDF& p) { p.DrawCircle(0, 32760, 10); } },
        { "text above the page", [](clsPDF& p) { p.DrawText(0, -32767, "x"); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string drawn = drawnOnOpenPage([&](clsPDF& p) {
            // Catching the error inside the callback lets drawnOnOpenPage finish the document and
            // return what was written up to then.
            try {
                c.draw(p);
                ADD_FAILURE() << "no overflow";
            } catch (const platform::core::VbError& e) {
                EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
            }
        });
        EXPECT_EQ(drawn.find(" m\r"), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("re\r"), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("BT\r"), std::string::npos) << drawn;
    }
}

TEST(PdfDrawing, NumText)
{
    // Numbers have at most three decimals, with trailing zeros dropped and no exponent. -0.0004
    // gives 0 without a sign, and 0.0005f is stored slightly above 0.0005, so it rounds up to
    // 0.001.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        { 0.5f, "0.5" },
        { static_cast<float>(128 / 255.0), "0.502" },
        { 1, "1" },
        { 0, "0" },
        { -0.25f, "-0.25" },
        { 0.0004f, "0" },
        { -0.0004f, "0" },
        { 0.0005f, "0.001" },
        { 12345.6789f, "12345.679" },
        { 40000.0f, "40000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(clsPDF::NumText(c.value), c.text) << c.value;
}

TEST(PdfDrawing, PageEventsDrawIntoThePageBeingOpenedOrClosed)
{
    clsPDF pdf;
    std::vector<std::string> raised;
    pdf.StartPage = [&] {
        raised.push_back("start " + std::to_string(pdf.PageNumber()));
        pdf.DrawBox(0, 0, 1, 1);
    };
    pdf.EndPage = [&] {
        raised.push_back("end " + std::to_string(pdf.PageNumber()));
        pdf.DrawLine(0, 0, 2, 2);
    };
    pdf.PrintLine("a");
    pdf.NewPage();
    // NewPage ends page 1 but does not start page 2 by itself, hence no "start 2" here and a
    // single content stream below.
    EXPECT_EQ(raised, (std::vector<std::string> { "start 1", "end 1" }));
    const std::vector<std::string> streams = contentStreams(pdf.Value());
    ASSERT_EQ(streams.size(), 1u);
    // The box from StartPage lands before BT and the line from EndPage after ET, so both events
    // fall inside the page's own stream.
    EXPECT_EQ(streams[0],
        lines({ "S", "0 841 1 1 re", "S", "BT", "/F1 10 Tf", "80 782 Td", "10 TL", "(a)'", "ET",
            "0 842 m 2 840 l", "S" }));
}
