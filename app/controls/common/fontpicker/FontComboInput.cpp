/*
 * Handles mouse, wheel, keyboard and focus for the font picker. A press on the face toggles the
 * list; inside the list, moves show a preview, a press marks a font and the release picks it.
 * Wheel and navigation keys only change the scroll bar's value, and scrollChanged turns that into
 * a new page and preview. Rows are counted from the top of the list window with the recent names
 * first, and rowEntry and rowIndex translate them into entries and font indexes.
 */
#include "app/controls/common/fontpicker/FontCombo.h"

#include "app/controls/common/fontpicker/FontNames.h"
#include "platform/desktop/Desktop.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/ScrollBar.h"
#include "platform/forms/Shape.h"
#include "platform/forms/Timer.h"
#include "platform/forms/ToolWindows.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

using namespace platform::forms;

namespace {

constexpr int16_t kLeftButton = 1;
constexpr int16_t kWheelRows = 3;

enum Key : int16_t {
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Up = 38,
    Down = 40,
    LetterA = 65,
    LetterZ = 90,
};

} // namespace

bool FontCombo::listOpen() const
{
    return picList_ && picList_->Visible();
}

void FontCombo::CloseList()
{
    picList_->Visible(false);
    picPreview_->Visible(false);
    tmrFocus_->Enabled(false);
    state_.ListClosed = true;
    // Forgets a press in progress, so that a release arriving after the close picks nothing.
    pressedIndex_ = -1;
    pressWatch_.reset();
}

void FontCombo::pressedSomewhere(platform::ui::Hwnd window, platform::ui::POINT screen)
{
    // The face toggles the list itself, also where its press goes on to
    // the form beneath; presses on the list pick.
    platform::gdi::RECT face {};
    platform::desktop::GetWindowRect(hWnd(), &face);
    const bool onFace
        = screen.x >= face.left && screen.x < face.right && screen.y >= face.top && screen.y < face.bottom;
    if (onFace || window == picList_->hWnd() || window == vScroll1_->hWnd() || window == picPreview_->hWnd())
        return;
    if (listOpen())
        CloseList();
}

// With 4 recent names, row 6 is PageRows[2]. The pointer goes into the live lists, so it must not
// be kept across a redraw or a change of the recent names.
const RecentEntry* FontCombo::rowEntry(int32_t row) const
{
    const int32_t recent = RecentCount();
    if (row < 0)
        return nullptr;
    if (row < recent)
        return &recentList()[static_cast<size_t>(row)];
    if (static_cast<size_t>(row - recent) < state_.PageRows.size())
        return &state_.PageRows[static_cast<size_t>(row - recent)];
    return nullptr;
}

// Gives -1 for spare page rows, whose index text is empty, and for entries whose stored index no
// longer lies in the font list.
int32_t FontCombo::rowIndex(int32_t row) const
{
    const RecentEntry* entry = rowEntry(row);
    if (!entry || entry->IndexText.empty())
        return -1;
    const int32_t index = std::stoi(entry->IndexText);
    return index >= 0 && static_cast<size_t>(index) < state_.FontList.size() ? index : -1;
}

int32_t FontCombo::rowAt(float y) const
{
    return static_cast<int32_t>(std::floor(y)) / rowHeight();
}

void FontCombo::listMouseDown(float y)
{
    // The font is fixed at the press: a release over another row still picks this one.
    pressedIndex_ = rowIndex(rowAt(y));
    if (pressedIndex_ >= 0)
        listIndex_ = static_cast<int16_t>(pressedIndex_);
}

void FontCombo::listMouseUp()
{
    if (pressedIndex_ < 0)
        return;
    std::string name = state_.FontList[static_cast<size_t>(listIndex_)];
    recent_.AddToRecent(name, listIndex_, props_.RecentMax);
    // The list is closed and the face redrawn before the event, so its handler meets the control
    // in its final state.
    CloseList();
    DrawFace(0, true);
    SelectedFontChanged(name);
}

void FontCombo::listMouseMove(float y)
{
    // While the timer started by typedLetter runs, pointer moves must not pull the box away from
    // the typed match.
    if (tmrAutoText_->Enabled())
        return;
    const int32_t row = rowAt(y);
    if (rowIndex(row) < 0)
        return;
    moveSelBox(row);
    ShowFontPreview(rowEntry(row)->Name);
}

void FontCombo::listWheel(int16_t delta)
{
    if (!props_.UseMouseWheel)
        return;
    VScrollBar& bar = *vScroll1_;
    if (delta < 0)
        bar.Value(static_cast<int16_t>(std::min<int32_t>(bar.Value() + kWheelRows, bar.Max())));
    else
        bar.Value(static_cast<int16_t>(std::max<int32_t>(bar.Value() - kWheelRows, 0)));
}

void FontCombo::scrollChanged()
{
    // FillPageRows sets the bar during a draw; without this test that change would enter DrawList
    // again.
    if (state_.Repainting)
        return;
    state_.HotIndex = vScroll1_->Value();
    DrawList();
    // The hot index equals the bar value here, so the preview shows the first row of the page.
    if (const RecentEntry* entry = rowEntry(state_.HotIndex - vScroll1_->Value() + RecentCount()))
        ShowFontPreview(entry->Name);
}

void FontCombo::listKeyDown(int16_t keyCode)
{
    VScrollBar& bar = *vScroll1_;
    const int32_t value = bar.Value();
    const int32_t max = bar.Max();
    const int32_t large = bar.LargeChange();
    int32_t next = value;
    switch (keyCode) {
    case Up:
        next = value > 0 ? value - 1 : value;
        break;
    case Down:
        next = value < max ? value + 1 : value;
        break;
    case PageUp:
        // From 5 with a page step of 6 this gives 0; from 7 it gives 1.
        next = value - large < 1 ? 0 : value - large;
        break;
    case PageDown:
        next = value + large >= max ? max : value + large;
        break;
    case Home:
        next = 0;
        break;
    case End:
        next = max;
        break;
    default:
        return;
    }
    bar.Value(static_cast<int16_t>(next));
}

// Searches by the letters typed so far. The same single letter again steps to the next match: "a",
// then "a", looks for "a*" from the following index, whereas "a", then "r", looks for "ar*" from
// the current one. If nothing follows, the search restarts at 0, and if that fails too the typed
// text is dropped.
void FontCombo::typedLetter(char letter)
{
    const bool same = state_.TypedText == std::string(1, letter);
    if (!same)
        state_.TypedText += letter;
    // The letters are literal: only a to z reach the pattern.
    const std::string pattern = state_.TypedText + "*";
    VScrollBar& bar = *vScroll1_;
    const auto select = [&](int16_t index, int32_t interval) {
        // Switched off and on again so that the full interval runs from the latest letter.
        tmrAutoText_->Enabled(false);
        listIndex_ = index;
        bar.Value(static_cast<int16_t>(std::min<int32_t>(index, bar.Max())));
        tmrAutoText_->Interval(interval);
        tmrAutoText_->Enabled(true);
    };
    if (const int16_t index = FontExist(pattern, static_cast<int16_t>(same ? listIndex_ + 1 : listIndex_));
        index >= 0) {
        select(index, same ? 800 : 1500);
        // Near the end of the list the bar stops at its maximum, so the match is not the top row:
        // index 95 with a value of 80 and 4 recent names is row 19.
        moveSelBox(index - bar.Value() + RecentCount());
    } else if (const int16_t first = FontExist(pattern, 0); first >= 0) {
        select(first, 1500);
    } else {
        state_.TypedText.clear();
    }
}

void FontCombo::UserControl_KeyDown(int16_t& KeyCode, int16_t Shift)
{
    if (listOpen()) {
        listKeyDown(KeyCode);
        if (!props_.Sorted)
            return;
        // Key codes 65 to 90 map onto lower-case letters: 67 gives 'a' + 2, which is 'c'.
        if (KeyCode >= LetterA && KeyCode <= LetterZ)
            typedLetter(static_cast<char>('a' + (KeyCode - LetterA)));
    }
    int16_t shift = Shift;
    KeyDown(KeyCode, shift);
}

void FontCombo::UserControl_KeyUp(int16_t& KeyCode, int16_t Shift)
{
    int16_t shift = Shift;
    KeyUp(KeyCode, shift);
}

void FontCombo::UserControl_KeyPress(int16_t& KeyAscii)
{
    KeyPress(KeyAscii);
}

void FontCombo::UserControl_Click()
{
    Click();
}

void FontCombo::UserControl_DblClick()
{
    DblClick();
}

void FontCombo::UserControl_MouseDown(int16_t Button, int16_t Shift, float X, float Y)
{
    if (Button == kLeftButton) {
        const platform::gdi::RECT& r = state_.FaceRect;
        state_.Pressed = X >= r.left && X < r.right && Y >= r.top && Y < r.bottom;
        if (state_.Pressed) {
            DrawFace(2, true);
            // pressedSomewhere leaves presses on the face alone; if it closed the list first, this
            // toggle would open it again.
            if (listOpen())
                CloseList();
            else
                OpenList();
        }
    }
    MouseDown(Button, Shift, X, Y);
}

void FontCombo::UserControl_MouseMove(int16_t Button, int16_t Shift, float X, float Y)
{
    if (Button == 0)
        DrawFace(1, true);
    MouseMove(Button, Shift, X, Y);
}

void FontCombo::UserControl_MouseUp(int16_t Button, int16_t Shift, float X, float Y)
{
    if (state_.Pressed) {
        // The press left state 2 behind, so the change to 0 redraws without force.
        DrawFace(0, false);
        state_.Pressed = false;
    }
    MouseUp(Button, Shift, X, Y);
}

void FontCombo::UserControl_Hover(bool Inside)
{
    // The hot look ends when the pointer leaves the face.
    if (!Inside)
        DrawFace(0, false);
}

void FontCombo::UserControl_GotFocus()
{
    state_.HasFocus = true;
    focusBox_->Visible(props_.ShowFocus);
}

void FontCombo::UserControl_LostFocus()
{
    state_.HasFocus = false;
    focusBox_->Visible(false);
}
