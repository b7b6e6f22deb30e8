/*
 * Gives child windows a sunken edge by laying a masked child widget over them, which is found
 * again by its object name. applyNonClientFrame reads the extended style and creates, adjusts or
 * deletes that widget, then sends the frame messages. The widget watches its parent, and refits
 * and repaints itself when the parent is resized.
 */
#include "platform/ui/NonClient.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/ui/RawWindow.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/internal/NonClientFrame.h"
#include "platform/ui/internal/WindowTable.h"

#include <QEvent>
#include <QPointer>
#include <QRegion>

namespace platform::ui {

namespace {

int edgeOfStyle(int32_t exStyle)
{
    return ((exStyle & WS_EX_CLIENTEDGE) ? 2 : 0) + ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
}

// The window's edge ring, over the window and shown only on the ring (its
// mask); the mouse passes through it to the window.
class EdgeSurface : public RawWindow {
public:
    EdgeSurface(QWidget* target, Hwnd hwnd)
        : hwnd_(hwnd)
    {
        // RawWindow constructs itself as a frameless top-level window; the Qt::Widget flag here
        // turns it into an embedded child.
        setParent(target, Qt::Widget);
        setObjectName(QStringLiteral("nonClientEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        target->installEventFilter(this);
    }

    int edge() const { return edge_; }

    void setEdge(int edge)
    {
        // The width comes first because fit() cuts the mask from it.
        edge_ = edge;
        fit();
        show();
        raise();
    }

    void paintEdge()
    {
        // A hook that handles the message may destroy the window and this surface with it, so the
        // default drawing runs only while the surface still exists.
        QPointer<EdgeSurface> alive(this);
        dispatchMessage(hwnd_, WM_NCPAINT, 1, 0, [this, alive]() -> LRESULT {
            if (alive)
                drawStandardEdge();
            return 0;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize) {
            fit();
            paintEdge();
        } else if (watched == parent() && event->type() == QEvent::ChildAdded) {
            // A child added later would be stacked above the ring and cover it.
            raise();
        }
        return false;
    }

private:
    void fit()
    {
        auto* target = parentWidget();
        setGeometry(target->rect());
        const QRect whole(QPoint(0, 0), target->size());
        // Cuts the inside out so that only the ring shows: with edge 2 on a 100 x 50 window the
        // hole is 96 x 46, starting at (2, 2).
        setMask(QRegion(whole) - QRegion(whole.adjusted(edge_, edge_, -edge_, -edge_)));
    }

    void drawStandardEdge()
    {
        const WindowWords* words = wordsOf(hwnd_);
        if (!words)
            return;
        const gdi::HDC dc = ownFrameDC(hwnd_);
        RECT r { 0, 0, width(), height() };
        // With both styles the static edge is drawn first, and BF_ADJUST shrinks r by its 1 pixel.
        // The 2-pixel client edge then lies just inside it, which fills the ring of 3.
        if (words->exStyle & WS_EX_STATICEDGE)
            gdi::DrawEdge(dc, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT | gdi::BF_ADJUST);
        if (words->exStyle & WS_EX_CLIENTEDGE)
            gdi::DrawEdge(dc, &r, gdi::EDGE_SUNKEN, gdi::BF_RECT);
        gdi::DeleteDC(dc);
    }

    Hwnd hwnd_;
    int edge_ = 0;
};

EdgeSurface* edgeSurfaceOf(QWidget* w)
{
    // Only this file makes a child of that name.
    return w ? static_cast<EdgeSurface*>(
               w->findChild<QWidget*>(QStringLiteral("nonClientEdge"), Qt::FindDirectChildrenOnly))
             : nullptr;
}

} // namespace

void applyNonClientFrame(Hwnd hwnd)
{
    QWidget* w = widgetOf(hwnd);
    const WindowWords* words = wordsOf(hwnd);
    if (!w || !words || w->isWindow())
        return;
    const int edge = edgeOfStyle(words->exStyle);
    EdgeSurface* surface = edgeSurfaceOf(w);
    if (edge == 0) {
        // Deleting null does nothing, so a window that had no edge passes through here too; it
        // still gets WM_NCCALCSIZE, but no WM_NCPAINT.
        delete surface;
        dispatchMessage(hwnd, WM_NCCALCSIZE, 0, 0, {});
        return;
    }
    if (!surface)
        surface = new EdgeSurface(w, hwnd);
    // Set before the message below, so that a hook asking nonClientEdge() gets the new width. The
    // hook may also destroy the window, hence the guarded pointer.
    surface->setEdge(edge);
    QPointer<EdgeSurface> alive(surface);
    dispatchMessage(hwnd, WM_NCCALCSIZE, 0, 0, {});
    if (alive)
        surface->paintEdge();
}

RawWindow* nonClientSurface(Hwnd hwnd)
{
    return edgeSurfaceOf(widgetOf(hwnd));
}

int nonClientEdge(Hwnd hwnd)
{
    const EdgeSurface* surface = edgeSurfaceOf(widgetOf(hwnd));
    return surface ? surface->edge() : 0;
}

} // namespace platform::ui
