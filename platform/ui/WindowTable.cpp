/*
 * Gives widgets window handles and runs Windows-style messages on them. registerWindow makes an
 * Entry and installs a MessageFilter, which turns Qt mouse events into messages; dispatchMessage
 * runs the Before hooks, the window's own handling and the After hooks. Everything shares one
 * static Table without a lock, so calls belong on the GUI thread. Hooks may change the table or
 * end the window while they run, so an Entry pointer must not be trusted after a dispatch. The
 * widget's destruction leads to forget, which sends WM_DESTROY and then drops the entry.
 */
#include "platform/ui/internal/WindowTable.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Regions.h"
#include "platform/ui/internal/StayOnTop.h"
#include "platform/ui/internal/WindowIcon.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// Child widgets, and windows whose native id is 0 or already in the table, get handles counted up
// from here.
constexpr Hwnd kFirstOwnId = 0x60000000;

struct Hook {
    HookId id;
    uint32_t message;
    HookTime when;
    MessageProc proc;
};

struct Entry {
    QPointer<QWidget> widget;
    WindowWords words;
    std::vector<Hook> hooks;
    // Owned by the entry: deleted when another shape replaces it and when the window is forgotten.
    gdi::HRGN shape = 0;
    // The widget's own minimum and maximum size while WM_GETMINMAXINFO
    // hooks decide them.
    std::optional<std::pair<QSize, QSize>> ownLimits;
    // A topmost window shown, whose window manager has not yet mapped it.
    bool topMostUntold = false;
};

struct Table {
    // Inserting other windows does not move an entry, so a pointer to one holds until that entry
    // is erased.
    std::unordered_map<Hwnd, Entry> entries;
    // The widget's address serves only as a key and is not dereferenced through this map.
    std::unordered_map<const QWidget*, Hwnd> byWidget;
    std::map<std::string, int32_t, std::less<>> classStyles;
    Hwnd nextOwnId = kFirstOwnId;
    HookId nextHook = 1;
};

Table& table()
{
    static Table t;
    return t;
}

Entry* entryOf(Hwnd hwnd)
{
    auto it = table().entries.find(hwnd);
    return it == table().entries.end() ? nullptr : &it->second;
}

WPARAM keyState(const QMouseEvent& e)
{
    // Qt's buttons() already includes the button of a press but no longer that of a release: a
    // left press with Shift gives MK_LBUTTON | MK_SHIFT, its release MK_SHIFT alone.
    WPARAM w = 0;
    if (e.buttons() & Qt::LeftButton)
        w |= MK_LBUTTON;
    if (e.buttons() & Qt::RightButton)
        w |= MK_RBUTTON;
    if (e.buttons() & Qt::MiddleButton)
        w |= MK_MBUTTON;
    if (e.modifiers() & Qt::ShiftModifier)
        w |= MK_SHIFT;
    if (e.modifiers() & Qt::ControlModifier)
        w |= MK_CONTROL;
    return w;
}

uint32_t buttonMessage(Qt::MouseButton button, bool down)
{
    switch (button) {
    case Qt::RightButton:
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    }
}

void applyTrackSize(Hwnd hwnd);

// Turns the widget's mouse events into the messages that hooks wait for; the
// widget handles the event in between the Before and the After hooks.
class MessageFilter : public QObject {
public:
    MessageFilter(Hwnd hwnd, QObject* parent)
        : QObject(parent)
        , hwnd_(hwnd)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Expose)
            keepOnTop(watched, type);
        // The native window is watched for its exposure only.
        if (!watched->isWidgetType())
            return false;
        // The filter runs before the widget handles the event, so the limits are in place by then.
        if (type == QEvent::Show && hasHooks(hwnd_, WM_GETMINMAXINFO))
            applyTrackSize(hwnd_);
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress
            && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint p = mouse->position().toPoint();
        const LPARAM l = MAKELPARAM(p.x(), p.y());
        const WPARAM w = keyState(*mouse);
        if (type == QEvent::MouseMove)
            return deliver(watched, event, WM_MOUSEMOVE, w, l);
        // Qt sends a double click in place of the second press, so it counts as a button going
        // down.
        const bool down = type != QEvent::MouseButtonRelease;
        if (down && hasHooks(hwnd_, WM_MOUSEACTIVATE))
            dispatchMessage(hwnd_, WM_MOUSEACTIVATE, hwnd_, 0, {});
        return deliver(watched, event, buttonMessage(mouse->button(), down), w, l);
    }

private:
    // The window manager forgets the state of a window it no longer shows,
    // and may do so only after the window was hidden and shown again: it is
    // told before the window is mapped and once more when it is.
    void keepOnTop(QObject* watched, QEvent::Type type)
    {
        Entry* entry = entryOf(hwnd_);
        QWidget* w = entry ? entry->widget.data() : nullptr;
        // A window that bypasses the window manager has nobody to tell.
        if (!w || !w->isWindow() || !(entry->words.exStyle & WS_EX_TOPMOST)
            || (w->windowFlags() & Qt::BypassWindowManagerHint))
            return;
        if (type == QEvent::Show && watched == w) {
            tellStayOnTop(hwnd_, true);
            entry->topMostUntold = true;
        } else if (type == QEvent::Expose && watched == w->windowHandle() && entry->topMostUntold
            && w->windowHandle()->isExposed()) {
            tellStayOnTop(hwnd_, true);
            entry->topMostUntold = false;
        }
    }

    bool deliver(QObject* watched, QEvent* event, uint32_t message, WPARAM w, LPARAM l)
    {
        if (!hasHooks(hwnd_, message))
            return false;
        // A Before hook may delete the widget. The filter is its child and goes with it, so no
        // member is read after the dispatch.
        QPointer<QObject> alive(watched);
        dispatchMessage(hwnd_, message, w, l, [&]() -> LRESULT {
            if (alive)
                watched->event(event);
            return 0;
        });
        // True keeps Qt from delivering the event a second time; the widget got it above, unless a
        // Before hook handled the message.
        return true;
    }

    Hwnd hwnd_;
};

int outerLimit(int client, int frame)
{
    // QWIDGETSIZE_MAX means no limit and stays so instead of growing by the frame. Otherwise a
    // client width of 200 with a frame of 16 gives 216.
    return client >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : client + frame;
}

int clientLimit(int outer, int frame)
{
    // The way back: 216 with a frame of 16 gives 200, and an outer size smaller than the frame
    // gives 0.
    return outer >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::clamp(outer - frame, 0, QWIDGETSIZE_MAX);
}

// Qt never asks a window for its track sizes, so the layer asks when the
// answer can change and applies it.
void applyTrackSize(Hwnd hwnd)
{
    Entry* entry = entryOf(hwnd);
    if (!entry || !entry->widget || !entry->widget->isWindow())
        return;
    QPointer<QWidget> w = entry->widget;
    const bool hooked = hasHooks(hwnd, WM_GETMINMAXINFO);
    // Saved only once, while the widget still has its own limits; later calls would otherwise save
    // what the hooks had set.
    if (hooked && !entry->ownLimits)
        entry->ownLimits = std::make_pair(w->minimumSize(), w->maximumSize());
    if (!entry->ownLimits)
        return;
    const auto [ownMin, ownMax] = *entry->ownLimits;
    // The last hook is gone, so the widget gets its own limits back. ownMin and ownMax are copies
    // and survive the reset.
    if (!hooked) {
        entry->ownLimits.reset();
        w->setMinimumSize(ownMin);
        w->setMaximumSize(ownMax);
        return;
    }
    // Track sizes measure the window with its frame, Qt's limits without it; this difference
    // converts between the two.
    const QSize frame = w->frameGeometry().size() - w->size();
    MINMAXINFO info {};
    info.ptMinTrackSize
        = { outerLimit(ownMin.width(), frame.width()), outerLimit(ownMin.height(), frame.height()) };
    info.ptMaxTrackSize
        = { outerLimit(ownMax.width(), frame.width()), outerLimit(ownMax.height(), frame.height()) };
    dispatchMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info), {});
    // A hook may have destroyed the widget. The entry pointer is not used from here on either.
    if (!w)
        return;
    w->setMinimumSize(clientLimit(info.ptMinTrackSize.x, frame.width()),
        clientLimit(info.ptMinTrackSize.y, frame.height()));
    w->setMaximumSize(clientLimit(info.ptMaxTrackSize.x, frame.width()),
        clientLimit(info.ptMaxTrackSize.y, frame.height()));
}

void forget(Hwnd hwnd, const QWidget* widget)
{
    if (!entryOf(hwnd))
        return;
    // Sent while the entry still exists, so hooks can read the window's words. Qt clears QPointers
    // before it emits destroyed, so widgetOf already gives null here.
    dispatchMessage(hwnd, WM_DESTROY, 0, 0, {});
    // Looked up again, since a hook may have changed the table.
    Entry* entry = entryOf(hwnd);
    if (!entry)
        return;
    if (entry->shape)
        gdi::DeleteObject(entry->shape);
    table().entries.erase(hwnd);
    table().byWidget.erase(widget);
}

} // namespace

Hwnd registerWindow(QWidget* widget, std::string_view className)
{
    Table& t = table();
    // A widget is registered once; a second call returns the same handle and leaves the class name
    // as it was.
    if (auto it = t.byWidget.find(widget); it != t.byWidget.end())
        return it->second;
    Hwnd hwnd = 0;
    // winId makes the native window if there is none yet. Only top-level widgets are asked, as the
    // call would turn a child into a native window too.
    if (widget->isWindow())
        hwnd = static_cast<Hwnd>(widget->winId());
    if (hwnd == 0 || t.entries.count(hwnd))
        hwnd = t.nextOwnId++;
    Entry& entry = t.entries[hwnd];
    entry.widget = widget;
    entry.words.className = std::string(className);
    t.byWidget[widget] = hwnd;
    auto* filter = new MessageFilter(hwnd, widget);
    widget->installEventFilter(filter);
    // Expose events go to the QWindow, not to the widget, so the filter must sit on both.
    if (QWindow* native = widget->isWindow() ? widget->windowHandle() : nullptr)
        native->installEventFilter(filter);
    QObject::connect(widget, &QObject::destroyed, [hwnd, widget] { forget(hwnd, widget); });
    return hwnd;
}

QWidget* widgetOf(Hwnd hwnd)
{
    Entry* entry = entryOf(hwnd);
    return entry ? entry->widget.data() : nullptr;
}

Hwnd hwndOf(const QWidget* widget)
{
    // Climbs to the nearest registered ancestor, so a plain widget inside a window yields that
    // window's handle.
    for (; widget; widget = widget->parentWidget())
        if (auto it = table().byWidget.find(widget); it != table().byWidget.end())
            return it->second;
    return 0;
}

bool hasHooks(Hwnd hwnd, uint32_t uMsg)
{
    Entry* entry = entryOf(hwnd);
    return entry && std::any_of(entry->hooks.begin(), entry->hooks.end(), [uMsg](const Hook& h) {
        return h.message == uMsg;
    });
}

bool dispatchMessage(Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam,
    const std::function<LRESULT()>& ownHandling, LRESULT* result)
{
    Entry* entry = entryOf(hwnd);
    // The hooks are copied because a call may add or remove some and so invalidate iterators. The
    // copy also keeps a hook's function alive while it unhooks itself; hooks added meanwhile wait
    // for the next message.
    std::vector<Hook> hooks;
    if (entry)
        for (const Hook& h : entry->hooks)
            if (h.message == uMsg)
                hooks.push_back(h);
    // A hook may remove hooks, its own among them, or end the window.
    const auto stillHooked = [hwnd](HookId id) {
        Entry* e = entryOf(hwnd);
        return e && std::any_of(e->hooks.begin(), e->hooks.end(), [id](const Hook& h) { return h.id == id; });
    };
    bool handled = false;
    LRESULT lReturn = 0;
    // Every Before hook still registered runs, even after one has set handled, and sees the flag
    // and result left by those before it.
    for (const Hook& h : hooks)
        if (h.when == HookTime::Before && stillHooked(h.id))
            h.proc(true, handled, lReturn, hwnd, uMsg, wParam, lParam);
    // A handled message skips both the own handling and the After hooks: a Before hook that sets
    // handled and a result of 5 makes 5 the final result.
    if (!handled) {
        if (ownHandling)
            lReturn = ownHandling();
        for (const Hook& h : hooks)
            if (h.when == HookTime::After && stillHooked(h.id)) {
                // After hooks can still change the result, but what they write to this flag is
                // dropped.
                bool ignored = false;
                h.proc(false, ignored, lReturn, hwnd, uMsg, wParam, lParam);
            }
    }
    if (result)
        *result = lReturn;
    return handled;
}

HookId HookMessage(Hwnd hwnd, uint32_t uMsg, HookTime when, MessageProc proc)
{
    Entry* entry = entryOf(hwnd);
    if (!entry || !proc)
        return 0;
    // Ids start at 1, so 0 can stand for failure.
    const HookId id = table().nextHook++;
    entry->hooks.push_back({ id, uMsg, when, std::move(proc) });
    // Without tracking, Qt reports mouse moves only while a button is held.
    if (uMsg == WM_MOUSEMOVE && entry->widget)
        entry->widget->setMouseTracking(true);
    if (uMsg == WM_GETMINMAXINFO)
        applyTrackSize(hwnd);
    return id;
}

bool UnhookMessage(HookId id)
{
    for (auto& [hwnd, entry] : table().entries) {
        auto it = std::find_if(
            entry.hooks.begin(), entry.hooks.end(), [id](const Hook& h) { return h.id == id; });
        if (it != entry.hooks.end()) {
            // Read before the erase, which invalidates the iterator.
            const bool trackSize = it->message == WM_GETMINMAXINFO;
            entry.hooks.erase(it);
            if (trackSize)
                applyTrackSize(hwnd);
            // The loop must end here, since applyTrackSize may run hooks that change the table.
            return true;
        }
    }
    return false;
}

LRESULT SendMessage(Hwnd hwnd, uint32_t uMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    std::function<LRESULT()> own;
    // WM_SETICON is the one message with handling of its own here; for others the result comes
    // from the hooks, or is 0.
    if (uMsg == WM_SETICON)
        own = [=] { return setWindowIconMessage(hwnd, wParam, lParam); };
    dispatchMessage(hwnd, uMsg, wParam, lParam, own, &result);
    return result;
}

WindowWords* wordsOf(Hwnd hwnd)
{
    Entry* entry = entryOf(hwnd);
    return entry ? &entry->words : nullptr;
}

int32_t& classStyle(std::string_view className)
{
    auto& styles = table().classStyles;
    auto it = styles.find(className);
    // A class asked for the first time starts with style 0. The reference stays valid, as map
    // nodes do not move and none is erased here.
    if (it == styles.end())
        it = styles.emplace(std::string(className), 0).first;
    return it->second;
}

void setWindowShape(Hwnd hwnd, gdi::HRGN region)
{
    Entry* entry = entryOf(hwnd);
    if (!entry)
        return;
    if (entry->shape)
        gdi::DeleteObject(entry->shape);
    // From here the entry owns the region; for an unknown window the return above leaves it with
    // the caller.
    entry->shape = region;
    if (!entry->widget)
        return;
    if (!region) {
        entry->widget->clearMask();
        return;
    }
    // The first call only asks for the size. The data is a 32-byte header with the rectangle count
    // at offset 8, then 16 bytes per rectangle.
    const gdi::DWORD bytes = gdi::GetRegionData(region, 0, nullptr);
    std::vector<uint8_t> data(bytes);
    if (bytes < 32 || gdi::GetRegionData(region, bytes, data.data()) == 0)
        return;
    uint32_t count = 0;
    std::memcpy(&count, data.data() + 8, 4);
    QRegion shape;
    // The size check guards against a count larger than the data: two rectangles need 32 + 2 * 16
    // = 64 bytes.
    for (uint32_t i = 0; i < count && 32 + (i + 1) * 16 <= bytes; ++i) {
        gdi::RECT r;
        std::memcpy(&r, data.data() + 32 + i * 16, 16);
        // Right and bottom lie outside the rectangle, so left 10 and right 30 give a width of 20.
        shape += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    entry->widget->setMask(shape);
}

} // namespace platform::ui
