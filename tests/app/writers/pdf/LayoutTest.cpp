/*
 * Checks whole documents from the PDF writer: a short one byte for byte, then paper sizes,
 * caching, number format, and larger documents by their structure and by qpdf. Value returns the
 * document as a string, and SavePDF must put the same bytes into a file. Byte offsets run through
 * the format, so a change to what the writer emits also shifts the table entries, the startxref
 * number and the total size expected here.
 */
#include "app/writers/clsPDF.h"
#include "platform/core/DateTime.h"
#include "tests/app/writers/pdf/PdfText.h"
#include "tests/support/GdiPictures.h"

#include <gtest/gtest.h>

using namespace capsilo::test;

namespace {

// The one-page document of the defaults after one printed line, byte for
// byte; the creation date is the only part that varies.
std::string referenceDocument(const std::string& date)
{
    // The version line takes 9 bytes and the binary comment 6, so object 1 starts at 15. With a
    // date of 14 digits it is 82 bytes long, which puts object 2 at 97; a date of another length
    // would shift the later offsets.
    std::string doc = "%PDF-1.1\r%\xE2\xE3\xCF\xD3\r";
    doc += lines(
        { "1 0 obj", "<<", "/CreationDate (D:" + date + ")", "/Producer (clsPDF [Norlab])", ">>", "endobj" });
    doc += lines({ "2 0 obj", "<<", "/Type /Catalog", "/Pages 3 0 R", ">>", "endobj" });
    doc += lines({ "4 0 obj", "<<", "/Type /Font", "/Subtype /Type1", "/Name /F1", "/BaseFont /Courier",
        "/Encoding /WinAnsiEncoding", ">>", "endobj" });
    doc += lines({ "5 0 obj", "<<", "/Font << /F1 4 0 R >>", "/ProcSet [ /PDF /Text ]", ">>", "endobj" });
    doc += lines({ "6 0 obj", "<<", "/Type /Page", "/Parent 3 0 R", "/Resources 5 0 R", "/Contents 7 0 R",
        ">>", "endobj" });
    doc += lines({ "7 0 obj", "<<", "/Length 8 0 R", ">>" });
    // PDF does not allow a lone carriage return after the stream keyword, so this line ends in CR
    // LF and cannot come from lines().
    doc += "stream\r\n";
    doc += lines(
        { "S", "BT", "/F1 10 Tf", "80 782 Td", "10 TL", "(Lift \\(off\\) 1)'", "ET", "endstream", "endobj" });
    // The length counts from the S to the carriage return after ET: 2 + 3 + 10 + 10 + 6 + 18 + 3 =
    // 52.
    doc += lines({ "8 0 obj", "52", "endobj" });
    // The page tree is written after the pages it lists, so the table entry of object 3, 521, is
    // larger than those of the objects around it.
    doc += lines({ "3 0 obj", "<<", "/Type /Pages", "/Count 1", "/MediaBox [0 0 596 842]", "/Kids [ 6 0 R ]",
        ">>", "endobj" });
    // An entry must be 20 bytes long: 19 characters here, with the final space, plus the carriage
    // return from lines().
    doc += lines({ "xref", "0 9", "0000000000 65535 f ", "0000000015 00000 n ", "0000000097 00000 n ",
        "0000000521 00000 n ", "0000000146 00000 n ", "0000000251 00000 n ", "0000000318 00000 n ",
        "0000000398 00000 n ", "0000000503 00000 n " });
    doc += lines(
        { "trailer", "<<", "/Size 9", "/Root 2 0 R", "/Info 1 0 R", ">>", "startxref", "604", "%%EOF" });
    return doc;
}

// The fourteen digits of the creation date, or "" when they are not there.
std::string creationDate(const std::string& doc)
{
    const std::string head = "/CreationDate (D:";
    const size_t at = doc.find(head);
    // The bracket has to follow exactly 14 characters after the prefix, so a shorter or longer
    // date counts as not there.
    if (at == std::string::npos || doc.substr(at + head.size() + 14, 2) != ")\r")
        return "";
    const std::string digits = doc.substr(at + head.size(), 14);
    return digits.find_first_not_of("0123456789") == std::string::npos ? digits : "";
}

} // namespace

TEST(PdfLayout, OneLineDocumentByteForByte)
{
    clsPDF pdf;
    pdf.PrintLine("Lift (off) 1");
    const std::string doc = pdf.Value();

    // The date is read from the document and put into the reference, so the comparison does not
    // depend on the clock; the year alone is held against the current time.
    const std::string date = creationDate(doc);
    ASSERT_EQ(date.size(), 14u);
    const platform::core::DateTime now = platform::core::DateTime::now();
    EXPECT_EQ(date.substr(0, 4), std::to_string(now.year));
    EXPECT_EQ(doc, referenceDocument(date));
    EXPECT_EQ(doc.size(), 859u);
    expectSoundLayout(doc);
}

TEST(PdfLayout, EmptyDocumentHasNoPagesAndKeepsWaitingDrawing)
{
    clsPDF pdf;
    // With no page open the box has to wait. Value does not open a page for it, so no box operator
    // appears in the output.
    pdf.DrawBox(10, 20, 100, 50);
    const std::string doc = pdf.Value();
    EXPECT_NE(doc.find("/Count 0\r"), std::string::npos);
    EXPECT_NE(doc.find("/Kids [ ]\r"), std::string::npos);
    EXPECT_EQ(doc.find(" re\r"), std::string::npos);
    expectSoundLayout(doc);
}

TEST(PdfLayout, PaperSizeAndOrientation)
{
    clsPDF pdf;
    // Orientation 1 swaps the default 596 x 842. The first text line sits 60 below the top edge,
    // so it moves to 596 - 60 = 536.
    pdf.Orientation(1);
    EXPECT_EQ(pdf.Width(), 842);
    EXPECT_EQ(pdf.Height(), 596);
    pdf.PrintLine("x");
    const std::string doc = pdf.Value();
    EXPECT_NE(doc.find("/MediaBox [0 0 842 596]\r"), std::string::npos);
    EXPECT_NE(doc.find("\r80 536 Td\r"), std::string::npos);

    clsPDF sized;
    // Setting a side by hand changes the paper size to 0. Size 9 is then stored but leaves the
    // sides alone, while size 7 sets both.
    sized.Width(500);
    EXPECT_EQ(sized.PaperSize(), 0);
    EXPECT_EQ(sized.Width(), 500);
    EXPECT_EQ(sized.Height(), 842);
    sized.PaperSize(9);
    EXPECT_EQ(sized.PaperSize(), 9);
    EXPECT_EQ(sized.Width(), 500);
    sized.PaperSize(7);
    EXPECT_EQ(sized.Width(), 298);
    EXPECT_EQ(sized.Height(), 421);
}

TEST(PdfLayout, ValueIsCachedUntilTheTextFlowChanges)
{
    clsPDF pdf;
    pdf.PrintLine("one");
    const std::string first = pdf.Value();
    EXPECT_EQ(pdf.Value(), first);
    EXPECT_EQ(pdf.LineNumber(), 1);

    // Value must not end the open page: the second line has to join the first in the same text
    // object, on page 1.
    pdf.PrintLine("two");
    const std::string second = pdf.Value();
    EXPECT_NE(second, first);
    EXPECT_EQ(pdf.PageNumber(), 1);
    ASSERT_EQ(contentStreams(second).size(), 1u);
    EXPECT_NE(contentStreams(second)[0].find("(one)'\r(two)'\rET\r"), std::string::npos);
    expectSoundLayout(second);
}

TEST(PdfLayout, NumbersIgnoreTheDecimalCommaOfTheLocale)
{
    // The test main runs under the German locale.
    const std::string drawn = drawnOnOpenPage([](clsPDF& pdf) {
        pdf.DrawWidth(0.5f);
        pdf.FillColor(platform::gdi::RGB(128, 128, 128));
        // The lower edge is 842 - 2 - 4 = 836.
        pdf.DrawBox(1, 2, 3, 4, 1);
    });
    EXPECT_EQ(drawn, lines({ "0.502 g", "0.5 w", "1 836 3 4 re", "b" }));
}

// Documents that use every part of the writer pass the byte-level checks and
// qpdf's check without a warning.
TEST(PdfLayout, DocumentsPassTheLayoutCheckAndQpdf)
{
    struct Case {
        const char* name;
        std::function<void(clsPDF&)> build;
    };
    const Case cases[] = {
        { "empty document", [](clsPDF&) {} },
        { "text flow over three pages",
            [](clsPDF& pdf) {
                for (int i = 0; i < 150; ++i)
                    pdf.PrintLine("Line " + std::to_string(i) + " with (parentheses) and \\ backslash");
            } },
        { "drawing before and after the page opens",
            [](clsPDF& pdf) {
                pdf.DrawColor(255);
                pdf.FillColor(platform::gdi::RGB(0, 128, 255));
                pdf.DrawWidth(1.5f);
                pdf.DrawCircle(100, 100, 40, 1);
                pdf.PrintLine("text");
                pdf.DrawLine(10, 10, 200, 300);
                pdf.DrawText(50, 400, "Caption (1) \\ done", 0.5f);
                pdf.MoveTo(10, 500);
                pdf.DrawLineTo(100, 500);
                pdf.DrawCurveTo(120, 480, 140, 520, 160, 500);
                pdf.DrawShape(2);
            } },
        { "blank pages kept",
            [](clsPDF& pdf) {
                pdf.DropBlankPages(false);
                pdf.NewPage();
                pdf.NewPage();
            } },
        { "landscape A5 with a picture",
            [](clsPDF& pdf) {
                pdf.PaperSize(6);
                pdf.Orientation(1);
                // The empty line opens the page, so the pictures are drawn on an open page.
                pdf.PrintLine("");
                platform::ole::PICTDESC desc;
                // x * 16 reaches 240 and y * 32 reaches 224, so neither colour spills into the
                // next byte.
                desc.hbitmap
                    = makeBitmap(16, 8, [](int x, int y) { return 0xFF000000u | (x * 16 << 16) | (y * 32); });
                platform::core::Variant pic
                    = clsPDF::pictureVariant(platform::ole::OleCreatePictureIndirect(desc, true));
                pdf.DrawPicture(20, 20, 160, 80, pic);
                pdf.DrawPicture(20, 120, 160, 80, pic, true);
            } },
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsPDF pdf;
        c.build(pdf);
        const std::filesystem::path file = dir / "check.pdf";
        pdf.SavePDF(file.string());
        const std::string doc = readFile(file);
        // Both calls must give the same bytes, creation date included.
        EXPECT_EQ(doc, pdf.Value());
        // A failed ASSERT in this helper leaves just the helper, so qpdf still judges the same
        // file.
        expectSoundLayout(doc);
        const QpdfVerdict verdict = qpdfCheck(file);
        EXPECT_EQ(verdict.exitCode, 0) << verdict.output;
    }
}
