/*
 * Finds the task bar among the top-level windows and derives the requested measure from its screen
 * rectangle. The keyword is normalised first, and an empty one ends the call before any window
 * search. The bar is looked up afresh on each call, so a moved bar is noticed.
 */
#include "app/foundation/ModTaskBar.h"

#include "platform/desktop/Desktop.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string trimmedUpper(std::string_view text)
{
    // Just spaces are trimmed; a tab stays and makes the keyword unknown.
    const auto blank = [](unsigned char c) { return c == ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::string upper(text);
    std::transform(
        upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
            [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// The first top-level window of the dock's class with an empty title, as a
// search by class and title finds it; 0 without one.
platform::desktop::HWND findTaskBar()
{
    using namespace platform::desktop;
    HWND found = 0;
    EnumWindows([&found](HWND hwnd) {
        if (equalsIgnoringCase(GetClassName(hwnd, 256), "Shell_traywnd") && GetWindowTextLength(hwnd) == 0) {
            found = hwnd;
            // Returning false stops the enumeration, so the first match is kept.
            return false;
        }
        return true;
    });
    return found;
}

// Tells the docked edge from the corner position: 1 left, 2 top-left corner off the left edge, 3
// top, 4 bottom. On a 1920 x 1080 screen, (0, 0, 60, 1080) gives 1, (1860, 0, 1920, 1080) gives 2,
// (0, 0, 1920, 40) gives 3 and (0, 1040, 1920, 1080) gives 4.
int32_t alignment(const platform::desktop::RECT& r)
{
    if (r.top <= 0 && r.left <= 0) {
        if (r.right < r.bottom)
            return 1;
        if (r.right > r.bottom)
            return 3;
        return 0;
    }
    if (r.top <= 0 && r.left > 0)
        return 2;
    if (r.left <= 0 && r.top > 0)
        return 4;
    return 0;
}

} // namespace

int32_t GetTaskBarMetric(std::string_view keyword)
{
    const std::string key = trimmedUpper(keyword);
    if (key.empty())
        return 0;
    platform::desktop::RECT r {};
    // A missing bar or a failed query leaves the rectangle at zeros, which makes every keyword
    // answer 0, "ALIGN" included since right equals bottom.
    if (const platform::desktop::HWND bar = findTaskBar(); bar && !platform::desktop::GetWindowRect(bar, &r))
        r = {};
    if (key == "TOP")
        return r.top;
    if (key == "LEFT")
        return r.left;
    if (key == "HEIGHT")
        return r.bottom - r.top;
    if (key == "WIDTH")
        return r.right - r.left;
    if (key == "ALIGN")
        return alignment(r);
    return 0;
}
