// Opening the tooltip: its window, shape, image and blend.
#include "app/foundation/clsToolTip.h"

#include "platform/core/Convert.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/ScreenObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Text.h"
#include "platform/ole/OleColor.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/SystemIcons.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowDC.h"

#include <array>
#include <cmath>
#include <vector>

using namespace platform::gdi;
using namespace platform::ui;
namespace desktop = platform::desktop;
using platform::core::roundHalfEven;

namespace {

// System colours such as kDefaultBackColor are not RGB values and must be translated before GDI
// can use them. A failed translation gives black.
COLORREF resolved(uint32_t oleColor)
{
    platform::ole::COLORREF rgb = 0;
    return platform::ole::OleTranslateColor(oleColor, &rgb) == platform::ole::S_OK ? rgb : 0;
}

// Fractions are cut off: 28800 twips at 15 per pixel give 1920.
int32_t screenPixels(double twips)
{
    return static_cast<int32_t>(twips / platform::forms::Screen().TwipsPerPixelX());
}

// The blend's two tables: sums clamped at 255, and a byte times a
// percentage.
struct BlendTables {
    std::array<std::array<uint8_t, 256>, 256> sum;
    // The second index is a percentage from 0 to 100 inclusive, hence 101 columns.
    std::array<std::array<uint8_t, 101>, 256> scaled;
    BlendTables()
    {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                sum[a][b] = static_cast<uint8_t>(std::min(255, a + b));
        for (int v = 0; v < 256; ++v)
            for (int p = 0; p <= 100; ++p)
                scaled[v][p] = static_cast<uint8_t>(roundHalfEven(v / 100.0 * p));
    }
};

} // namespace

// Works in a fixed order: the window is created and placed while hidden, its image is finished in
// an off-screen buffer, and only then is it shown and filled. blend depends on this, as it needs
// the final position and a screen without the tooltip on it. W_ and H_ come from ShowToolTip.
void clsToolTip::open()
{
    if (cursor_.x == 0)
        return;
    POINT c;
    desktop::GetCursorPos(&c);
    const Hwnd tip = CreateWindowEx(WS_EX_TOOLWINDOW, "#32770", "ZPB-EXTOOLTIP", 0, c.x, c.y, W_, H_);
    if (!tip)
        return;
    // Set before messages are handled below, so that a tick can find the window and close it.
    tipWnd_ = tip;
    const auto p = ToolTipGeometry::place(c.x, c.y, W_, H_, ToolTipStyle != 0,
        screenPixels(platform::forms::Screen().Width()), screenPixels(platform::forms::Screen().Height()));
    SetWindowLong(tip, GWL_STYLE, 0);
    SetWindowLong(tip, GWL_EXSTYLE, desktop::GetWindowLong(tip, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    // SWP_FRAMECHANGED makes the style changes above take effect, and SWP_NOACTIVATE leaves the
    // focus where it is.
    if (!SetWindowPos(tip, 0, p.x, p.y, p.width, p.height, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER))
        return;
    const int32_t classStyle = GetClassLong(tip, GCL_STYLE);
    // The style belongs to the window class, not to this window, so a shadow bit left by an
    // earlier opening has to be cleared when Shadow is off.
    SetClassLong(tip, GCL_STYLE, Shadow ? classStyle | CS_DROPSHADOW : classStyle & ~CS_DROPSHADOW);
    // Read after the move, because blend copies the screen from this position.
    desktop::GetWindowRect(tip, &windowRect_);
    // Handlers run here, zSubclass_Proc among them. opening_ keeps a tick from entering open()
    // again, but the window can still be closed, so its handle is compared afterwards.
    DoEvents();
    if (tipWnd_ != tip)
        return; // a tick handled meanwhile closed it

    // The off-screen buffer, in the display's format.
    const UniqueDC bufferDC(CreateCompatibleDC(0));
    const UniqueGdiObject bitmap(CreateCompatibleBitmap(0, p.width, p.height));
    // Declared after the DC and the bitmap so that it is undone first; a bitmap still selected
    // into a DC cannot be deleted.
    const ScopedSelect selected(bufferDC.get(), bitmap.get());
    const HDC buffer = bufferDC.get();
    ToolTipGeometry::Regions shape = ToolTipGeometry::regions(p);
    // The window owns its shape once it is set.
    if (shape.window && SetWindowRgn(tip, shape.window.get(), true))
        shape.window.release();
    paint(buffer, p, shape.border.get());
    blend(buffer, p);

    ShowWindow(tip, SW_SHOWNOACTIVATE);
    {
        // The window DC starts at the window's corner, not the client area's, matching the
        // buffer's coordinates.
        const BorrowedDC<desktop::HWND, desktop::ReleaseDC> windowDC(tip, desktop::GetWindowDC(tip));
        BitBlt(windowDC.get(), 0, 0, p.width, p.height, buffer, 0, 0, SRCCOPY);
    }
    // Hooked last, so a tooltip closed while still opening does not clear Alive, but one that was
    // shown does.
    hook(tip, WM_DESTROY);
}

// Paints from back to front: background, frame, icon, texts. A later step covers an earlier one,
// so the order matters.
void clsToolTip::paint(HDC dc, const ToolTipGeometry::Placement& p, HRGN border)
{
    const RECT all { 0, 0, p.width, p.height };
    if (BackStyle == 1) {
        const UniqueGdiObject brush(CreateSolidBrush(resolved(BackColor)));
        FillRect(dc, &all, brush.get());
    } else if (BackStyle == 4) {
        if (platform::ole::hasPicture(Picture)) {
            const UniqueGdiObject brush(CreatePatternBrush(Picture->Handle()));
            FillRect(dc, &all, brush.get());
        }
    } else {
        paintGradient(dc, p);
    }
    const UniqueGdiObject frame(CreateSolidBrush(resolved(TextColor)));
    FrameRgn(dc, border, frame.get(), 1, 1);
    // Keeps the background visible between the letters.
    SetBkMode(dc, TRANSPARENT);
    // A positive p.sy moves the contents down by that amount; otherwise they start at the top.
    const int32_t y0 = p.sy > 0 ? p.sy : 0;
    if (icon_ >= 1 && icon_ <= 3) {
        const HICON system = LoadCommonControlsIcon(icon_, IconSize >= 25);
        DrawIconEx(dc, 12, 8 + y0, system, IconSize, IconSize, 0, 0, DI_NORMAL);
        // Icons 1 to 3 are loaded here and so freed here; any other handle belongs to the caller
        // and is only drawn.
        DestroyIcon(system);
    } else if (icon_ != 0) {
        DrawIconEx(dc, 12, 8 + y0, static_cast<HICON>(icon_), IconSize, IconSize, 0, 0, DI_NORMAL);
    }
    paintTexts(dc, p);
}

// Positions are kept as doubles because halves occur, and are rounded once when the rectangle is
// built.
void clsToolTip::paintTexts(HDC dc, const ToolTipGeometry::Placement& p)
{
    const double y0 = p.sy > 0 ? p.sy : 0;
    const bool icon = icon_ != 0;
    SetTextColor(dc, resolved(TextColor));
    const auto draw = [&](const std::string& text, bool bold, double x, double y) {
        Font->Bold(bold);
        const ScopedSelect selected(dc, Font->hFont());
        RECT r { static_cast<LONG>(roundHalfEven(x)), static_cast<LONG>(roundHalfEven(y)), p.width,
            p.height };
        DrawText(dc, text, &r, DT_NOCLIP);
    };
    if (icon)
        draw(title_, true, 20 + IconSize + y0, y0 + IconSize / 2.0 + 1);
    else
        draw(title_, true, 10, y0 + 6);
    // The title's height, measured again in the plain font.
    Font->Bold(false);
    RECT m {};
    {
        const ScopedSelect selected(dc, Font->hFont());
        DrawText(dc, title_, &m, DT_CALCRECT);
    }
    const double h = m.bottom - m.top;
    // With y0 0, a title height of 13 and a 16-pixel icon, below is 29 and the text starts at 34;
    // without the icon it is 16 and 21. With no title but the same height, below is 1.5, and 6.5
    // rounds to the even 6.
    const double below = hasTitle() ? (icon ? h + IconSize : h + 3) : h / 2 - 5 + (icon ? IconSize : 0);
    draw(text_, false, 10, y0 + 5 + below);
}

void clsToolTip::paintGradient(HDC dc, const ToolTipGeometry::Placement& p)
{
    const COLORREF start = resolved(GradientColorStart), end = resolved(GradientColorEnd);
    // The properties now hold plain RGB values until resetLook restores the defaults.
    GradientColorStart = start;
    GradientColorEnd = end;
    const bool across = BackStyle == 2;
    const int32_t n = across ? p.width : p.height;
    // A COLORREF has red in its lowest byte, so the shifts 0, 8 and 16 give red, green and blue.
    const auto channel = [](COLORREF c, int shift) { return static_cast<float>((c >> shift) & 0xFF); };
    float step[3], from[3];
    for (int k = 0; k < 3; ++k) {
        from[k] = channel(start, 8 * k);
        step[k] = (channel(end, 8 * k) - from[k]) / static_cast<float>(n);
    }
    // The line at i == n lies just outside the image, so the last visible one is a step short of
    // the end colour.
    for (int32_t i = 0; i <= n; ++i) {
        BYTE rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = static_cast<BYTE>(
                std::clamp(roundHalfEven(from[k] + step[k] * static_cast<float>(i)), 0.0, 255.0));
        const UniqueGdiObject pen(CreatePen(PS_SOLID, 1, RGB(rgb[0], rgb[1], rgb[2])));
        // Released before the pen, which must not be deleted while selected.
        const ScopedSelect selected(dc, pen.get());
        if (across) {
            MoveToEx(dc, i, 0, nullptr);
            // LineTo leaves out its end point, so p.height still reaches the last row.
            LineTo(dc, i, p.height);
        } else {
            MoveToEx(dc, 0, i, nullptr);
            LineTo(dc, p.width, i);
        }
    }
}

// Mixes the finished image with the screen behind it, channel by channel. If the screen cannot be
// copied, the function returns early and the tooltip stays opaque.
void clsToolTip::blend(HDC dc, const ToolTipGeometry::Placement& p)
{
    // At full opacity every byte keeps the tooltip's value: there is nothing
    // to read from the screen.
    if (opacity_ >= 100)
        return;
    // Built once, at the first opening below full opacity, and then shared by all tooltips.
    static const BlendTables tables;
    // The screen behind the window, read before the window shows.
    const UniqueGdiObject screen(CreateCompatibleBitmap(0, p.width, p.height));
    if (!screen)
        return;
    {
        const UniqueDC copy(CreateCompatibleDC(0));
        const ScopedSelect selected(copy.get(), screen.get());
        // Window 0 stands for the whole screen, so the source position is in screen coordinates.
        const BorrowedDC<desktop::HWND, desktop::ReleaseDC> shown(0, desktop::GetDC(0));
        if (!BitBlt(
                copy.get(), 0, 0, p.width, p.height, shown.get(), windowRect_.left, windowRect_.top, SRCCOPY))
            return;
    }
    BITMAPINFO info {};
    info.bmiHeader.biWidth = p.width;
    // A negative height puts the top row first. Both images are read with this header, so one
    // index means the same pixel in both, and 32-bit rows need no padding beyond the 4 bytes per
    // pixel allocated below.
    info.bmiHeader.biHeight = -p.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    const size_t count = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    std::vector<uint8_t> tip(count * 4), behind(count * 4);
    const HBITMAP image = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_CURRENT_BITMAP));
    GetDIBits(dc, image, 0, static_cast<UINT>(p.height), tip.data(), &info, DIB_RGB_COLORS);
    {
        const UniqueDC source(CreateCompatibleDC(0));
        GetDIBits(
            source.get(), screen.get(), 0, static_cast<UINT>(p.height), behind.data(), &info, DIB_RGB_COLORS);
    }
    // The shares add up to 100: at opacity 70, a tooltip value of 200 over a screen value of 100
    // gives 140 + 30 = 170.
    const uint8_t a = opacity_, rest = static_cast<uint8_t>(100 - opacity_);
    for (size_t i = 0; i < count * 4; i += 4) {
        for (size_t k = 0; k < 3; ++k)
            tip[i + k] = tables.sum[tables.scaled[tip[i + k]][a]][tables.scaled[behind[i + k]][rest]];
        // The fourth byte carries no colour in this format, so it is copied instead of blended.
        tip[i + 3] = behind[i + 3];
    }
    SetDIBits(dc, image, 0, static_cast<UINT>(p.height), tip.data(), &info, DIB_RGB_COLORS);
}
