/*
 * Turns drawing calls into PDF content operators in the graphics buffer, each line ended by a
 * carriage return. Painting is put off: the path methods add segments while the painting operator
 * waits in m_PendingOp, so pieces painted alike can share one operator. It is written once another
 * operator, a changed setting, a move, text or DrawShape calls for it. Changed colors and widths
 * wait as flags too, which GraphLine writes out ahead of its next line.
 */
#include "app/writers/clsPDF.h"

#include "platform/core/CheckedArithmetic.h"
#include "platform/core/Convert.h"
#include "platform/core/VbError.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

using platform::core::checkedInteger;

std::string num(int64_t v)
{
    return std::to_string(v);
}

// The operator that paints the path of a painting mode, or null.
const char* paintOperator(int32_t mode)
{
    switch (mode) {
    case 0:
        return "S";
    case 1:
        return "b";
    case 2:
        return "s";
    case -1:
        return "f";
    default:
        return nullptr;
    }
}

} // namespace

std::string clsPDF::NumText(float v)
{
    if (!std::isfinite(v))
        platform::core::raise(platform::core::vbErrOverflow);
    // Rounds to thousandths with halves going up: 128 / 255 = 0.50196 becomes 501.96 + 0.5,
    // floored to 502, hence 0.502.
    double w = std::floor(static_cast<double>(v) * 1000 + 0.5) / 1000;
    if (w == 0)
        w = 0; // no "-0"
    // The largest float has 39 digits before the point, so the fixed form with sign and three
    // decimals fits and the result needs no error check.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, w, std::chars_format::fixed, 3);
    std::string out(text, result.ptr);
    // Three decimals are always present, so the strip stops at the point at the latest: "0.500"
    // gives "0.5", and "100.000" gives "100." and then "100".
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.')
        out.pop_back();
    return out;
}

std::string clsPDF::ColorOperator(OLE_COLOR color)
{
    // Red is the low byte: 0x0000FF gives "1 0 0 RG", while 0x808080 has equal parts and gives the
    // shorter "0.502 G".
    const int r = static_cast<int>(color & 0xFF);
    const int g = static_cast<int>((color >> 8) & 0xFF);
    const int b = static_cast<int>((color >> 16) & 0xFF);
    const auto part = [](int c) { return NumText(static_cast<float>(c / 255.0)); };
    if (r == g && g == b)
        return part(r) + " G";
    return part(r) + " " + part(g) + " " + part(b) + " RG";
}

int16_t clsPDF::PageY(int16_t y) const
{
    return checkedInteger(Height() - y);
}

void clsPDF::GraphOut(std::string_view text)
{
    m_Graphics.append(text);
}

void clsPDF::GraphLine(std::string_view line)
{
    if (m_StrokeColorPending) {
        GraphOut(ColorOperator(m_DrawColor) + "\r");
        m_StrokeColorPending = false;
    }
    if (m_FillColorPending) {
        // The lowercase operators g and rg set the fill color where G and RG set the stroke color;
        // the digits are unaffected.
        std::string op = ColorOperator(m_FillColor);
        for (char& c : op)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        GraphOut(op + "\r");
        m_FillColorPending = false;
    }
    if (m_WidthPending) {
        GraphOut(NumText(m_DrawWidth) + " w\r");
        m_WidthPending = false;
    }
    GraphOut(line);
    GraphOut("\r");
}

void clsPDF::SetPendingOp(std::string_view op)
{
    // A repeated operator keeps waiting, so two DrawLine calls in a row end in one "S"; a
    // different one first paints the path gathered so far.
    if (op != m_PendingOp)
        FlushPendingOp();
    m_PendingOp = op;
}

void clsPDF::FlushPendingOp()
{
    if (m_PendingOp.empty())
        return;
    GraphOut(m_PendingOp);
    GraphOut("\r");
    m_PendingOp.clear();
}

void clsPDF::SetPaintMode(int32_t mode)
{
    if (const char* op = paintOperator(mode))
        SetPendingOp(op);
}

template <class T> void clsPDF::Restate(T& stored, T value, bool& pending)
{
    if (value == stored)
        return;
    stored = value;
    // The gathered path must be painted with the old setting. FlushPendingOp writes through
    // GraphOut, which ignores the flags, so the operator lands before the new color or width.
    FlushPendingOp();
    pending = true;
}

void clsPDF::DrawColor(OLE_COLOR value)
{
    Restate(m_DrawColor, value, m_StrokeColorPending);
}

void clsPDF::DrawWidth(float value)
{
    Restate(m_DrawWidth, value, m_WidthPending);
}

void clsPDF::FillColor(OLE_COLOR value)
{
    Restate(m_FillColor, value, m_FillColorPending);
}

void clsPDF::FillMode(int32_t value)
{
    m_FillMode = value;
    FlushPendingOp();
    SetPaintMode(value);
}

void clsPDF::DrawBox(int16_t x, int16_t Y, int16_t Width, int16_t Height, int32_t FillMode)
{
    SetPaintMode(FillMode);
    // The re operator takes the lower left corner: on a page 842 high, a box 50 high at Y 100
    // starts at 842 - 50 - 100 = 692.
    const int16_t bottom = checkedInteger(checkedInteger(this->Height() - Height) - Y);
    GraphLine(num(x) + " " + num(bottom) + " " + num(Width) + " " + num(Height) + " re");
}

void clsPDF::DrawCircle(int16_t x, int16_t Y, int16_t r, int32_t FillMode)
{
    // Control points at 0.5522847 of the radius make a cubic curve follow a quarter circle
    // closely; r = 100 gives k = 55. The four arcs run from the bottom over right, top and left
    // back to the bottom.
    const float product = static_cast<float>(r) * 0.5522847f;
    const auto k = static_cast<int32_t>(platform::core::roundHalfEven(product));
    const auto sum = [](int32_t a, int32_t b) { return checkedInteger(a + b); };
    FlushPendingOp();
    MoveTo(x, sum(Y, r));
    DrawCurveTo(sum(x, k), sum(Y, r), sum(x, r), sum(Y, k), sum(x, r), Y);
    DrawCurveTo(sum(x, r), sum(Y, -k), sum(x, k), sum(Y, -r), x, sum(Y, -r));
    DrawCurveTo(sum(x, -k), sum(Y, -r), sum(x, -r), sum(Y, -k), sum(x, -r), Y);
    DrawCurveTo(sum(x, -r), sum(Y, k), sum(x, -k), sum(Y, r), x, sum(Y, r));
    DrawShape(FillMode);
}

void clsPDF::DrawCurveTo(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2, int16_t X3, int16_t Y3)
{
    const int16_t y1 = PageY(Y1);
    const int16_t y2 = PageY(Y2);
    const int16_t y3 = PageY(Y3);
    GraphLine(num(X1) + " " + num(y1) + " " + num(X2) + " " + num(y2) + " " + num(X3) + " " + num(y3) + " c");
}

void clsPDF::DrawLine(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2)
{
    const int16_t y1 = PageY(Y1);
    const int16_t y2 = PageY(Y2);
    m_CurrentX = X2;
    m_CurrentY = y2;
    // Set before the segment is written, so that a different waiting operator paints only the
    // older path.
    SetPendingOp("S");
    GraphLine(num(X1) + " " + num(y1) + " m " + num(X2) + " " + num(y2) + " l");
}

void clsPDF::DrawLineTo(int16_t x, int16_t Y)
{
    // Only extends the path; an operator already waiting or a later DrawShape paints it.
    const int16_t y = PageY(Y);
    m_CurrentX = x;
    m_CurrentY = y;
    GraphLine(num(x) + " " + num(y) + " l");
}

void clsPDF::DrawShape(int32_t FillMode)
{
    SetPaintMode(FillMode);
    FlushPendingOp();
}

void clsPDF::MoveTo(int16_t x, int16_t Y)
{
    const int16_t y = PageY(Y);
    if (x == m_CurrentX && y == m_CurrentY)
        return;
    m_CurrentX = x;
    m_CurrentY = y;
    FlushPendingOp();
    GraphLine(num(x) + " " + num(y) + " m");
}

void clsPDF::DrawText(int16_t x, int16_t Y, std::string_view Text, float Angle)
{
    const int16_t y = PageY(Y);
    const std::string escaped = EscapeText(Text);
    // A text object may not stand inside a path, so the waiting path is painted first. PageY can
    // raise, which is why it runs before anything is written.
    FlushPendingOp();
    GraphLine("BT");
    GraphLine("/F1 " + num(m_FontSize) + " Tf");
    if (Angle != 0) {
        const std::string c = NumText(static_cast<float>(std::cos(static_cast<double>(Angle))));
        const std::string s = NumText(static_cast<float>(std::sin(static_cast<double>(Angle))));
        // The matrix is cos, sin, -sin, cos, x, y, with the sign changed in the text: an angle of
        // 0.5236 gives "0.866 0.5 -0.5 0.866".
        const std::string m = s.front() == '-' ? s.substr(1) : "-" + s;
        GraphLine(c + " " + s + " " + m + " " + c + " " + num(x) + " " + num(y) + " Tm");
    } else {
        GraphLine(num(x) + " " + num(y) + " Td");
    }
    GraphLine("(" + escaped + ")'");
    GraphLine("ET");
}
