/*
 * Builds a text PDF in memory and hands it out as a string or a file. Clear writes the fixed
 * objects, printed lines open and close pages as needed, and Value puts the page tree, offset
 * table and trailer behind them. All output goes through Out, whose running length supplies the
 * object offsets. m_LineNumber also tells whether a page is open: 0 means none. Value undoes its
 * own ending afterwards, so that more lines can follow.
 */
#include "app/writers/clsPDF.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Cp1252.h"
#include "platform/core/DateTime.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/SystemError.h"
#include "platform/core/VbError.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {

using platform::core::checkedInteger;
using platform::core::raise;

struct PaperDimensions {
    int16_t width;
    int16_t height;
};

// A0 .. A7 in points; A4 is 596 wide, not 595.
constexpr std::array<PaperDimensions, 8> kPapers { { { 2384, 3371 }, { 1685, 2384 }, { 1192, 1685 },
    { 842, 1192 }, { 596, 842 }, { 421, 596 }, { 298, 421 }, { 210, 298 } } };

std::string num(int64_t v)
{
    return std::to_string(v);
}

// The line break of a text: the first of these pairs and single characters
// that occurs anywhere in it, CR LF when none does.
std::string_view DetectLineBreak(std::string_view text)
{
    // The pairs come before the single characters, or "\r\n" would be taken for "\n" and leave a
    // CR on each line. One separator serves the whole text: where "\r\n" occurs, a lone "\n" stays
    // inside its line.
    for (std::string_view candidate : { "\r\n", "\n\r", "\r\r", "\n", "\r" })
        if (text.find(candidate) != std::string_view::npos)
            return candidate;
    return "\r\n";
}

} // namespace

clsPDF::clsPDF()
{
    m_PageObjects.reserve(16);
    m_ObjectOffsets.reserve(64);
    FillMode(0);
    Clear();
}

void clsPDF::RaiseFileError(int error)
{
    platform::core::raiseSystemError(error, platform::core::exeName());
}

// The paper fields hold the portrait dimensions; a non-zero orientation swaps them on reading.
int16_t clsPDF::Height() const
{
    return m_Orientation != 0 ? m_PaperWidth : m_PaperHeight;
}

int16_t clsPDF::Width() const
{
    return m_Orientation != 0 ? m_PaperHeight : m_PaperWidth;
}

// Stores the paper's own height whatever the orientation. Size 0 marks dimensions that were not
// taken from the table.
void clsPDF::Height(int16_t value)
{
    m_PaperHeight = value;
    m_PaperSize = 0;
}

void clsPDF::Width(int16_t value)
{
    m_PaperWidth = value;
    m_PaperSize = 0;
}

void clsPDF::PaperSize(int32_t value)
{
    m_PaperSize = value;
    // Sizes count from 1, so 5 picks index 4, 596 x 842. A value outside 1 to 8 is stored but
    // leaves the dimensions alone.
    if (value >= 1 && value <= static_cast<int32_t>(kPapers.size())) {
        m_PaperWidth = kPapers[static_cast<size_t>(value - 1)].width;
        m_PaperHeight = kPapers[static_cast<size_t>(value - 1)].height;
    }
}

// 0 means "keep the present setting".
void clsPDF::ApplyArguments(int16_t FontSize, int16_t LinesPerPage)
{
    if (FontSize != 0)
        m_FontSize = FontSize;
    if (LinesPerPage != 0)
        m_LinesPerPage = LinesPerPage;
}

void clsPDF::Clear(int16_t FontSize, int16_t LinesPerPage)
{
    ApplyArguments(FontSize, LinesPerPage);
    m_PageNumber = 0;
    m_LineNumber = 0;
    m_ObjectCount = 0;
    m_ObjectOffsets.clear();
    m_PageObjects.clear();
    m_OutputLength = 0;
    m_Graphics.clear();
    // The counters must be back at 0 by now, because the header refers to its objects by fixed
    // numbers.
    WriteHeader();
    SetPendingOp("");
}

void clsPDF::Out(std::string_view text)
{
    const size_t needed = m_OutputLength + text.size();
    // Offsets are written as 32-bit numbers.
    if (needed > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        raise(platform::core::vbErrOutOfMemory);
    // The buffer is longer than the document, and m_OutputLength marks the real end. Growing by
    // the whole needed length keeps reallocations rare: size 100, length 90 and 20 new bytes give
    // size 210. Bytes behind the end are padding or an old trailer and are simply overwritten.
    if (needed > m_Output.size())
        m_Output.resize(m_Output.size() + needed, ' ');
    m_Output.replace(m_OutputLength, text.size(), text);
    m_OutputLength = needed;
}

void clsPDF::OutLine(std::string_view text)
{
    Out(text);
    Out("\r");
}

int32_t clsPDF::BeginObject()
{
    ++m_ObjectCount;
    m_ObjectOffsets.resize(static_cast<size_t>(m_ObjectCount));
    BeginObject(m_ObjectCount);
    return m_ObjectCount;
}

// The number must already have a slot in m_ObjectOffsets. WriteTrailer uses this form to fill the
// object reserved earlier.
void clsPDF::BeginObject(int32_t number)
{
    m_ObjectOffsets[static_cast<size_t>(number - 1)] = static_cast<int32_t>(m_OutputLength);
    OutLine(num(number) + " 0 obj");
}

void clsPDF::ReserveObject()
{
    ++m_ObjectCount;
    m_ObjectOffsets.resize(static_cast<size_t>(m_ObjectCount));
}

void clsPDF::DictionaryObject(std::initializer_list<std::string_view> entries)
{
    BeginObject();
    OutLine("<<");
    for (std::string_view entry : entries)
        OutLine(entry);
    OutLine(">>");
    OutLine("endobj");
}

// The order of these calls fixes the numbers used in the references: 1 document information, 2
// catalog, 3 page tree, 4 font, 5 resources. Object 3 is only reserved, since its page list is not
// known until the end.
void clsPDF::WriteHeader()
{
    m_Finished = false;
    OutLine("%PDF-1.1");
    OutLine("%\xE2\xE3\xCF\xD3");
    const std::string date
        = platform::core::formatDateTime(platform::core::DateTime::now(), "yyyyMMddHHmmss");
    DictionaryObject({ "/CreationDate (D:" + date + ")", "/Producer (clsPDF [Norlab])" });
    DictionaryObject({ "/Type /Catalog", "/Pages 3 0 R" });
    ReserveObject();
    DictionaryObject({ "/Type /Font", "/Subtype /Type1", "/Name /F1", "/BaseFont /Courier",
        "/Encoding /WinAnsiEncoding" });
    DictionaryObject({ "/Font << /F1 4 0 R >>", "/ProcSet [ /PDF /Text ]" });
}

void clsPDF::AppendGraphicsToOutput()
{
    Out(m_Graphics);
    m_Graphics.clear();
}

// A page takes three consecutive objects: the page, its content stream and the stream's length.
// The first page has 6, 7 and 8, the next 9, 10 and 11. The references are written ahead, so no
// other object may be begun before ClosePage writes the length.
void clsPDF::OpenPage()
{
    const int32_t page = m_ObjectCount + 1;
    DictionaryObject(
        { "/Type /Page", "/Parent 3 0 R", "/Resources 5 0 R", "/Contents " + num(page + 1) + " 0 R" });
    ++m_PageNumber;
    m_PageObjects.resize(static_cast<size_t>(m_PageNumber));
    m_PageObjects.back() = page;

    BeginObject();
    OutLine("<<");
    OutLine("/Length " + num(page + 2) + " 0 R");
    OutLine(">>");
    // The format forbids a lone CR after "stream": readers could take a
    // following LF for the first byte of the data.
    Out("stream\r\n");
    m_StreamStart = m_OutputLength;

    m_WidthPending = m_DrawWidth != 0;
    m_StrokeColorPending = m_DrawColor != 0;
    m_FillColorPending = m_FillColor != 0;
    SetPendingOp("");
    m_CurrentX = 0;
    m_CurrentY = m_PaperHeight;
    // The callback runs before the text object begins, so what it draws lies beneath the text.
    if (StartPage)
        StartPage();

    FlushPendingOp();
    AppendGraphicsToOutput();
    // Text is painted in the fill colour, so it is set back to black here.
    if (m_FillColor != 0)
        OutLine("0 g");
    OutLine("BT");
    OutLine("/F1 " + num(m_FontSize) + " Tf");
    // The ' operator moves down one line before it shows text, so the first baseline lies a font
    // size below this point. With height 842, top margin 50 and font size 10 it is at 782.
    OutLine(num(m_LeftMargin) + " " + num(checkedInteger(Height() - m_TopMargin)) + " Td");
    OutLine(num(m_FontSize) + " TL");
}

void clsPDF::ClosePage()
{
    // The text object has to end first, because path drawing is not allowed inside it; the
    // callback's graphics then lie over the text.
    OutLine("ET");
    if (EndPage)
        EndPage();
    FlushPendingOp();
    AppendGraphicsToOutput();
    // Taken before "endstream" is written, so that only the stream data counts.
    const size_t length = m_OutputLength - m_StreamStart;
    OutLine("endstream");
    OutLine("endobj");
    BeginObject();
    OutLine(num(static_cast<int64_t>(length)));
    OutLine("endobj");
    m_LineNumber = 0;
    m_Finished = false;
}

// Converted to single bytes first, to match the font's WinAnsi encoding, then escaped, since these
// three characters have a meaning inside a PDF string. "a(b)" becomes "a\(b\)".
std::string clsPDF::EscapeText(std::string_view text)
{
    const std::string ansi = platform::core::toAnsi(text);
    std::string escaped;
    escaped.reserve(ansi.size() + 8);
    for (char c : ansi) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A full page is closed when the next line arrives, not when its last line is printed, so a text
// that exactly fills a page leaves no blank one behind.
void clsPDF::PrintLine(std::string_view Zeile)
{
    // Only an open page is closed: with LinesPerPage 0 or less the flow never
    // breaks, instead of closing a page that was never opened.
    if (m_LineNumber != 0 && m_LineNumber == m_LinesPerPage)
        ClosePage();
    if (m_LineNumber == 0)
        OpenPage();
    OutLine("(" + EscapeText(Zeile) + ")'");
    m_Finished = false;
    m_LineNumber = checkedInteger(m_LineNumber + 1);
}

void clsPDF::NewPage(int16_t FontSize, int16_t LinesPerPage)
{
    // A new font size shows from the next page opened, as an open page has already written its
    // own.
    ApplyArguments(FontSize, LinesPerPage);
    if (m_LineNumber != 0) {
        ClosePage();
    } else if (!m_DropBlankPages) {
        // With no page open, the call yields a blank page unless these are dropped. Two calls
        // after a printed line give one finished page and one blank.
        OpenPage();
        ClosePage();
    }
}

void clsPDF::PrintText(std::string_view Text)
{
    const std::string_view separator = DetectLineBreak(Text);
    size_t position = 0;
    for (;;) {
        const size_t end = Text.find(separator, position);
        const std::string_view line
            = Text.substr(position, end == std::string_view::npos ? end : end - position);
        if (line == m_NewPageString)
            NewPage();
        else
            PrintLine(line);
        // Tested after the line is handled, so a text that ends in a break yields a last empty
        // line, and an empty text yields one empty line.
        if (end == std::string_view::npos)
            break;
        position = end + separator.size();
    }
}

void clsPDF::PrintFile(const std::string& PathTXT)
{
    std::string bytes;
    const int fd = ::open(PathTXT.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file or an empty path counts as an empty text; other failures raise.
        if (errno != ENOENT && errno != ENOTDIR && !PathTXT.empty())
            RaiseFileError(errno);
    } else {
        char block[65536];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // Kept because close may overwrite errno.
                const int error = errno;
                ::close(fd);
                RaiseFileError(error);
            }
            if (n == 0)
                break;
            bytes.append(block, static_cast<size_t>(n));
        }
        ::close(fd);
    }
    PrintText(platform::core::fromAnsi(bytes));
}

// Fills the reserved object 3, now that the pages are known. Its offset goes into the third slot
// although it stands last in the output. The page size is written once here, so the orientation at
// this moment holds for all pages.
void clsPDF::WriteTrailer()
{
    BeginObject(3);
    OutLine("<<");
    OutLine("/Type /Pages");
    OutLine("/Count " + num(m_PageNumber));
    const bool landscape = m_Orientation != 0;
    OutLine("/MediaBox [0 0 " + num(landscape ? m_PaperHeight : m_PaperWidth) + " "
        + num(landscape ? m_PaperWidth : m_PaperHeight) + "]");
    Out("/Kids [ ");
    for (int32_t i = 0; i < m_PageNumber; ++i)
        Out(num(m_PageObjects[static_cast<size_t>(i)]) + " 0 R ");
    OutLine("]");
    OutLine(">>");
    OutLine("endobj");

    const size_t xref = m_OutputLength;
    OutLine("xref");
    // One more than the objects, for the free entry 0 that heads the table.
    OutLine("0 " + num(m_ObjectCount + 1));
    OutLine("0000000000 65535 f ");
    for (int32_t i = 0; i < m_ObjectCount; ++i) {
        char entry[32];
        // The format wants entries of exactly 20 bytes: 19 here and the CR that OutLine adds.
        std::snprintf(entry, sizeof entry, "%010d 00000 n ", m_ObjectOffsets[static_cast<size_t>(i)]);
        OutLine(entry);
    }
    OutLine("trailer");
    OutLine("<<");
    OutLine("/Size " + num(m_ObjectCount + 1));
    OutLine("/Root 2 0 R");
    OutLine("/Info 1 0 R");
    OutLine(">>");
    OutLine("startxref");
    OutLine(num(static_cast<int64_t>(xref)));
    OutLine("%%EOF");
    m_Finished = true;
}

// While m_Finished is set, the ending written last still stands in the buffer and is returned
// again. PrintLine and ClosePage clear the flag; other code that adds output must do so too, or
// this returns the old document.
std::string clsPDF::Value()
{
    if (!m_Finished) {
        // The trailer is written behind the document and the counters put
        // back, also when a step fails, so that printing can go on.
        struct Restore {
            clsPDF& pdf;
            int32_t pages = pdf.m_PageNumber;
            int32_t objects = pdf.m_ObjectCount;
            size_t length = pdf.m_OutputLength;
            int16_t lines = pdf.m_LineNumber;
            ~Restore()
            {
                pdf.m_PageNumber = pages;
                pdf.m_ObjectCount = objects;
                // Drops the slot of the length object that closing an open page added, so that the
                // number is given out again.
                pdf.m_ObjectOffsets.resize(static_cast<size_t>(objects));
                pdf.m_OutputLength = length;
                pdf.m_LineNumber = lines;
            }
        } restore { *this };
        // The open page is closed only for this copy; the restored line number makes it count as
        // open again.
        if (m_LineNumber != 0)
            ClosePage();
        WriteTrailer();
        m_FinishedLength = m_OutputLength;
    }
    return m_Output.substr(0, m_FinishedLength);
}

void clsPDF::SavePDF(const std::string& PathPDF)
{
    // The document is built before the path is checked, so errors in building it come first.
    const std::string document = Value();
    if (PathPDF.empty())
        raise(platform::core::vbErrPathFileAccess, platform::core::exeName());

    if (const int error = platform::core::replaceFile(PathPDF, document.data(), document.size()))
        RaiseFileError(error);
}
