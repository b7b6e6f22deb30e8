/*
 * Lays out and paints the font picker: the closed face with its drop button, the pulled-down list
 * and the sample box beside it. layoutFace fixes the pixel height and stores the face and button
 * rectangles from which DrawFace and DrawDropArrow paint. OpenList places the windows and calls
 * DrawList, which has FillPageRows choose the visible page and then prints the recent names above
 * it. The hot index, the page rows and the scroll bar value must agree, because drawing and hit
 * tests both read them. The Repainting flag stays set during a draw so that scroll bar changes
 * made here do not start another one.
 */
#include "app/controls/common/fontpicker/FontCombo.h"

#include "app/controls/common/ControlPainting.h"
#include "platform/core/Convert.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScreenObject.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Units.h"
#include "platform/gdi/Brushes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibBits.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiRaii.h"
#include "platform/gdi/Pens.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/Text.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform::gdi;
using namespace platform::forms;
using ControlPainting::rgbOf;

namespace {

constexpr uint32_t kGrayText = 0x80000011;
constexpr int kDropButtonWidth = 17;
constexpr int kScrollWidth = 18;

// The pressed counterpart of an edge: sunken outer and raised inner,
// raised and sunken, etched and bump.
UINT InvertEdge(int32_t edge)
{
    // A style outside these six gives 0, so a pressed button with such a style gets no edge flags.
    switch (edge) {
    case 2:
        return 4;
    case 4:
        return 2;
    case 5:
        return 10;
    case 10:
        return 5;
    case 6:
        return 9;
    case 9:
        return 6;
    default:
        return 0;
    }
}

// Visual styles do not exist here: a themed part never draws.
bool DrawComboThemePart()
{
    return false;
}

SIZE textExtent(HDC dc, HFONT font, const std::string& text)
{
    // The extent is measured with the font the context holds, so the font has to be selected
    // first.
    const ScopedSelect selected(dc, font);
    SIZE size {};
    GetTextExtentPoint32(dc, text, &size);
    return size;
}

// DrawText's flags of an alignment code 1..8 (else left and top).
UINT alignmentFlags(int alignment)
{
    // The index is the alignment code itself: 4, which the preview uses, gives DT_CENTER |
    // DT_VCENTER.
    static constexpr UINT kFlags[9] = { DT_LEFT, DT_CENTER, DT_RIGHT, DT_VCENTER, DT_CENTER | DT_VCENTER,
        DT_RIGHT | DT_VCENTER, DT_BOTTOM, DT_BOTTOM | DT_CENTER, DT_BOTTOM | DT_RIGHT };
    return alignment >= 1 && alignment <= 8 ? kFlags[alignment] : DT_LEFT;
}

void DrawTextInRect(
    HDC dc, const std::string& text, RECT rect, int alignment, bool multiLine, bool wordWrap, bool ellipsis)
{
    // DT_VCENTER and DT_BOTTOM work only together with DT_SINGLELINE, so multi-line text starts at
    // the top whatever the code says.
    UINT flags = alignmentFlags(alignment) | DT_NOCLIP;
    if (!multiLine)
        flags |= DT_SINGLELINE;
    if (multiLine && wordWrap)
        flags |= DT_WORDBREAK;
    if (ellipsis)
        flags |= DT_WORD_ELLIPSIS;
    DrawText(dc, text, &rect, flags);
}

void fill(HDC dc, RECT rect, uint32_t color)
{
    const UniqueGdiObject brush(CreateSolidBrush(rgbOf(color)));
    FillRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
}

} // namespace

void FontCombo::layoutFace()
{
    if (props_.XPStyle) {
        borderWidth_ = 1;
        extraWidth_ = 2;
    } else {
        extraWidth_ = 0;
        // Edges 2 and 4 count as one pixel and the other nonzero styles as two, so the default
        // style 10 gives 2.
        borderWidth_
            = props_.BorderStyle == 0 ? 0 : (props_.BorderStyle == 2 || props_.BorderStyle == 4 ? 1 : 2);
    }
    const int32_t c = borderWidth_;
    const int32_t b = extraWidth_;
    const int32_t xHeight = textExtent(hDC(), Font()->hFont(), "X").cy;
    // With a border of 2, a text height of 13 and no extra width this is 2 * 2 + 13 + 4 + 0 = 21.
    // The height is compared before it is set because a resize leads back here through
    // UserControl_Resize, and the comparison ends that round.
    const int32_t height = 2 * c + xHeight + 4 + b;
    if (pixelHeight() != height)
        setPixelGeometry(pixelLeft(), pixelTop(), pixelWidth(), height);
    if (pixelWidth() < twipsToPixels(600))
        setPixelGeometry(pixelLeft(), pixelTop(), twipsToPixels(600), pixelHeight());
    // Read after both geometry changes, since all the rectangles below depend on the final client
    // size.
    const int32_t w = clientWidthPixels();
    const int32_t h = clientHeightPixels();
    // With w = 150, c = 2 and b = 0 the box starts at 3 and is 128 wide, so it ends at 131, where
    // the button begins (150 - 2 - 17). A very small control gets a size of 0 instead of a
    // negative one.
    focusBox_->Move(c + 1, c + 1, std::max(0, w - c - 20 + b), std::max(0, h - 2 * c - 1));
    state_.FaceRect = { 0, 0, w, h };
    state_.DropButtonRect = { w - c - kDropButtonWidth, c, w - c, h - c };
    // Forced, because the rectangles may have changed while the face state has not.
    DrawFace(0, true);
}

void FontCombo::UserControl_Resize()
{
    // A resize that arrives before the focus box exists is ignored; layoutFace would dereference
    // it.
    if (focusBox_)
        layoutFace();
}

// Paints the face in state 0 (normal), 1 (pointer over it) or 2 (pressed). An enabled face already
// in the requested state is left alone unless force is set; a disabled one is repainted at each
// call and looks the same in all states.
void FontCombo::DrawFace(int32_t faceState, bool force)
{
    Control::Enabled(props_.Enabled);
    // The probe returns false, so the first draw clears XPStyle, and a later layoutFace takes its
    // border width from BorderStyle.
    props_.XPStyle = props_.XPStyle && DrawComboThemePart();
    const HDC dc = hDC();
    const std::string text
        = !state_.FontList.empty() && Ambient().UserMode ? SelectedFont() : Ambient().DisplayName;
    const int32_t h = clientHeightPixels();
    const int32_t xHeight = textExtent(dc, Font()->hFont(), "X").cy;
    // Print uses the control's current colour, so that is set for the text and then put back to
    // the property. With a client height of 21 and a text height of 13 the text starts at y = (21
    // - 13) / 2 - 1 = 3.
    const auto printText = [&](uint32_t color) {
        ForeColor(color);
        CurrentX(4);
        CurrentY((h - xHeight) / 2 - 1);
        Print(text);
        ForeColor(props_.ForeColor);
    };
    RECT face = state_.FaceRect;
    RECT button = state_.DropButtonRect;
    const UniqueGdiObject brush(CreateSolidBrush(rgbOf(props_.ButtonBackColor)));
    if (!props_.Enabled) {
        Cls();
        FillRect(dc, &button, static_cast<HBRUSH>(brush.get()));
        DrawEdge(dc, &face, static_cast<UINT>(props_.BorderStyle), BF_RECT);
        DrawEdge(dc, &button, static_cast<UINT>(props_.ButtonBorderStyle), BF_RECT);
        printText(kGrayText);
        DrawDropArrow(-1);
        state_.LastState = faceState;
        Refresh();
        return;
    }
    if (faceState == state_.LastState && !force)
        return;
    Cls();
    printText(props_.ForeColor);
    DrawEdge(dc, &face, static_cast<UINT>(props_.BorderStyle), BF_RECT);
    // The fill comes before the edge, which it would otherwise paint over.
    FillRect(dc, &button, static_cast<HBRUSH>(brush.get()));
    DrawEdge(dc, &button,
        faceState == 2 ? InvertEdge(props_.ButtonBorderStyle) : static_cast<UINT>(props_.ButtonBorderStyle),
        BF_RECT);
    DrawDropArrow(faceState == 1 ? static_cast<int64_t>(props_.ButtonOverColor) : -1);
    state_.LastState = faceState;
    Refresh();
}

// A color of -1 means the button's own text colour. The parameter is 64 bits wide so that -1
// cannot be mistaken for a 32-bit colour. Grey wins over both when the control is disabled.
void FontCombo::DrawDropArrow(int64_t color)
{
    uint32_t ole = color == -1 ? props_.ButtonForeColor : static_cast<uint32_t>(color);
    if (!props_.Enabled)
        ole = kGrayText;
    const COLORREF rgb = rgbOf(ole);
    const RECT& r = state_.DropButtonRect;
    const int cx = r.left + (r.right - r.left) / 2;
    const int cy = r.top + (r.bottom - r.top) / 2;
    // Four rows of 7, 5, 3 and 1 pixels make a triangle pointing down, centred on cx.
    for (int row = 0; row < 4; ++row)
        for (int x = cx - 3 + row; x <= cx + 3 - row; ++x)
            SetPixel(hDC(), x, cy - 1 + row, rgb);
}

int32_t FontCombo::highestTop() const
{
    // 100 fonts on a page of 20 rows give 80; a list shorter than the page gives 0 and cannot
    // scroll.
    return std::max<int32_t>(0, static_cast<int32_t>(state_.FontList.size()) - props_.ComboFontCount);
}

void FontCombo::OpenList()
{
    state_.ListClosed = false;
    RECT face {};
    platform::desktop::GetWindowRect(hWnd(), &face);
    const int32_t rowH = rowHeight();
    const int32_t listHeight = (props_.ComboFontCount + RecentCount()) * rowH + 2;
    const int32_t listWidth = static_cast<int32_t>(platform::core::roundHalfEven(props_.ComboWidth));
    const int32_t screenHeight = twipsToPixels(Screen().Height());
    // The list drops below the face only if it ends above the screen's bottom. On a screen 1080
    // high, a face ending at 900 with a list of 300 would reach 1200, so the list goes above the
    // face.
    const int32_t top = screenHeight > face.bottom + listHeight ? face.bottom : face.top - listHeight;
    picList_->Move(face.left, top, listWidth, listHeight);
    const int32_t innerW = picList_->clientWidthPixels();
    const int32_t innerH = picList_->clientHeightPixels();
    // The bar starts beneath the recent rows, because only the page below them scrolls.
    vScroll1_->Move(innerW - kScrollWidth, RecentCount() * rowH, kScrollWidth, innerH - RecentCount() * rowH);
    picPreview_->Move(face.left + listWidth, top);
    picList_->Visible(true);
    picList_->ZOrder(0);
    // Opening starts from the current font; FillPageRows clamps the index, so -1 shows the top of
    // the list.
    state_.HotIndex = listIndex_;
    DrawList();
    SetFocus();
    tmrFocus_->Enabled(true);
    // Reports presses while the list is open, so that one elsewhere can close it; CloseList drops
    // the watch again.
    pressWatch_ = std::make_unique<PressWatch>(
        [this](platform::ui::Hwnd w, platform::ui::POINT p, int16_t) { pressedSomewhere(w, p); });
}

// Scrolls so that the hot font is on the page and copies the page's names. A hot index of 95 with
// 100 fonts and 20 rows gives top = 80. PageRows gets ComboFontCount entries even when the fonts
// run out; the spare ones have empty names, which drawing and picking skip. Repainting is left set
// for DrawList to clear.
void FontCombo::FillPageRows()
{
    const int32_t top = std::clamp<int32_t>(state_.HotIndex, 0, highestTop());
    state_.Repainting = true;
    vScroll1_->Value(static_cast<int16_t>(top));
    state_.PageRows.assign(static_cast<size_t>(props_.ComboFontCount), {});
    for (int32_t j = 0; j < props_.ComboFontCount; ++j) {
        const int32_t index = top + j;
        if (static_cast<size_t>(index) < state_.FontList.size())
            state_.PageRows[static_cast<size_t>(j)]
                = { state_.FontList[static_cast<size_t>(index)], std::to_string(index), false };
    }
}

void FontCombo::printRow(const std::string& name, int32_t x, int32_t y, uint32_t color)
{
    PictureBox& list = *picList_;
    const HDC dc = list.hDC();
    HFONT font = list.Font()->hFont();
    if (props_.ShowFontInCombo) {
        // Row fonts are kept by name, so scrolling back does not create them again. A new name
        // yields a null entry, and a changed size, bold or italic setting makes the old one stale;
        // both are built anew.
        platform::ole::Font& rowFont = rowFonts_[name];
        if (!rowFont || rowFont->Size() != props_.ComboFontSize || rowFont->Bold() != props_.ComboFontBold
            || rowFont->Italic() != props_.ComboFontItalic) {
            rowFont
                = std::make_shared<platform::ole::StdFont>(name, props_.ComboFontSize, props_.ComboFontBold);
            rowFont->Italic(props_.ComboFontItalic);
        }
        font = rowFont->hFont();
    }
    {
        const ScopedSelect selected(dc, font);
        SetTextColor(dc, rgbOf(color));
        TextOut(dc, x, y, name);
    }
    // Kept for the separator line, which DrawList draws before its rows and therefore in the
    // colour of the last row printed earlier.
    listTextColor_ = color;
}

void FontCombo::DrawList()
{
    PictureBox& list = *picList_;
    state_.Repainting = true;
    list.Cls();
    const int32_t rowH = rowHeight();
    const int32_t recent = RecentCount();
    const int32_t fonts = static_cast<int32_t>(state_.FontList.size());
    // Set before FillPageRows, which may move the bar as far as this maximum.
    vScroll1_->Max(static_cast<int16_t>(highestTop()));
    // 100 fonts, 4 recent names and 20 rows give (99 + 4) / 20 + 1 = 6. ComboFontCount must not be
    // zero here; its property row admits 5 to 50.
    vScroll1_->LargeChange(
        static_cast<int16_t>((std::max(fonts - 1, 0) + recent) / props_.ComboFontCount + 1));
    FillPageRows();
    const HDC dc = list.hDC();
    const int32_t width = list.clientWidthPixels();
    fill(dc, { 0, 0, width, recent * rowH }, props_.RecentBackColor);
    {
        const UniqueGdiObject pen(CreatePen(PS_SOLID, 1, rgbOf(listTextColor_)));
        const ScopedSelect selected(dc, pen.get());
        MoveToEx(dc, 0, recent * rowH, nullptr);
        LineTo(dc, width, recent * rowH);
    }
    // A used font gets its own background and text colour in place of the caller's. Page rows
    // start that fill two pixels down, which keeps the separator line above the first of them
    // visible.
    const auto drawRow = [&](const RecentEntry& entry, int32_t y0, int32_t fillTop, uint32_t color) {
        if (entry.Name.empty())
            return;
        if (used_.IsUsedFont(entry.Name)) {
            fill(dc, { 0, fillTop, width, y0 + rowH }, props_.UsedBackColor);
            color = props_.UsedForeColor;
        }
        printRow(entry.Name, 2, y0 + 2, color);
    };
    for (int32_t i = 0; i < recent; ++i)
        drawRow(recentList()[static_cast<size_t>(i)], i * rowH, i * rowH, props_.RecentForeColor);
    const int32_t y0 = recent * rowH;
    for (int32_t j = 0; j < props_.ComboFontCount; ++j)
        drawRow(
            state_.PageRows[static_cast<size_t>(j)], y0 + j * rowH, y0 + j * rowH + 2, props_.ComboForeColor);
    // The box counts rows from the top of the window, recent ones included: hot index 95, bar
    // value 80 and 4 recent names give row 19.
    moveSelBox(state_.HotIndex - vScroll1_->Value() + recent);
    list.Refresh();
    state_.Repainting = false;
}

void FontCombo::moveSelBox(int32_t row)
{
    const int32_t rowH = rowHeight();
    selBox_->Move(0, row * rowH, picList_->clientWidthPixels() + 2, rowH + 2);
}

void FontCombo::ShowFontPreview(const std::string& name)
{
    // Pointer moves within one row ask for the same font again and again; the remembered name
    // avoids building the preview each time.
    if (name.empty() || !props_.ShowPreview || name == state_.LastPreviewFont)
        return;
    state_.LastPreviewFont = name;
    // A text that is empty or all spaces would show nothing, so the font's name serves as the
    // sample.
    const bool blankText = props_.PreviewText.find_first_not_of(' ') == std::string::npos;
    const std::string sample = blankText ? name : props_.PreviewText;
    PictureBox& preview = *picPreview_;
    preview.Font(std::make_shared<platform::ole::StdFont>(name, props_.PreviewSize));
    const HDC dc = preview.hDC();
    const SIZE extent = textExtent(dc, preview.Font()->hFont(), sample);
    const double screenWidth = Screen().Width();
    const int32_t border = preview.pixelWidth() - preview.clientWidthPixels();
    // Pixels become twips at 15 each, plus a margin of 200, capped at half the screen: a sample
    // 300 pixels wide needs 300 * 15 + 200 = 4700 twips. The border is added so that the client
    // area gets the full size.
    const int32_t width = twipsToPixels(std::min(extent.cx * 15.0 + 200, screenWidth / 2)) + border;
    int32_t height = twipsToPixels(extent.cy * 15.0 + 200) + border;
    const int32_t sampleHeight = height - border;
    const platform::ole::Font nameFont = std::make_shared<platform::ole::StdFont>("MS Sans Serif", 8);
    const int32_t nameHeight = props_.ShowFontName ? textExtent(dc, nameFont->hFont(), "X").cy : 0;
    height += nameHeight;
    const int32_t listLeft = picList_->pixelLeft();
    const int32_t listRight = listLeft + picList_->pixelWidth();
    // Right of the list if the width fits there, else left of it: with 220 pixels free and a width
    // of 313 it goes left.
    const int32_t left = twipsToPixels(screenWidth) - listRight >= width ? listRight : listLeft - width;
    preview.Move(left, picList_->pixelTop(), width, height);
    preview.Cls();
    const int32_t innerW = preview.clientWidthPixels();
    const int32_t innerH = preview.clientHeightPixels();
    SetTextColor(dc, rgbOf(preview.ForeColor()));
    DrawTextInRect(dc, sample, { 0, 0, innerW, sampleHeight }, 4, false, true, true);
    if (props_.ShowFontName) {
        // The band reaches one pixel past the client area at the left, right and bottom, so only
        // the top line of its frame is visible, parting the name from the sample.
        const RECT band { -1, innerH - nameHeight - 2, innerW + 1, innerH + 1 };
        {
            const ScopedSelect selected(dc, nameFont->hFont());
            DrawTextInRect(dc, name, band, 4, false, false, false);
        }
        const UniqueGdiObject brush(CreateSolidBrush(rgbOf(props_.ComboForeColor)));
        FrameRect(dc, &band, static_cast<HBRUSH>(brush.get()));
    }
    if (!preview.Visible())
        preview.Visible(true);
    preview.Refresh();
}
