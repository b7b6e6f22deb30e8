// Qt's headers come before Xlib's, whose macros they would not survive.
#include "platform/desktop/internal/X11Desktop.h"
#include "platform/desktop/x11/X11EventWatch.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include "platform/desktop/DesktopChanges.h"
#include "platform/desktop/x11/X11ChangeTracker.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Keyboard.h"
#include "platform/desktop/x11/X11Monitors.h"
#include "platform/desktop/x11/X11ScreenCopy.h"
#include "platform/desktop/x11/X11TreeSnapshot.h"
#include "platform/desktop/x11/X11WindowState.h"
#include "platform/desktop/x11/X11WindowTree.h"

#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform::desktop {

using namespace x11;

namespace {

// XFixes gives premultiplied words; the interface promises straight alpha.
std::uint32_t straightAlpha(std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    // Opaque and fully transparent pixels need no arithmetic, and the second test also keeps the
    // division below from a zero alpha.
    if (a == 0xFF)
        return argb;
    if (a == 0)
        return 0;
    // Divides the alpha out again, rounding to nearest: with alpha 128 a channel of 64 gives (64 *
    // 255 + 64) / 128 = 128. The cap at 255 keeps a channel larger than its alpha from spilling
    // into the next one's bits.
    const auto widen = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | widen((argb >> 16) & 0xFF) << 16 | widen((argb >> 8) & 0xFF) << 8 | widen(argb & 0xFF);
}

Bool isHideEvent(Display*, XEvent* e, XPointer)
{
    // Runs inside XCheckIfEvent, where calling Xlib is not allowed, so it looks at the event's
    // type and nothing else.
    return e->type == UnmapNotify || e->type == DestroyNotify;
}

} // namespace

std::unique_ptr<Backend> openX11Desktop()
{
    return X11Desktop::open({});
}

std::unique_ptr<X11Desktop> X11Desktop::open(Options options)
{
    auto connection = X11Connection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(connection), options));
}

X11Desktop::X11Desktop(std::unique_ptr<X11Connection> connection, Options options)
    : x_(std::move(connection))
    , copy_(std::make_unique<X11ScreenCopy>(*x_, options.sharedMemory))
    , tree_(std::make_unique<X11WindowTree>(*x_))
    , changes_(std::make_unique<X11ChangeTracker>(*x_))
    , keys_(std::make_unique<X11Keyboard>(*x_, *changes_))
{
    Display* d = x_->display();
    int event = 0, error = 0, major = 0, minor = 0;
    // These are offered without asking; the ones added below each depend on an extension or on the
    // tracker.
    capabilities_ = kCopiesScreen | kListsMonitors | kListsWindows | kReadsPointer | kMovesPointer
        | kReadsKeys | kActivatesWindows | kGrabsKeys;
    if (XFixesQueryExtension(d, &event, &error))
        capabilities_ |= kReadsCursor;
    if (XTestQueryExtension(d, &event, &error, &major, &minor))
        capabilities_ |= kInjectsInput;
    if (XShapeQueryExtension(d, &event, &error))
        capabilities_ |= kReadsShapes;
    if (changes_->reportsChanges())
        capabilities_ |= kReportsChanges;
    {
        ErrorTrap trap(*x_);
        // Brings the unmap and destroy events of the root's children, from which noteHiding()
        // learns that a window of the program has gone.
        XSelectInput(d, x_->root(), SubstructureNotifyMask);
        trap.failed();
    }
    // Comes last: its callbacks use the tracker and the keyboard, and it may start watching at
    // once.
    watch_ = std::make_unique<X11EventWatch>(
        ConnectionNumber(d), [this] { processEvents(); }, [this] { changes_->windowsChanged(); },
        [this] { probePointer(); });
}

X11Desktop::~X11Desktop()
{
    // The watch goes first, since its callbacks reach into the other parts; the keyboard goes
    // before the tracker it reads through.
    watch_.reset();
    keys_.reset();
    changes_.reset();
    copy_.reset();
}

bool X11Desktop::sharesMemory() const
{
    return copy_->sharesMemory();
}

void X11Desktop::processEvents()
{
    Display* d = x_->display();
    ErrorTrap trap(*x_);
    // Empties the queue. The tracker sees each event first, and only what it does not count as a
    // change goes on to the switch. A hide therefore reaches noteHiding() once, either through
    // takeChange() or through the case below.
    while (!x_->lost() && XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (takeChange(e))
            continue;
        switch (e.type) {
        case KeyPress:
            if (const auto hotKey = keys_->hotKeyOf(e.xkey))
                hotKeyPressed(hotKey->first, hotKey->second);
            break;
        case UnmapNotify:
        case DestroyNotify:
            noteHiding(e);
            break;
        case MappingNotify:
            keys_->mappingChanged(e.xmapping);
            break;
        default:
            break;
        }
    }
    // Tested after the loop, because the loss may first show in the Xlib calls of the loop itself.
    if (x_->lost())
        watch_->stop();
}

bool X11Desktop::takeChange(const XEvent& e)
{
    if (!changes_->take(e))
        return false;
    // The tracker has consumed the event, so a hide must be noted here or settle() would not wait
    // for it.
    if (e.type == UnmapNotify || e.type == DestroyNotify)
        noteHiding(e);
    return true;
}

void X11Desktop::catchUp()
{
    Display* d = x_->display();
    // QueuedAfterReading takes in what has already arrived on the socket without a round trip,
    // which keeps cached reads cheap. Without change reports there is nothing to catch up on.
    if (!changes_->reportsChanges() || x_->lost() || XEventsQueued(d, QueuedAfterReading) == 0)
        return;
    XEvent e;
    // Removes only the changes from the queue. Others, such as the key press of a hot key, keep
    // their place until processEvents() runs from the event loop.
    while (XCheckIfEvent(d, &e, &X11ChangeTracker::isChange, reinterpret_cast<XPointer>(changes_.get())))
        takeChange(e);
}

void X11Desktop::probePointer()
{
    // With no one waiting for a change the probe asks the server nothing, and it forgets its last
    // position so that the next wait starts from what the caller last read.
    if (!changes_->reportsChanges() || !changeAwaited()) {
        probed_.reset();
        return;
    }
    const auto reading = changes_->pointer();
    afterCall();
    if (!reading)
        return;
    // Finds warps, which send no raw event. Say the caller last read (10, 10): a probe that sees
    // (50, 10) reports one change and remembers it, and the next one at (50, 10) stays quiet.
    const POINT seen = probed_.value_or(lastRead_);
    probed_ = reading->at;
    if (reading->at.x != seen.x || reading->at.y != seen.y)
        changes_->inputChanged();
}

void X11Desktop::noteHiding(const XEvent& e)
{
    // Qt tells the root of its managed windows' unmaps itself (ICCCM 4.1.4);
    // the others are the root's children.
    const ::Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
    // The client bits are zero until syncWithApplication() has found Qt's X11 connection; before
    // that no window counts as the program's own.
    if (applicationClient_ && x_->clientBits(w) == applicationClient_) {
        lastOwnHide_ = std::chrono::steady_clock::now();
        ownHidePending_ = true;
    }
}

void X11Desktop::syncWithApplication()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* native = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = native ? native->connection() : nullptr;
    // There is no application, or it does not run on X11.
    if (!c)
        return;
    // The server handles one connection's requests in order, so this reply proves that all Qt sent
    // earlier has been carried out. The focus itself is of no interest; the reply is only freed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    applicationClient_ = xcb_get_setup(c)->resource_id_base;
}

void X11Desktop::settle()
{
    // The order matters: first the server finishes Qt's requests, then the sync on our connection
    // brings in the events they caused. The other way round, a window hidden just now could be
    // missed.
    syncWithApplication();
    Display* d = x_->display();
    XSync(d, False);
    // Only the unmaps: a hot key's handler must not run inside a copy.
    XEvent e;
    while (XCheckIfEvent(d, &e, &isHideEvent, nullptr))
        if (!takeChange(e))
            noteHiding(e);
    if (!ownHidePending_)
        return;
    // The wait counts from when the hide was noted, so time already spent since then is not spent
    // again. Clearing the flag lets later copies go without waiting until another hide comes.
    ownHidePending_ = false;
    const auto until = lastOwnHide_ + kSettleAfterHiding;
    if (until > std::chrono::steady_clock::now())
        std::this_thread::sleep_until(until);
}

void X11Desktop::afterCall()
{
    // Sends requests that have no reply and would otherwise sit in Xlib's buffer.
    XFlush(x_->display());
    // Events read along with a reply are already in Xlib's queue and no longer make the socket
    // readable, so the handler is posted. Otherwise it is enough that the watch runs.
    if (XQLength(x_->display()) > 0)
        watch_->post();
    else
        watch_->watch();
}

SIZE X11Desktop::screenSize()
{
    ErrorTrap trap(*x_);
    ::Window root = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // Asks for the root's geometry each time, since the size Xlib keeps dates from the setup. A
    // failure gives a zero size, which copyScreen() tests for.
    if (!XGetGeometry(x_->display(), x_->root(), &root, &x, &y, &width, &height, &border, &depth)
        || trap.seen())
        return {};
    return { static_cast<gdi::LONG>(width), static_cast<gdi::LONG>(height) };
}

bool X11Desktop::copyScreen(const RECT& area, std::uint32_t* pixels, std::size_t stride)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    // An empty area has no pixels to fill and counts as copied.
    if (width <= 0 || height <= 0)
        return true;
    settle();
    const SIZE root = screenSize();
    // The part of the area that lies on the root. It comes out inverted when they do not meet:
    // columns 2000 to 2100 on a root 1920 wide give left 2000, right 1920.
    const RECT inside { std::max<gdi::LONG>(area.left, 0), std::max<gdi::LONG>(area.top, 0),
        std::min(area.right, root.cx), std::min(area.bottom, root.cy) };
    auto* rows = reinterpret_cast<unsigned char*>(pixels);
    // Pixels off the root are zero. When the area lies wholly inside, the copy covers every pixel
    // and the clearing is skipped.
    if (inside.left != area.left || inside.top != area.top || inside.right != area.right
        || inside.bottom != area.bottom)
        for (int y = 0; y < height; ++y)
            std::memset(rows + std::size_t(y) * stride, 0, std::size_t(width) * 4);
    bool ok = root.cx > 0;
    // An area wholly off the root skips the copy and still succeeds, with zeros.
    if (ok && inside.right > inside.left && inside.bottom > inside.top) {
        // The stride is in bytes, a pixel takes 4. For an area starting at column -10 the copy
        // begins at column 0, 40 bytes into the row.
        auto* first
            = rows + std::size_t(inside.top - area.top) * stride + std::size_t(inside.left - area.left) * 4;
        ok = copy_->copy(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top,
            reinterpret_cast<std::uint32_t*>(first), stride);
    }
    afterCall();
    return ok;
}

std::optional<std::vector<Monitor>> X11Desktop::monitors()
{
    auto list = listMonitors(*x_, *tree_);
    afterCall();
    return list;
}

Hwnd X11Desktop::rootWindow()
{
    return static_cast<Hwnd>(x_->root());
}

template <typename Read> auto X11Desktop::readingTree(Read read)
{
    // Qt has its own connection, so windows it has just made, moved or hidden may not have reached
    // the server yet; the sync makes the read see them.
    syncWithApplication();
    auto result = read();
    // Follows the read, whose replies may have brought events along.
    afterCall();
    return result;
}

namespace {

std::vector<Hwnd> handles(const std::vector<::Window>& windows)
{
    return { windows.begin(), windows.end() };
}

} // namespace

std::vector<Hwnd> X11Desktop::topLevelWindows()
{
    return readingTree([&] { return handles(tree_->topLevel()); });
}

std::vector<Hwnd> X11Desktop::childWindows(Hwnd hwnd)
{
    return readingTree([&] { return hwnd ? handles(tree_->children(hwnd)) : std::vector<Hwnd> {}; });
}

std::optional<WindowFacts> X11Desktop::window(Hwnd hwnd)
{
    return readingTree([&] { return hwnd ? tree_->facts(hwnd) : std::nullopt; });
}

Hwnd X11Desktop::windowFromPoint(POINT point)
{
    // Pending changes go first, for they may drop the kept pick. A pick that survives answers
    // without the sync or a walk through the tree.
    catchUp();
    if (const auto known = changes_->pick(point))
        return static_cast<Hwnd>(*known);
    return readingTree([&] {
        // The windows on the way down are handed to the tracker to watch, so that a later change
        // among them can make the pick kept next stale.
        const ::Window found = tree_->at(point, [this](::Window level) { changes_->watch(level); });
        changes_->keepPick(point, found);
        return static_cast<Hwnd>(found);
    });
}

std::unique_ptr<TreeSnapshot> X11Desktop::snapshotTree()
{
    return readingTree([&]() -> std::unique_ptr<TreeSnapshot> { return x11::X11TreeSnapshot::take(*x_); });
}

std::optional<std::vector<RECT>> X11Desktop::windowShape(Hwnd hwnd)
{
    return readingTree([&] { return hwnd ? tree_->shape(hwnd) : std::nullopt; });
}

std::optional<RECT> X11Desktop::frameExtents(Hwnd hwnd)
{
    if (!hwnd)
        return std::nullopt;
    ErrorTrap trap(*x_);
    const std::vector<long> widths = x_->longs(static_cast<::Window>(hwnd), "_NET_FRAME_EXTENTS");
    const bool failed = trap.seen();
    afterCall();
    // Anything but four values, an unset property included, counts as no answer.
    if (failed || widths.size() != 4)
        return std::nullopt;
    // EWMH order: left, right, top, bottom.
    return RECT { static_cast<int32_t>(widths[0]), static_cast<int32_t>(widths[2]),
        static_cast<int32_t>(widths[1]), static_cast<int32_t>(widths[3]) };
}

Hwnd X11Desktop::foregroundWindow()
{
    const ::Window w = tree_->active();
    afterCall();
    return static_cast<Hwnd>(w);
}

bool X11Desktop::activate(Hwnd hwnd)
{
    const bool ok = hwnd && tree_->activate(hwnd);
    afterCall();
    return ok;
}

bool X11Desktop::setWindowState(Hwnd hwnd, WindowState state, bool on)
{
    // Every state other than StayOnTop is taken as the taskbar one.
    const char* name = state == WindowState::StayOnTop ? "_NET_WM_STATE_ABOVE" : "_NET_WM_STATE_SKIP_TASKBAR";
    return hwnd != 0 && tellWindowState(hwnd, name, on);
}

bool X11Desktop::pointer(POINT* point)
{
    catchUp();
    const auto reading = changes_->pointer();
    if (reading) {
        // Kept even when the caller passes no point: probePointer() measures the next movement
        // from here.
        lastRead_ = reading->at;
        if (point)
            *point = reading->at;
    }
    afterCall();
    return reading.has_value();
}

bool X11Desktop::movePointer(POINT point)
{
    ErrorTrap trap(*x_);
    XWarpPointer(x_->display(), None, x_->root(), 0, 0, 0, 0, point.x, point.y);
    // The sync also means that the warp has been carried out before the cached reads are dropped.
    const bool ok = !trap.failed();
    // A warp moves no device: no raw event tells of it.
    changes_->inputChanged();
    afterCall();
    return ok;
}

bool X11Desktop::isKeyDown(int virtualKey)
{
    // The keyboard answers from the tracker's kept keymap, which a waiting key event must be able
    // to drop first.
    catchUp();
    const bool down = keys_->isDown(virtualKey);
    afterCall();
    return down;
}

std::optional<CursorImage> X11Desktop::cursor()
{
    if (!(capabilities_ & kReadsCursor))
        return std::nullopt;
    ErrorTrap trap(*x_);
    // The image is one block from Xlib, pixels included, and the pointer frees it on each return.
    XPtr<XFixesCursorImage> image(XFixesGetCursorImage(x_->display()));
    afterCall();
    if (!image || trap.seen())
        return std::nullopt;
    CursorImage c;
    c.width = image->width;
    c.height = image->height;
    c.hotSpot = { image->xhot, image->yhot };
    c.serial = image->cursor_serial;
    const std::size_t count = std::size_t(image->width) * image->height;
    c.argb.reserve(count);
    // Words of unsigned long, whatever its size; the colour is the low 32 bits.
    for (std::size_t i = 0; i < count; ++i)
        c.argb.push_back(straightAlpha(static_cast<std::uint32_t>(image->pixels[i])));
    return c;
}

bool X11Desktop::injectKey(int virtualKey, bool down)
{
    const bool ok = (capabilities_ & kInjectsInput) && keys_->inject(virtualKey, down);
    // Its raw event comes later than a read that follows.
    changes_->inputChanged();
    afterCall();
    return ok;
}

bool X11Desktop::injectButton(Button button, bool down)
{
    // Core X numbers: 1 left, 2 middle, 3 right; a button that is neither left nor middle goes out
    // as 3.
    const unsigned int number = button == Button::Left ? 1 : button == Button::Middle ? 2 : 3;
    const bool ok = (capabilities_ & kInjectsInput) && keys_->injectButton(number, down);
    changes_->inputChanged();
    afterCall();
    return ok;
}

bool X11Desktop::injectWheel(int notches)
{
    if (!(capabilities_ & kInjectsInput))
        return false;
    // Buttons 4 and 5 turn the wheel away from and towards the user.
    const unsigned int button = notches > 0 ? 4 : 5;
    bool ok = true;
    // One notch is a press and a release. -3 sends button 5 three times, stopping at the first
    // failure; 0 sends nothing and succeeds.
    for (int i = 0; i < std::abs(notches) && ok; ++i)
        ok = keys_->injectButton(button, true) && keys_->injectButton(button, false);
    changes_->inputChanged();
    afterCall();
    return ok;
}

GrabResult X11Desktop::grabKey(int virtualKey, std::uint32_t modifiers)
{
    const GrabResult result = keys_->grab(virtualKey, modifiers);
    afterCall();
    return result;
}

void X11Desktop::releaseKey(int virtualKey, std::uint32_t modifiers)
{
    keys_->release(virtualKey, modifiers);
    afterCall();
}

void X11Desktop::sleep(int milliseconds)
{
    // Blocks the thread without running the event loop; zero or less returns at once.
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace platform::desktop
