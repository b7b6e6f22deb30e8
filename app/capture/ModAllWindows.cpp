/*
 * Fills state.WindowTable by walking the desktop's windows twice, each pass with its own filter,
 * and handing the matches to AddWindowRow. The table keeps one blank row at its end for the next
 * match, so a reader has to leave out the last row.
 */
#include "app/capture/ModAllWindows.h"

using namespace platform::desktop;

namespace ModAllWindows {

namespace {

constexpr std::int32_t kVisibleBordered = WS_VISIBLE | WS_BORDER;

} // namespace

void ListWindows(CaptureState& state)
{
    // Old rows go, and the blank row that AddWindowRow writes into through back() is created.
    state.WindowTable.assign(1, WindowRow {});
    EnumWindows([&](HWND hwnd) { return EnumTopWindowsProc(state, hwnd); });
    EnumWindows([&](HWND hwnd) { return EnumBorderedWindowsProc(state, hwnd); });
}

bool EnumTopWindowsProc(CaptureState& state, HWND hwnd)
{
    if (IsWindowVisible(hwnd) && GetParent(hwnd) == 0 && GetWindowLong(hwnd, GWL_HWNDPARENT) == 0
        && !IsIconic(hwnd))
        AddWindowRow(state, hwnd, 0);
    // True keeps the enumeration going, also after a window that was passed over.
    return true;
}

bool EnumBorderedWindowsProc(CaptureState& state, HWND hwnd)
{
    if ((GetWindowLong(hwnd, platform::ui::GWL_STYLE) & kVisibleBordered) == kVisibleBordered
        && !IsIconic(hwnd))
        AddWindowRow(state, hwnd, 0);
    return true;
}

void AddWindowRow(CaptureState& state, HWND hwnd, int32_t keepUntitled)
{
    const std::string className = GetClassName(hwnd, 64);
    std::string title;
    const int length = GetWindowTextLength(hwnd);
    // The count includes the terminator: a length of 256 asks for 257, the whole title, while 257
    // asks for 256 and gives 255 characters.
    if (length > 0)
        title = GetWindowText(hwnd, (length > 256 ? 255 : length) + 1);
    if (title.empty() && keepUntitled == 0)
        return;
    WindowRow& row = state.WindowTable.back();
    row[0] = std::to_string(hwnd);
    row[1] = className;
    row[2] = title;
    // Appending may move the rows in memory, so the reference row must not be used after this.
    state.WindowTable.emplace_back();
}

} // namespace ModAllWindows
