/*
 * Plays a desktop in memory: screen pixels, windows, pointer, held keys and hot-key grabs. Setters
 * shape this state and the Backend calls read it; injected input changes it and is also logged in
 * order, so a key injected as down then reads as down. Windows are linked by handle: topLevel_ and
 * the children lists, top first, name entries of windows_, and addWindow and removeWindow keep
 * lists and map in step. setMonitors resizes and blackens the screen, so pixels have to be set
 * after it.
 */
#include "platform/desktop/FakeDesktop.h"

#include <algorithm>

namespace platform::desktop {

namespace {

constexpr int kVkLeftButton = 1;
constexpr int kVkRightButton = 2;
constexpr int kVkMiddleButton = 4;

// The right and bottom edges are outside, so rectangles that share an edge never both hold a
// point.
bool holds(const RECT& r, POINT p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

int buttonKey(Button button)
{
    switch (button) {
    case Button::Left:
        return kVkLeftButton;
    case Button::Right:
        return kVkRightButton;
    case Button::Middle:
        return kVkMiddleButton;
    }
    return 0;
}

} // namespace

FakeDesktop::FakeDesktop()
{
    setMonitors({ Monitor { "default", { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 }, true } });
}

void FakeDesktop::setMonitors(std::vector<Monitor> monitors)
{
    monitors_ = std::move(monitors);
    // The root starts at (0, 0), so only the far edges count: monitors from 0 to 1280 and from
    // 1280 to 3200 give a width of 3200.
    int right = 0, bottom = 0;
    for (const Monitor& m : monitors_) {
        right = std::max(right, static_cast<int>(m.rect.right));
        bottom = std::max(bottom, static_cast<int>(m.rect.bottom));
    }
    setScreen(right, bottom, 0);
}

void FakeDesktop::setScreen(int width, int height, std::uint32_t fill)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // The mask keeps the top byte 0, as copyScreen promises its callers.
    screen_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill & 0xFFFFFF);
}

void FakeDesktop::setScreenPixels(int width, int height, std::vector<std::uint32_t> pixels)
{
    setScreen(width, height, 0);
    // Too few pixels leave the rest black; extra ones are ignored.
    const std::size_t n = std::min(pixels.size(), screen_.size());
    for (std::size_t i = 0; i < n; ++i)
        screen_[i] = pixels[i] & 0xFFFFFF;
}

Hwnd FakeDesktop::addWindow(Window window)
{
    if (window.id == 0)
        window.id = nextId_++;
    const Hwnd id = window.id;
    // Adding a known handle replaces that window and drops its old descendants. This comes before
    // the parent lookup, because the removal may take the parent with it.
    removeWindow(id);
    if (Window* parent = find(window.facts.parent))
        parent->children.insert(parent->children.begin(), id);
    else {
        // A parent that is not known makes the window top-level, and its facts must then say so.
        window.facts.parent = 0;
        topLevel_.insert(topLevel_.begin(), id);
    }
    windows_[id] = std::move(window);
    return id;
}

void FakeDesktop::removeWindow(Hwnd hwnd)
{
    const auto it = windows_.find(hwnd);
    if (it == windows_.end())
        return;
    // A copy, because each nested call erases the child from the very list being walked.
    const std::vector<Hwnd> children = it->second.children;
    for (Hwnd child : children)
        removeWindow(child);
    std::erase(topLevel_, hwnd);
    for (auto& [id, w] : windows_)
        std::erase(w.children, hwnd);
    windows_.erase(hwnd);
    if (foreground_ == hwnd)
        foreground_ = 0;
}

FakeDesktop::Window* FakeDesktop::find(Hwnd hwnd)
{
    const auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : &it->second;
}

void FakeDesktop::setKeyDown(int virtualKey, bool down)
{
    if (down)
        keysDown_.insert(virtualKey);
    else
        keysDown_.erase(virtualKey);
}

void FakeDesktop::holdGrabByOtherClient(int virtualKey, std::uint32_t modifiers)
{
    // This makes later grabs of the combination fail; one already granted to the program stays.
    others_.insert({ virtualKey, modifiers });
}

bool FakeDesktop::isGrabbed(int virtualKey, std::uint32_t modifiers) const
{
    return ours_.contains({ virtualKey, modifiers });
}

bool FakeDesktop::pressHotKey(int virtualKey, std::uint32_t modifiers)
{
    if (!isGrabbed(virtualKey, modifiers))
        return false;
    // Only the handler runs: the press is neither logged nor held as a down key.
    hotKeyPressed(virtualKey, modifiers);
    return true;
}

std::uint32_t FakeDesktop::capabilities() const
{
    // kReportsChanges is left out because the state here changes without a call to noteChange.
    return kCopiesScreen | kListsMonitors | kListsWindows | kReadsPointer | kMovesPointer | kReadsKeys
        | kReadsCursor | kInjectsInput | kReadsShapes | kActivatesWindows | kGrabsKeys;
}

SIZE FakeDesktop::screenSize()
{
    return { width_, height_ };
}

bool FakeDesktop::copyScreen(const RECT& area, std::uint32_t* pixels, std::size_t stride)
{
    // Refused calls are counted too.
    ++copies_;
    if (!pixels || area.right <= area.left || area.bottom <= area.top)
        return false;
    // Scrolling clients show their content over the screen picture.
    std::vector<const Window*> scrolling;
    for (const auto& [id, w] : windows_)
        if (!w.content.empty() && w.facts.visible && !w.facts.iconic)
            scrolling.push_back(&w);
    const int width = area.right - area.left;
    for (int y = area.top; y < area.bottom; ++y) {
        // The stride is in bytes, so rows are stepped through a byte pointer.
        auto* row = reinterpret_cast<std::uint32_t*>(
            reinterpret_cast<unsigned char*>(pixels) + static_cast<std::size_t>(y - area.top) * stride);
        for (int i = 0; i < width; ++i) {
            const int x = area.left + i;
            std::uint32_t p = 0;
            if (x >= 0 && y >= 0 && x < width_ && y < height_)
                p = screen_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
                    + static_cast<std::size_t>(x)];
            for (const Window* w : scrolling) {
                const RECT& c = w->facts.client;
                if (!holds(c, { x, y }))
                    continue;
                const int cw = c.right - c.left;
                // With the client's top at 100 and an offset of 30, y = 110 shows content row 40.
                // Rows are as wide as the client, and what lies past the content is black.
                const long long r = static_cast<long long>(y - c.top) + w->scrollOffset;
                const std::size_t at = static_cast<std::size_t>(r) * static_cast<std::size_t>(cw)
                    + static_cast<std::size_t>(x - c.left);
                p = r < w->contentRows && at < w->content.size() ? w->content[at] & 0xFFFFFF : 0;
                break;
            }
            row[i] = p;
        }
    }
    return true;
}

std::optional<std::vector<Monitor>> FakeDesktop::monitors()
{
    // A failed enumeration differs from an empty list of monitors.
    if (failMonitors_)
        return std::nullopt;
    return monitors_;
}

std::vector<Hwnd> FakeDesktop::topLevelWindows()
{
    return topLevel_;
}

std::vector<Hwnd> FakeDesktop::childWindows(Hwnd hwnd)
{
    const Window* w = find(hwnd);
    return w ? w->children : std::vector<Hwnd>();
}

std::optional<WindowFacts> FakeDesktop::window(Hwnd hwnd)
{
    // The root's facts are made up from the screen size on each call, so they follow setScreen.
    if (hwnd == kRoot) {
        WindowFacts root;
        root.rect = root.client = { 0, 0, width_, height_ };
        root.visible = true;
        return root;
    }
    const Window* w = find(hwnd);
    if (!w)
        return std::nullopt;
    return w->facts;
}

// Takes the map and the list as arguments so that the live desktop and a snapshot share one
// search. At each level the topmost hit wins and the search goes on among its children only; a
// child outside its parent's hit area is never reached.
Hwnd FakeDesktop::windowAt(
    const std::map<Hwnd, Window>& windows, const std::vector<Hwnd>& topLevel, POINT point)
{
    const auto hit = [&](const Window& w) {
        if (!w.facts.visible || w.facts.iconic || !holds(w.facts.rect, point))
            return false;
        if (w.shape.empty())
            return true;
        // Shapes are in window coordinates: for a window at left 100, a point at x = 130 is tested
        // as 30.
        const POINT local { point.x - w.facts.rect.left, point.y - w.facts.rect.top };
        return std::any_of(w.shape.begin(), w.shape.end(), [&](const RECT& r) { return holds(r, local); });
    };
    Hwnd found = 0;
    const std::vector<Hwnd>* level = &topLevel;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (Hwnd id : *level) {
            const auto w = windows.find(id);
            if (w != windows.end() && hit(w->second)) {
                found = id;
                level = &w->second.children;
                deeper = true;
                break;
            }
        }
    }
    // A point that hits no window gives the root, even outside the screen.
    return found ? found : kRoot;
}

Hwnd FakeDesktop::windowFromPoint(POINT point)
{
    return windowAt(windows_, topLevel_, point);
}

// Owns copies of the windows and the stacking order, so later changes to the desktop do not alter
// its answers.
class FakeDesktop::Snapshot final : public TreeSnapshot {
public:
    Snapshot(std::map<Hwnd, Window> windows, std::vector<Hwnd> topLevel)
        : windows_(std::move(windows))
        , topLevel_(std::move(topLevel))
    {
    }
    Hwnd windowFromPoint(POINT point) const override { return windowAt(windows_, topLevel_, point); }

private:
    std::map<Hwnd, Window> windows_;
    std::vector<Hwnd> topLevel_;
};

std::unique_ptr<TreeSnapshot> FakeDesktop::snapshotTree()
{
    return std::make_unique<Snapshot>(windows_, topLevel_);
}

std::optional<std::vector<RECT>> FakeDesktop::windowShape(Hwnd hwnd)
{
    const Window* w = find(hwnd);
    if (!w || w->shape.empty())
        return std::nullopt;
    return w->shape;
}

bool FakeDesktop::activate(Hwnd hwnd)
{
    if (!find(hwnd))
        return false;
    foreground_ = hwnd;
    return true;
}

bool FakeDesktop::setWindowState(Hwnd hwnd, WindowState state, bool on)
{
    // The handle need not be in windows_, since a state may be told before the window is mapped.
    if (hwnd == 0)
        return false;
    if (on)
        states_.insert({ hwnd, state });
    else
        states_.erase({ hwnd, state });
    return true;
}

bool FakeDesktop::pointer(POINT* point)
{
    if (!point)
        return false;
    *point = pointer_;
    return true;
}

bool FakeDesktop::movePointer(POINT point)
{
    pointer_ = point;
    injected_.push_back({ InputEvent::Kind::PointerMove, 0, false, point });
    return true;
}

bool FakeDesktop::isKeyDown(int virtualKey)
{
    return keysDown_.contains(virtualKey);
}

bool FakeDesktop::injectKey(int virtualKey, bool down)
{
    setKeyDown(virtualKey, down);
    injected_.push_back({ InputEvent::Kind::Key, virtualKey, down, pointer_ });
    return true;
}

bool FakeDesktop::injectButton(Button button, bool down)
{
    // Buttons share the held keys under their virtual-key codes, while the log keeps the Button
    // value: the middle button is key 4 but logged as 1.
    setKeyDown(buttonKey(button), down);
    injected_.push_back({ InputEvent::Kind::Button, static_cast<int>(button), down, pointer_ });
    return true;
}

bool FakeDesktop::injectWheel(int notches)
{
    injected_.push_back({ InputEvent::Kind::Wheel, notches, false, pointer_ });
    // The wheel scrolls the window under the pointer, or the nearest one
    // above it that scrolls.
    for (Hwnd id = windowFromPoint(pointer_); Window* w = find(id); id = w->facts.parent) {
        if (w->scrollRowsPerNotch == 0)
            continue;
        const int visibleRows = w->facts.client.bottom - w->facts.client.top;
        // The offset stops where the last row meets the client's bottom: 500 rows in a client 200
        // high give 300. At 40 rows a notch, an offset of 30 goes to 70 for notches = -1, and to 0
        // for 1, as -10 is clamped.
        const int last = std::max(0, w->contentRows - visibleRows);
        const long long next = static_cast<long long>(w->scrollOffset)
            - static_cast<long long>(notches) * w->scrollRowsPerNotch;
        w->scrollOffset = static_cast<int>(std::clamp<long long>(next, 0, last));
        break;
    }
    return true;
}

GrabResult FakeDesktop::grabKey(int virtualKey, std::uint32_t modifiers)
{
    if (others_.contains({ virtualKey, modifiers }))
        return GrabResult::HeldByOther;
    // Grabbing a combination the program already has succeeds again.
    ours_.insert({ virtualKey, modifiers });
    return GrabResult::Grabbed;
}

void FakeDesktop::releaseKey(int virtualKey, std::uint32_t modifiers)
{
    // One release ends the grab however often it was made; another client's hold is untouched.
    ours_.erase({ virtualKey, modifiers });
}

} // namespace platform::desktop
