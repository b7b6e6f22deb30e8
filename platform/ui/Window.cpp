/*
 * Carries out window calls on Qt widgets. The functions that take a handle look up its widget or
 * its WindowWords record, and those that find none report failure or an empty result. The style
 * words are kept in that record, apart from Qt's own state, so code that changes one has to keep
 * the other in step, as setTopMost does. CreateWindowEx registers its widget before it sets the
 * words, which are reached through the handle. The readers whose names begin with "own" answer
 * from the widgets' current state and these words.
 */
#include "platform/ui/Window.h"

#include "platform/ui/NonClient.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/internal/NonClientFrame.h"
#include "platform/ui/internal/StayOnTop.h"
#include "platform/ui/internal/ToolTipClass.h"
#include "platform/ui/internal/WindowTable.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform::ui {

namespace {

// Right and bottom lie one past the last pixel, while QRect::right() is the last pixel itself:
// left 10 and width 100 give 110, not 109.
RECT toRect(const QRect& r)
{
    return { r.left(), r.top(), r.left() + r.width(), r.top() + r.height() };
}

void setTopMost(QWidget* w, bool on)
{
    if (on && (w->windowFlags() & Qt::BypassWindowManagerHint)) {
        // No window manager keeps an override-redirect window on top: the
        // server stacks it where it is raised to.
        w->raise();
    } else if (tellStayOnTop(hwndOf(w), on)) {
        // Never through Qt's flag on X: its next showing would make a new
        // native window, and the window's handle would change with it.
    } else if (QWindow* native = w->windowHandle()) {
        native->setFlag(Qt::WindowStaysOnTopHint, on);
    } else {
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    }
    // Whichever way was taken above, the stored word follows, so that ownWindowLong reports the
    // state.
    if (WindowWords* words = wordsOf(hwndOf(w)))
        words->exStyle = on ? words->exStyle | WS_EX_TOPMOST : words->exStyle & ~WS_EX_TOPMOST;
}

// The X connection would queue the opacity property until the event loop
// next blocks; the compositor is to see it when the call returns.
void setOpacity(QWidget* w, double opacity)
{
    w->setWindowOpacity(opacity);
    QGuiApplication::sync();
}

} // namespace

bool isOwnWindow(Hwnd hwnd)
{
    return widgetOf(hwnd) != nullptr;
}

bool ownWindowVisible(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    return w && w->isVisible();
}

bool ownWindowRect(Hwnd hwnd, RECT* rect)
{
    QWidget* w = widgetOf(hwnd);
    if (!w || !rect)
        return false;
    // Only a top-level window has a frame to include; a child's position is relative to its parent
    // and has to be mapped to the screen.
    if (w->isWindow())
        *rect = toRect(w->frameGeometry());
    else
        *rect = toRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    return true;
}

bool ownClientRect(Hwnd hwnd, RECT* rect)
{
    QWidget* w = widgetOf(hwnd);
    if (!w || !rect)
        return false;
    // The edge is taken off on both sides: a width of 200 with an edge of 2 leaves 196. A window
    // smaller than its edges gives 0, not a negative size.
    const int edge = nonClientEdge(hwnd);
    *rect = { 0, 0, std::max(0, w->width() - 2 * edge), std::max(0, w->height() - 2 * edge) };
    return true;
}

// The steps run in a fixed order: stacking, size, position, then showing, so that a window being
// shown appears where it was asked for.
bool SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int cx, int cy, uint32_t flags)
{
    QWidget* w = widgetOf(hwnd);
    if (!w)
        return false;
    // insertAfter counts only for a top-level window, and only its three named values have an
    // effect.
    if (!(flags & SWP_NOZORDER) && w->isWindow()) {
        if (insertAfter == HWND_TOPMOST)
            setTopMost(w, true);
        else if (insertAfter == HWND_NOTOPMOST)
            setTopMost(w, false);
        else if (insertAfter == HWND_TOP)
            w->raise();
    }
    if (!(flags & SWP_NOSIZE)) {
        // cx and cy include the window manager's frame but resize() does not: with a frame 8 wider
        // than the widget, 300 asked for becomes 292. A child has no frame to take off.
        const QSize frame = w->isWindow() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
        w->resize(std::max(0, cx - frame.width()), std::max(0, cy - frame.height()));
    }
    // For a top-level window move() places the frame's corner, so the position needs no correction
    // as the size does.
    if (!(flags & SWP_NOMOVE))
        w->move(x, y);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        w->hide();
    if (flags & SWP_FRAMECHANGED)
        applyNonClientFrame(hwnd);
    return true;
}

bool ShowWindow(Hwnd hwnd, int command)
{
    QWidget* w = widgetOf(hwnd);
    if (!w)
        return false;
    // Read before the switch, which changes it.
    const bool wasVisible = w->isVisible();
    switch (command) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        w->show();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        w->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_RESTORE:
        w->showNormal();
        break;
    default:
        w->show();
        // A window marked to show without activating keeps to that here too.
        if (w->isWindow() && !w->testAttribute(Qt::WA_ShowWithoutActivating))
            w->activateWindow();
        break;
    }
    return wasVisible;
}

bool SetWindowText(Hwnd hwnd, std::string_view text)
{
    QWidget* w = widgetOf(hwnd);
    if (!w)
        return false;
    // A string_view need not end in a NUL, so the length is passed along.
    w->setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

std::string ownWindowText(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    return w ? w->windowTitle().toStdString() : std::string();
}

// An index other than GWL_EXSTYLE means the style word, for writing here as for reading in
// ownWindowLong.
int32_t SetWindowLong(Hwnd hwnd, int index, int32_t value)
{
    WindowWords* words = wordsOf(hwnd);
    if (!words)
        return 0;
    int32_t& word = index == GWL_EXSTYLE ? words->exStyle : words->style;
    const int32_t previous = word;
    word = value;
    // Only the step from set to cleared resets the opacity; rewriting a word that had no
    // WS_EX_LAYERED leaves it alone.
    if (index == GWL_EXSTYLE && (previous & WS_EX_LAYERED) && !(value & WS_EX_LAYERED))
        if (QWidget* w = widgetOf(hwnd); w && w->isWindow())
            setOpacity(w, 1.0);
    return previous;
}

int32_t ownWindowLong(Hwnd hwnd, int index)
{
    WindowWords* words = wordsOf(hwnd);
    if (!words)
        return 0;
    return index == GWL_EXSTYLE ? words->exStyle : words->style;
}

int32_t SetClassLong(Hwnd hwnd, int index, int32_t value)
{
    WindowWords* words = wordsOf(hwnd);
    if (!words || index != GCL_STYLE)
        return 0;
    // A reference to the value kept under the class name, so the assignment reaches all windows of
    // that class.
    int32_t& style = classStyle(words->className);
    const int32_t previous = style;
    style = value;
    return previous;
}

int32_t GetClassLong(Hwnd hwnd, int index)
{
    WindowWords* words = wordsOf(hwnd);
    return words && index == GCL_STYLE ? classStyle(words->className) : 0;
}

Hwnd CreateWindowEx(int32_t exStyle, std::string_view className, std::string_view title, int32_t style, int x,
    int y, int width, int height, Hwnd parent)
{
    if (isToolTipClass(className))
        return createToolTipWindow(exStyle, style, parent);
    // A child window (WS_CHILD) of one of the program's windows.
    QWidget* w = nullptr;
    if ((style & 0x40000000) && parent) {
        QWidget* host = widgetOf(parent);
        if (!host)
            return 0;
        w = new QWidget(host);
        // DestroyWindow knows such a child by this name; change both together.
        w->setObjectName(QStringLiteral("CreateWindowEx child"));
        // Qt shows a child along with its parent unless the child was hidden explicitly.
        w->hide();
    } else {
        w = new RawWindow();
        if (QWidget* owner = widgetOf(parent); owner && owner->window()->windowHandle()) {
            // Forces the native window into being, as windowHandle() is null before that.
            w->winId();
            w->windowHandle()->setTransientParent(owner->window()->windowHandle());
        }
    }
    // A size of zero or less is raised to 1 by 1.
    w->setGeometry(x, y, std::max(1, width), std::max(1, height));
    const Hwnd hwnd = registerWindow(w, className);
    w->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    // The words are found through the handle, so this has to follow registerWindow.
    SetWindowLong(hwnd, GWL_STYLE, style);
    SetWindowLong(hwnd, GWL_EXSTYLE, exStyle);
    return hwnd;
}

bool DestroyWindow(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    // dynamic_cast turns null into null, so an unknown handle also ends in false. Tip popups are
    // RawWindows and pass as well.
    if (!dynamic_cast<RawWindow*>(w) && !(w && w->objectName() == QStringLiteral("CreateWindowEx child")))
        return false;
    delete w;
    return true;
}

int SetWindowRgn(Hwnd hwnd, gdi::HRGN region, bool redraw)
{
    QWidget* w = widgetOf(hwnd);
    if (!w)
        return 0;
    setWindowShape(hwnd, region);
    if (redraw)
        w->update();
    return 1;
}

bool SetLayeredWindowAttributes(Hwnd hwnd, gdi::COLORREF, uint8_t alpha, uint32_t flags)
{
    QWidget* w = widgetOf(hwnd);
    // A colour key is refused before the opacity is touched, even when LWA_ALPHA comes with it.
    if (!w || !w->isWindow() || (flags & LWA_COLORKEY))
        return false;
    if (flags & LWA_ALPHA)
        setOpacity(w, alpha / 255.0);
    return true;
}

Hwnd GetActiveWindow()
{
    return hwndOf(QApplication::activeWindow());
}

Hwnd SetFocus(Hwnd hwnd)
{
    // Taken before the focus moves. For a handle without a widget the focus stays where it is and
    // its holder is still returned.
    const Hwnd previous = hwndOf(QApplication::focusWidget());
    if (QWidget* w = widgetOf(hwnd)) {
        if (w->isWindow())
            w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return previous;
}

namespace {

// A widget that has a handle of its own, not one inside a registered one.
bool isRegistered(const QWidget* w)
{
    // hwndOf may answer with the handle of an enclosing widget, so the way back through widgetOf
    // must lead to w itself.
    return w && widgetOf(hwndOf(w)) == w;
}

// Steps through widgets without a handle of their own, so registered ones inside them count as
// direct children; it does not descend into a registered child.
void collectChildren(const QWidget* w, std::vector<Hwnd>& out)
{
    const QObjectList& children = w->children();
    // Qt keeps a raised child last.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* child = qobject_cast<QWidget*>(*it);
        if (!child || child->isWindow())
            continue;
        if (isRegistered(child))
            out.push_back(hwndOf(child));
        else
            collectChildren(child, out);
    }
}

} // namespace

std::optional<OwnWindow> ownWindow(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    const WindowWords* words = wordsOf(hwnd);
    if (!w || !words)
        return std::nullopt;
    OwnWindow own;
    own.className = words->className;
    own.topLevel = w->isWindow();
    if (own.topLevel) {
        own.framed = !(w->windowFlags() & Qt::FramelessWindowHint);
        own.iconic = w->isMinimized();
        // A Qt parent comes first; windows from CreateWindowEx have none and are tied to their
        // owner by the transient parent instead.
        if (QWidget* parent = w->parentWidget())
            own.owner = hwndOf(parent->window());
        else if (QWindow* native = w->windowHandle(); native && native->transientParent())
            own.owner = static_cast<Hwnd>(native->transientParent()->winId());
        // An owner that is not a window of the program is reported as none.
        if (!isOwnWindow(own.owner))
            own.owner = 0;
    } else {
        own.parent = hwndOf(w->parentWidget());
    }
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    own.clientOrigin = { origin.x(), origin.y() };
    return own;
}

std::vector<Hwnd> ownTopLevelWindows()
{
    std::vector<Hwnd> windows;
    // Without a widget application there are no widgets to ask for, so the list stays empty.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (isRegistered(w))
            windows.push_back(hwndOf(w));
    return windows;
}

std::vector<Hwnd> ownChildWindows(Hwnd hwnd)
{
    std::vector<Hwnd> children;
    if (QWidget* w = widgetOf(hwnd))
        collectChildren(w, children);
    return children;
}

Hwnd ownWindowAt(POINT point, Hwnd within)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    if (!within)
        return hwndOf(QApplication::widgetAt(point.x, point.y));
    QWidget* w = widgetOf(within);
    if (!w)
        return 0;
    // The search covers the whole top-level window that holds `within`, not just `within` itself,
    // and other windows lying over it do not matter.
    QWidget* top = w->window();
    const QPoint local = top->mapFromGlobal(QPoint(point.x, point.y));
    if (!top->rect().contains(local))
        return 0;
    QWidget* deepest = top->childAt(local);
    // childAt() gives null where no child lies at the point; the top-level window itself is then
    // the answer.
    return hwndOf(deepest ? deepest : top);
}

std::optional<std::vector<RECT>> ownWindowShape(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    // An empty mask is how Qt reports a widget without a shape.
    if (!w || w->mask().isEmpty())
        return std::nullopt;
    std::vector<RECT> rects;
    for (const QRect& r : w->mask())
        rects.push_back(toRect(r));
    return rects;
}

} // namespace platform::ui
