/*
 * Checks how clsPDF turns text into lines and pages: breaks, escaping, encoding, counters and text
 * files. Most tests print through the public calls, then take the content streams out of the
 * finished document and compare the strings in them. The counters are read directly, and the
 * limits of 0 and -1 lines per page show the flow without breaks.
 */
#include "app/writers/clsPDF.h"
#include "platform/core/VbError.h"
#include "tests/app/writers/pdf/PdfText.h"

#include <gtest/gtest.h>

using namespace capsilo::test;

namespace {

using Pages = std::vector<std::vector<std::string>>;

// The printed lines of each page, as the writer escaped them: the strings
// of the page's text object, each ended by an unescaped ")'".
Pages printedLines(clsPDF& pdf)
{
    // The search begins after the text setup, which ends in TL. A stream without it yields a page
    // with no lines.
    Pages pages;
    for (const std::string& stream : contentStreams(pdf.Value())) {
        pages.emplace_back();
        size_t i = stream.find("TL\r");
        while ((i = stream.find("\r(", i)) != std::string::npos) {
            std::string line;
            for (i += 2; i < stream.size() && stream[i] != ')'; ++i) {
                // A backslash is copied together with the character after it, so the \) in \(1\)
                // does not end the string.
                if (stream[i] == '\\')
                    line += stream[i++];
                line += stream[i];
            }
            EXPECT_EQ(stream.substr(i, 3), ")'\r");
            pages.back().push_back(line);
        }
    }
    return pages;
}

} // namespace

TEST(PdfTextFlow, PageBreaksAfterLinesPerPage)
{
    clsPDF pdf;
    // The break comes with the line that no longer fits: after 72 lines the document is still on
    // page 1, and the 73rd opens page 2.
    for (int i = 0; i < 72; ++i)
        pdf.PrintLine("x");
    EXPECT_EQ(pdf.PageNumber(), 1);
    EXPECT_EQ(pdf.LineNumber(), 72);
    pdf.PrintLine("x");
    EXPECT_EQ(pdf.PageNumber(), 2);
    EXPECT_EQ(pdf.LineNumber(), 1);

    // Only the first page starts with the stroke operator left pending.
    const std::vector<std::string> streams = contentStreams(pdf.Value());
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_TRUE(streams[0].starts_with("S\rBT\r"));
    EXPECT_TRUE(streams[1].starts_with("BT\r/F1 10 Tf\r80 782 Td\r10 TL\r"));
}

TEST(PdfTextFlow, NewPageAddsBlankPagesOnlyWhenAsked)
{
    // By default a second NewPage on an empty page adds nothing. With DropBlankPages(false) it
    // does, and its two arguments set font size and lines per page for what follows.
    clsPDF dropping;
    dropping.PrintLine("a");
    dropping.NewPage();
    dropping.NewPage();
    EXPECT_EQ(dropping.PageNumber(), 1);

    clsPDF keeping;
    keeping.DropBlankPages(false);
    keeping.PrintLine("a");
    keeping.NewPage();
    keeping.NewPage(12, 5);
    EXPECT_EQ(keeping.PageNumber(), 2);
    EXPECT_EQ(keeping.FontSize(), 12);
    EXPECT_EQ(keeping.LinesPerPage(), 5);
    EXPECT_NE(keeping.Value().find("/Count 2\r"), std::string::npos);
    EXPECT_NE(contentStreams(keeping.Value())[1].find("/F1 12 Tf\r"), std::string::npos);
}

TEST(PdfTextFlow, PrintTextSplitsAtTheFirstKindOfLineBreak)
{
    // One kind of break is chosen for the whole text, by rank and not by position. In "a\nb\r\nc"
    // CR LF is found, so the earlier LF stays inside the first line. The form feed itself is not
    // printed.
    const struct {
        const char* name;
        std::string text;
        Pages pages;
    } cases[] = {
        { "form-feed line starts a page", "a\r\n\f\r\nb", { { "a" }, { "b" } } },
        { "LF CR is one break, not two", "a\n\rb", { { "a", "b" } } },
        { "with CR CR a single CR stays in the line", "a\r\rb\rc", { { "a", "b\rc" } } },
        { "CR LF wins over an earlier LF", "a\nb\r\nc", { { "a\nb", "c" } } },
        { "lone LF", "a\nb", { { "a", "b" } } },
        { "trailing break prints an empty last line", "a\n", { { "a", "" } } },
        { "empty text prints one empty line", "", { { "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsPDF pdf;
        pdf.PrintText(c.text);
        EXPECT_EQ(printedLines(pdf), c.pages);
    }
}

TEST(PdfTextFlow, LinesAreEscapedAndWrittenInWindows1252)
{
    clsPDF pdf;
    pdf.PrintLine("\\x (1)");
    // The first three special characters have a byte in Windows-1252: F6, DF and 80. The last has
    // none and becomes a question mark.
    pdf.PrintLine("Gr\u00f6\u00dfe \u20ac \u4e2d");
    pdf.PrintLine("(((");
    EXPECT_EQ(printedLines(pdf),
        Pages({ { "\\\\x \\(1\\)",
            "Gr\xF6\xDF"
            "e \x80 ?",
            "\\(\\(\\(" } }));
}

TEST(PdfTextFlow, FillColorMakesTheTextBlack)
{
    clsPDF pdf;
    pdf.FillColor(0x00FF00);
    pdf.PrintLine("a");
    // Grey level 0 is set ahead of the text object, so the green fill does not reach the letters.
    EXPECT_NE(contentStreams(pdf.Value())[0].find("0 g\rBT\r"), std::string::npos);
}

TEST(PdfTextFlow, PrintFileReadsAnsiBytesAndIgnoresAMissingFile)
{
    TempDir dir;
    writeFile(dir / "note.txt",
        "M\xFC"
        "ller\r\n(2)");
    clsPDF pdf;
    // The FC byte must come out unchanged, and the page ends in an empty line although the file
    // has no final line break.
    pdf.PrintFile((dir / "note.txt").string());
    pdf.PrintFile((dir / "missing.txt").string());
    EXPECT_EQ(printedLines(pdf),
        Pages({ { "M\xFC"
                  "ller",
            "\\(2\\)", "" } }));

    try {
        // Unlike a missing file, a folder is not passed over in silence.
        pdf.PrintFile(dir.path().string());
        FAIL() << "a folder was read as a text";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrPathFileAccess);
    }
}

// With no line limit the flow stays on one page; a page that was never
// opened is never closed.
TEST(PdfTextFlow, ZeroLinesPerPageNeverBreaks)
{
    clsPDF pdf;
    pdf.LinesPerPage(0);
    // 100 lines would pass the default limit of 72.
    for (int i = 0; i < 100; ++i)
        pdf.PrintLine("x");
    EXPECT_EQ(pdf.PageNumber(), 1);
    expectSoundLayout(pdf.Value());
}

TEST(PdfTextFlow, LineCounterOverflowRaises)
{
    clsPDF pdf;
    pdf.LinesPerPage(-1);
    // 32767 is the largest 16-bit count. This loop stands outside the try, so an overflow that
    // came too early would fail the test.
    for (int i = 0; i < 32767; ++i)
        pdf.PrintLine("");
    try {
        pdf.PrintLine("");
        FAIL() << "no overflow";
    } catch (const platform::core::VbError& e) {
        EXPECT_EQ(e.number(), platform::core::vbErrOverflow);
    }
}
