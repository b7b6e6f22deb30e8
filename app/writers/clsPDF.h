#pragma once

#include "platform/core/Variant.h"
#include "platform/ole/OleColor.h"
#include "platform/ole/StdPicture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A PDF 1.1 document built in memory: a text flow of Courier lines that breaks
// into pages by line count, and drawing (lines, curves, boxes, circles,
// positioned text, inline pictures) at coordinates in points from the top-left
// corner of the page. All pages share one font (/F1), one resource dictionary
// and one page size.
//
// The document is Windows-1252 bytes; every line ends with a lone carriage
// return, but for the "stream" keyword, which ends with CR LF. Text arguments are UTF-8 and are stored in
// Windows-1252 (a character the code page lacks becomes "?").
//
// Failures raise platform::core::VbError: 6 for 16-bit coordinate arithmetic
// out of range, the file system's error from SavePDF and PrintFile. Drawing
// goes into a graphics buffer that reaches the document when a page is opened
// (drawing done before) or closed (drawing done while it was open).
class clsPDF {
public:
    using OLE_COLOR = platform::ole::OLE_COLOR;

    clsPDF();

    // Events, raised inside OpenPage and ClosePage; handlers may draw, and
    // what they draw joins the page being opened or closed.
    std::function<void()> EndPage;
    std::function<void()> StartPage;

    OLE_COLOR DrawColor() const { return m_DrawColor; }
    void DrawColor(OLE_COLOR value);
    // Line width in points.
    float DrawWidth() const { return m_DrawWidth; }
    void DrawWidth(float value);
    bool DropBlankPages() const { return m_DropBlankPages; }
    void DropBlankPages(bool value) { m_DropBlankPages = value; }
    OLE_COLOR FillColor() const { return m_FillColor; }
    void FillColor(OLE_COLOR value);
    // 0 stroke, 1 close-fill-stroke, 2 close-stroke, -1 fill; another value
    // is stored and leaves the pending painting operator as it was.
    int32_t FillMode() const { return m_FillMode; }
    void FillMode(int32_t value);
    int16_t FontSize() const { return m_FontSize; }
    void FontSize(int16_t value) { m_FontSize = value; }
    // The page size in points as oriented; writing stores the portrait size
    // and sets PaperSize to 0.
    int16_t Height() const;
    void Height(int16_t value);
    int16_t Width() const;
    void Width(int16_t value);
    int16_t LeftMargin() const { return m_LeftMargin; }
    void LeftMargin(int16_t value) { m_LeftMargin = value; }
    // Lines printed on the open page; 0 while no page is open.
    int32_t LineNumber() const { return m_LineNumber; }
    int16_t LinesPerPage() const { return m_LinesPerPage; }
    void LinesPerPage(int16_t value) { m_LinesPerPage = value; }
    const std::string& NewPageString() const { return m_NewPageString; }
    void NewPageString(std::string value) { m_NewPageString = std::move(value); }
    int32_t PageNumber() const { return m_PageNumber; }
    // 0 portrait, any other value landscape.
    int32_t Orientation() const { return m_Orientation; }
    void Orientation(int32_t value) { m_Orientation = value; }
    // 1 A0 .. 8 A7 set the paper size; another code is only stored.
    int32_t PaperSize() const { return m_PaperSize; }
    void PaperSize(int32_t value);
    int16_t TopMargin() const { return m_TopMargin; }
    void TopMargin(int16_t value) { m_TopMargin = value; }

    // A new, empty document; a non-zero argument replaces that property.
    void Clear(int16_t FontSize = 0, int16_t LinesPerPage = 0);
    void DrawBox(int16_t x, int16_t Y, int16_t Width, int16_t Height, int32_t FillMode = 0);
    void DrawCircle(int16_t x, int16_t Y, int16_t r, int32_t FillMode = 0);
    void DrawCurveTo(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3);
    void DrawLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2);
    void DrawLineTo(int16_t x, int16_t Y);
    // Pic holds a bitmap handle (a 32-bit integer), a picture object (an
    // Object of type "Picture", see pictureVariant) or a file name, which is
    // loaded through the GDI+ layer (error 53 for a missing file, 481 for one
    // that is no picture) and replaced in Pic by the loaded picture. A negative size
    // mirrors the picture inside the box it would cover with the absolute size.
    void DrawPicture(int32_t x, int32_t Y, int16_t Width, int16_t Height, platform::core::Variant& Pic,
        bool ForceGrey = false);
    void DrawShape(int32_t FillMode = 0);
    // Angle in radians, counter-clockwise.
    void DrawText(int16_t x, int16_t Y, std::string_view Text, float Angle = 0);
    void MoveTo(int16_t x, int16_t Y);
    // Closes the open page; arguments as for Clear.
    void NewPage(int16_t FontSize = 0, int16_t LinesPerPage = 0);
    void PrintLine(std::string_view Zeile);
    // Prints the text's lines; a line equal to NewPageString starts a page.
    void PrintText(std::string_view Text);
    // Prints a Windows-1252 text file; a missing file prints one empty line.
    void PrintFile(const std::string& PathTXT);
    // The document as it would be saved now (Windows-1252 bytes).
    std::string Value();
    // Puts Value() in PathPDF's place (flushed to disk first), so that a
    // failed save leaves no file and an existing one as it was.
    void SavePDF(const std::string& PathPDF);

    // Variant form of a picture object, as DrawPicture takes it.
    static platform::core::Variant pictureVariant(const platform::ole::Picture& picture);
    // The PDF RunLength form of data, without the end-of-data byte 128.
    static std::string RunLengthEncode(std::string_view data);
    // A real number with at most three decimals and a point, whatever the
    // locale: 0.5, 0.502, 1, 0.
    static std::string NumText(float v);

private:
    // Document text and objects.
    void Out(std::string_view text);
    void OutLine(std::string_view text);
    int32_t BeginObject();
    void BeginObject(int32_t number);
    void ReserveObject();
    void DictionaryObject(std::initializer_list<std::string_view> entries);
    void WriteHeader();
    void OpenPage();
    void ClosePage();
    void WriteTrailer();
    void ApplyArguments(int16_t FontSize, int16_t LinesPerPage);
    // The text of a caller as escaped Windows-1252 bytes of a PDF string.
    static std::string EscapeText(std::string_view text);
    // Raises the run-time error of a failed file operation (errno).
    [[noreturn]] static void RaiseFileError(int error);

    // Graphics buffer and painting.
    void GraphOut(std::string_view text);
    void GraphLine(std::string_view line);
    void SetPendingOp(std::string_view op);
    void FlushPendingOp();
    void SetPaintMode(int32_t mode);
    void AppendGraphicsToOutput();
    // Stores a changed setting and makes the next graphics line restate it.
    template <class T> void Restate(T& stored, T value, bool& pending);
    static std::string ColorOperator(OLE_COLOR color);
    // The PDF y (from the bottom edge) of a y from the top edge.
    int16_t PageY(int16_t y) const;

    // Picture sampling.
    platform::gdi::HBITMAP PictureHandle(platform::core::Variant& Pic);

    OLE_COLOR m_DrawColor = 0;
    float m_DrawWidth = 0;
    bool m_DropBlankPages = true;
    OLE_COLOR m_FillColor = 0;
    int32_t m_FillMode = 0;
    int16_t m_FontSize = 10;
    int16_t m_PaperWidth = 596;
    int16_t m_PaperHeight = 842;
    int16_t m_LeftMargin = 80;
    int16_t m_LinesPerPage = 72;
    std::string m_NewPageString = "\f";
    int32_t m_Orientation = 0;
    int32_t m_PaperSize = 5;
    int16_t m_TopMargin = 60;

    // The output keeps its bytes past the used length: Value() rolls the
    // used length back after writing the trailer and still returns them.
    std::string m_Output;
    size_t m_OutputLength = 0;
    std::string m_Graphics;
    int32_t m_ObjectCount = 0;
    std::vector<int32_t> m_ObjectOffsets; // index = object number - 1
    std::vector<int32_t> m_PageObjects; // index = page number - 1
    size_t m_StreamStart = 0;
    int16_t m_LineNumber = 0;
    int32_t m_PageNumber = 0;
    bool m_Finished = false;
    size_t m_FinishedLength = 0;
    std::string m_PendingOp;
    bool m_StrokeColorPending = false;
    bool m_FillColorPending = false;
    bool m_WidthPending = false;
    int16_t m_CurrentX = 0;
    int16_t m_CurrentY = 0;
};
