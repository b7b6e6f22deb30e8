// The window and monitor calls: the program's windows answer from the
// window layer, every other window from the backend.
#include "platform/desktop/Desktop.h"

#include "platform/core/Cp1252.h"
#include "platform/desktop/internal/PrimaryMonitor.h"
#include "platform/desktop/internal/WindowAtPoint.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

namespace platform::desktop {

namespace {

// Handle 0 is never the root, even if the backend answers 0 for its root window.
bool isRootWindow(HWND hwnd)
{
    return hwnd != 0 && hwnd == backend().rootWindow();
}

// Gives nothing for 0 and for the program's own windows, so callers have to ask the window layer
// first and take an empty result as "no such window".
std::optional<WindowFacts> foreignFacts(HWND hwnd)
{
    if (hwnd == 0 || ui::isOwnWindow(hwnd))
        return std::nullopt;
    return backend().window(hwnd);
}

RECT rootRect()
{
    const SIZE size = backend().screenSize();
    return { 0, 0, size.cx, size.cy };
}

// As an ANSI buffer of bufferSize bytes holds the text: every character is
// one byte of the code page (or its '?'), so the count is in characters.
std::string fittedText(const std::string& text, int bufferSize)
{
    // One byte is kept for the terminating NUL, so a buffer of 1 holds no text.
    if (bufferSize <= 1)
        return {};
    // The offsets hold one entry for each character and one for the end, hence the - 1. Cutting at
    // starts[keep] never splits a UTF-8 sequence: "äbc" with a buffer of 3 keeps 2 characters,
    // which are 3 bytes.
    const std::vector<size_t> starts = core::characterOffsets(text);
    const size_t characters = starts.size() - 1;
    const size_t keep = std::min(characters, static_cast<size_t>(bufferSize - 1));
    return text.substr(0, starts[keep]);
}

std::string windowText(HWND hwnd)
{
    if (ui::isOwnWindow(hwnd))
        return ui::ownWindowText(hwnd);
    const auto facts = foreignFacts(hwnd);
    return facts ? facts->title : std::string();
}

// The program's windows are one client of the system.
DWORD ownThread()
{
    return static_cast<DWORD>(getpid());
}

// Goes depth first, each window before its children. The children are asked for only after the
// callback has returned for their parent, and a false from the callback at any depth ends the
// whole walk.
bool walkDescendants(const std::vector<HWND>& windows, const WNDENUMPROC& callback)
{
    for (HWND hwnd : windows) {
        if (!callback(hwnd))
            return false;
        const std::vector<HWND> children
            = ui::isOwnWindow(hwnd) ? ui::ownChildWindows(hwnd) : backend().childWindows(hwnd);
        if (!walkDescendants(children, callback))
            return false;
    }
    return true;
}

// The backend's top-level windows, with the program's own at the top where
// the backend does not have them (the in-memory desktop never does).
std::vector<HWND> enumeratedTopLevel()
{
    // An own window that the backend lists keeps its place there and is not added again, so no
    // callback sees it twice.
    std::vector<HWND> listed = backend().topLevelWindows();
    std::vector<HWND> windows;
    for (HWND own : ui::ownTopLevelWindows())
        if (std::find(listed.begin(), listed.end(), own) == listed.end())
            windows.push_back(own);
    windows.insert(windows.end(), listed.begin(), listed.end());
    return windows;
}

// A monitor handle is a position in this list plus one: handle 1 is entry 0, and 0 is no monitor.
struct MonitorList {
    std::vector<Monitor> monitors; // of the last enumeration
};

MonitorList& lastEnumeration()
{
    static MonitorList list;
    return list;
}

} // namespace

RECT primaryMonitorRect()
{
    const auto monitors = backend().monitors();
    // Falls back in two steps: the whole screen when the backend lists no monitors, the first
    // monitor when none is marked primary.
    if (!monitors || monitors->empty())
        return rootRect();
    const auto primary
        = std::find_if(monitors->begin(), monitors->end(), [](const Monitor& m) { return m.primary; });
    return primary != monitors->end() ? primary->rect : monitors->front().rect;
}

HWND GetDesktopWindow()
{
    return backend().rootWindow();
}

HWND GetForegroundWindow()
{
    // The in-memory desktop does not know the program's windows.
    if (const HWND foreground = backend().foregroundWindow())
        return foreground;
    return ui::GetActiveWindow();
}

bool SetForegroundWindow(HWND hwnd)
{
    // For an own window this sets the focus and reports success without checking the outcome; for
    // others the backend's answer counts.
    if (ui::isOwnWindow(hwnd)) {
        ui::SetFocus(hwnd);
        return true;
    }
    return hwnd != 0 && backend().activate(hwnd);
}

bool IsWindow(HWND hwnd)
{
    return ui::isOwnWindow(hwnd) || isRootWindow(hwnd) || foreignFacts(hwnd).has_value();
}

bool IsWindowVisible(HWND hwnd)
{
    if (ui::isOwnWindow(hwnd))
        return ui::ownWindowVisible(hwnd);
    if (isRootWindow(hwnd))
        return true;
    const auto facts = foreignFacts(hwnd);
    return facts && facts->visible;
}

bool IsIconic(HWND hwnd)
{
    if (const auto own = ui::ownWindow(hwnd))
        return own->iconic;
    const auto facts = foreignFacts(hwnd);
    return facts && facts->iconic;
}

namespace {

// The window's frame rectangle on the screen, or its client area from
// (0, 0).
bool windowRectOf(HWND hwnd, RECT* rect, bool client)
{
    if (!rect)
        return false;
    if (ui::isOwnWindow(hwnd))
        return client ? ui::ownClientRect(hwnd, rect) : ui::ownWindowRect(hwnd, rect);
    if (isRootWindow(hwnd)) {
        *rect = rootRect();
        return true;
    }
    const auto facts = foreignFacts(hwnd);
    if (!facts)
        return false;
    // The client rectangle is in screen coordinates, so it is moved to the origin: { 10, 30, 110,
    // 80 } becomes { 0, 0, 100, 50 }.
    const RECT& c = facts->client;
    *rect = client ? RECT { 0, 0, c.right - c.left, c.bottom - c.top } : facts->rect;
    return true;
}

} // namespace

bool GetWindowRect(HWND hwnd, RECT* rect)
{
    return windowRectOf(hwnd, rect, false);
}

bool GetClientRect(HWND hwnd, RECT* rect)
{
    return windowRectOf(hwnd, rect, true);
}

bool ClientToScreen(HWND hwnd, POINT* point)
{
    if (!point)
        return false;
    if (const auto own = ui::ownWindow(hwnd)) {
        point->x += own->clientOrigin.x;
        point->y += own->clientOrigin.y;
        return true;
    }
    // The root starts at (0, 0), so its client coordinates already are screen coordinates.
    if (isRootWindow(hwnd))
        return true;
    const auto facts = foreignFacts(hwnd);
    if (!facts)
        return false;
    point->x += facts->client.left;
    point->y += facts->client.top;
    return true;
}

std::string GetClassName(HWND hwnd, int bufferSize)
{
    if (const auto own = ui::ownWindow(hwnd))
        return fittedText(own->className, bufferSize);
    const auto facts = hwnd ? backend().window(hwnd) : std::nullopt;
    return facts ? fittedText(facts->className, bufferSize) : std::string();
}

std::string GetWindowText(HWND hwnd, int bufferSize)
{
    return fittedText(windowText(hwnd), bufferSize);
}

int GetWindowTextLength(HWND hwnd)
{
    const std::string text = windowText(hwnd);
    // Counts characters, not UTF-8 bytes, and leaves out the NUL: a caller of GetWindowText needs
    // a buffer of this length plus one to get the full text.
    return static_cast<int>(core::characterOffsets(text).size() - 1);
}

HWND GetParent(HWND hwnd)
{
    // Answers with the owner for a top-level window and with the parent for a child; foreign
    // windows follow the same rule below, the parent going first.
    if (const auto own = ui::ownWindow(hwnd))
        return own->topLevel ? own->owner : own->parent;
    const auto facts = foreignFacts(hwnd);
    if (!facts)
        return 0;
    return facts->parent ? facts->parent : facts->owner;
}

HWND GetWindow(HWND hwnd, unsigned command)
{
    if (command != GW_OWNER)
        return 0;
    if (const auto own = ui::ownWindow(hwnd))
        return own->owner;
    const auto facts = foreignFacts(hwnd);
    // A foreign window with a parent is a child and reports no owner.
    return facts && !facts->parent ? facts->owner : 0;
}

std::int32_t GetWindowLong(HWND hwnd, int index)
{
    // This index gives the owner, not the parent, despite its name.
    if (index == GWL_HWNDPARENT)
        return static_cast<std::int32_t>(GetWindow(hwnd, GW_OWNER));
    // These four bits are worked out from the window's present state; whatever the stored style
    // word says about them is masked out before they are added.
    constexpr std::int32_t kFactBits = WS_VISIBLE | WS_BORDER | WS_MINIMIZE | WS_CHILD;
    const auto bits = [](bool visible, bool bordered, bool iconic, bool child) {
        return (visible ? WS_VISIBLE : 0) | (bordered ? WS_BORDER : 0) | (iconic ? WS_MINIMIZE : 0)
            | (child ? WS_CHILD : 0);
    };
    if (const auto own = ui::ownWindow(hwnd)) {
        const std::int32_t stored = ui::ownWindowLong(hwnd, index);
        // Every other index of an own window is answered with the stored word as it is.
        if (index != ui::GWL_STYLE)
            return stored;
        // A child's border is its own word's; a top-level window's is its frame.
        const bool bordered = own->topLevel ? own->framed : (stored & WS_BORDER) != 0;
        return (stored & ~kFactBits)
            | bits(ui::ownWindowVisible(hwnd), bordered, own->iconic, !own->topLevel);
    }
    const auto window = foreignFacts(hwnd);
    // Of a foreign window only the style is known, and of that only the four fact bits; other
    // indexes give 0.
    if (!window || index != ui::GWL_STYLE)
        return 0;
    return bits(window->visible, window->bordered, window->iconic, window->parent != 0);
}

bool EnumWindows(const WNDENUMPROC& callback)
{
    if (!callback)
        return false;
    // The loop runs over a list made beforehand, so a callback may open or close windows without
    // disturbing it, though a later handle may then be gone already.
    for (HWND hwnd : enumeratedTopLevel())
        if (!callback(hwnd))
            return false;
    return true;
}

bool EnumChildWindows(HWND parent, const WNDENUMPROC& callback)
{
    if (!callback || parent == 0)
        return false;
    // The root's walk starts from the merged top-level list, since the backend's children of the
    // root might lack the program's own windows.
    if (isRootWindow(parent))
        return walkDescendants(enumeratedTopLevel(), callback);
    if (ui::isOwnWindow(parent))
        return walkDescendants(ui::ownChildWindows(parent), callback);
    return walkDescendants(backend().childWindows(parent), callback);
}

bool EnumThreadWindows(DWORD thread, const WNDENUMPROC& callback)
{
    if (!callback)
        return false;
    for (HWND hwnd : enumeratedTopLevel()) {
        DWORD process = 0;
        // A window that is gone reports thread 0, so the test for 0 keeps a call with thread 0
        // from matching it. Windows of other threads are passed over without ending the
        // enumeration.
        if (GetWindowThreadProcessId(hwnd, &process) == thread && thread != 0 && !callback(hwnd))
            return false;
    }
    return true;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process)
{
    DWORD thread = 0;
    if (ui::isOwnWindow(hwnd)) {
        thread = ownThread();
    } else if (const auto facts = foreignFacts(hwnd)) {
        // One client is one process with one thread to the program.
        thread = facts->thread;
    }
    // The process id is the same number as the thread id, and it is written even for an unknown
    // window, as 0.
    if (process)
        *process = thread;
    return thread;
}

HWND windowAtPoint(POINT point, HWND found)
{
    // The backend may name an own window that has a more exact answer inside it, so the window
    // layer is asked again, starting from found. If it has none, found itself is returned. A
    // foreign window stays as found, because it lies over the program's windows at that point.
    if (ui::isOwnWindow(found))
        if (const HWND own = ui::ownWindowAt(point, found))
            return own;
    // The in-memory desktop does not hold the program's windows.
    if (found == 0 || isRootWindow(found))
        if (const HWND own = ui::ownWindowAt(point))
            return own;
    return found;
}

HWND WindowFromPoint(POINT point)
{
    return windowAtPoint(point, backend().windowFromPoint(point));
}

int GetWindowRgn(HWND hwnd, HRGN region)
{
    if (!region)
        return ERROR;
    // Empty means that the window is unknown or its shape cannot be told; the caller's region is
    // then left as it was. An empty list of rectangles is an answer and gives an empty region.
    std::optional<std::vector<RECT>> shape;
    if (ui::isOwnWindow(hwnd))
        shape = ui::ownWindowShape(hwnd);
    else if (foreignFacts(hwnd))
        shape = backend().windowShape(hwnd);
    if (!shape)
        return ERROR;
    // The caller's region handle stays the same and only its content is replaced: it is emptied by
    // a copy, then grows by one rectangle at a time. The temporary regions belong to this function
    // and are deleted after use.
    const gdi::HRGN empty = gdi::CreateRectRgn(0, 0, 0, 0);
    int complexity = gdi::CombineRgn(region, empty, 0, gdi::RGN_COPY);
    gdi::DeleteObject(empty);
    for (const RECT& r : *shape) {
        const gdi::HRGN part = gdi::CreateRectRgnIndirect(&r);
        // Each union overwrites the result, so the value returned describes the finished region.
        complexity = gdi::CombineRgn(region, region, part, gdi::RGN_OR);
        gdi::DeleteObject(part);
    }
    return complexity;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    // Measures the primary monitor only, while the virtual-screen metrics below measure the whole
    // screen: on a 3840-wide screen of two 1920-wide monitors this gives 1920 and
    // SM_CXVIRTUALSCREEN 3840.
    case SM_CXSCREEN: {
        const RECT r = primaryMonitorRect();
        return r.right - r.left;
    }
    case SM_CYSCREEN: {
        const RECT r = primaryMonitorRect();
        return r.bottom - r.top;
    }
    // The screen has its origin at (0, 0), as in rootRect.
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN:
        return 0;
    case SM_CXVIRTUALSCREEN:
        return backend().screenSize().cx;
    case SM_CYVIRTUALSCREEN:
        return backend().screenSize().cy;
    case SM_CMONITORS: {
        const auto monitors = backend().monitors();
        // Reports at least one monitor, in step with primaryMonitorRect, which then takes the
        // whole screen for it.
        return monitors && !monitors->empty() ? static_cast<int>(monitors->size()) : 1;
    }
    default:
        return 0;
    }
}

bool EnumDisplayMonitors(HDC hdc, const RECT* clip, const MONITORENUMPROC& callback, std::intptr_t data)
{
    auto monitors = backend().monitors();
    // The handles of an earlier enumeration are stale now.
    lastEnumeration().monitors.clear();
    if (!monitors)
        return false;
    lastEnumeration().monitors = std::move(*monitors);
    // Without a callback the call still renews the list that GetMonitorInfo reads.
    if (!callback)
        return true;
    // Walks a copy, because the callback may enumerate again and so replace the shared list in the
    // middle of the loop.
    const std::vector<Monitor> listed = lastEnumeration().monitors;
    for (size_t i = 0; i < listed.size(); ++i) {
        RECT r = listed[i].rect;
        if (clip) {
            // Cuts the monitor down to the clip: a monitor from 0 to 1920 and a clip from 1900 to
            // 2000 leave 1900 to 1920. Right and bottom are exclusive, so rectangles that only
            // touch do not count.
            r = { std::max(r.left, clip->left), std::max(r.top, clip->top), std::min(r.right, clip->right),
                std::min(r.bottom, clip->bottom) };
            if (r.left >= r.right || r.top >= r.bottom)
                continue;
        }
        // The handle comes from the position in the full list, so monitors skipped by the clip do
        // not shift the handles of later ones.
        if (!callback(static_cast<HMONITOR>(i + 1), hdc, &r, data))
            return false;
    }
    return true;
}

bool GetMonitorInfo(HMONITOR monitor, MONITORINFOEX* info)
{
    // Handles are valid only against the last EnumDisplayMonitors; before the first one the list
    // is empty and every handle fails.
    const std::vector<Monitor>& listed = lastEnumeration().monitors;
    // The size of the record without the device name is 40 bytes.
    if (!info || info->cbSize < 40 || monitor == 0 || monitor > listed.size())
        return false;
    const Monitor& m = listed[monitor - 1];
    info->rcMonitor = m.rect;
    info->rcWork = m.work;
    info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
    // A caller with the shorter record has no room for the device name, so it is written only when
    // cbSize covers it.
    if (info->cbSize >= sizeof(MONITORINFOEX)) {
        const std::string name = fittedText(m.name, static_cast<int>(sizeof info->szDevice));
        std::memset(info->szDevice, 0, sizeof info->szDevice);
        // fittedText limits characters while the UTF-8 name may have more bytes than that, hence
        // the second limit in bytes; the last byte stays 0 from the memset.
        std::memcpy(info->szDevice, name.data(), std::min(name.size(), sizeof info->szDevice - 1));
    }
    return true;
}

} // namespace platform::desktop
