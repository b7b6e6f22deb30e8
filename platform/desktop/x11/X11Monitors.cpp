/*
 * Builds the list of Monitor records, each with a full rectangle and a work area, from what the X
 * server reports. listMonitors reads the root's size, takes rectangles from randrMonitors, falls
 * back to one root-sized entry, and then passes the strut of each viewable dock to subtractStrut,
 * which narrows the work areas in place. Requests run under an ErrorTrap, so a dock that vanishes
 * midway is skipped and a RandR failure leads to the fallback. An unreadable root ends the reading
 * with no list.
 */
#include "platform/desktop/x11/X11Monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace platform::desktop::x11 {

namespace {

struct ScreenResourcesDeleter {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct CrtcInfoDeleter {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
struct OutputInfoDeleter {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct MonitorInfoDeleter {
    void operator()(XRRMonitorInfo* m) const { XRRFreeMonitors(m); }
};

// Edges are half-open, so rectangles that merely touch do not overlap: a band ending at x = 1920
// leaves a monitor starting at 1920 alone.
bool overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Monitor monitorAt(std::string name, int x, int y, int width, int height, bool primary)
{
    Monitor m;
    m.name = std::move(name);
    m.rect = { x, y, x + width, y + height };
    // The work area starts as the whole monitor; subtractStrut can only shrink it from there.
    m.work = m.rect;
    m.primary = primary;
    return m;
}

std::vector<Monitor> randrMonitors(X11Connection& x)
{
    int major = 0, minor = 0, event = 0, error = 0;
    Display* d = x.display();
    // An empty result is the signal for listMonitors to use the root as a single monitor.
    if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor))
        return {};
    ErrorTrap trap(x);
    std::vector<Monitor> monitors;
    // XRRGetMonitors is a request of RandR 1.5, which an older server would answer with an error.
    if (major > 1 || (major == 1 && minor >= 5)) {
        int count = 0;
        std::unique_ptr<XRRMonitorInfo, MonitorInfoDeleter> list(XRRGetMonitors(d, x.root(), True, &count));
        for (int i = 0; list && !trap.seen() && i < count; ++i) {
            const XRRMonitorInfo& m = list.get()[i];
            XPtr<char> name(m.name ? XGetAtomName(d, m.name) : nullptr);
            monitors.push_back(monitorAt(name ? name.get() : "", m.x, m.y, m.width, m.height, m.primary));
        }
        if (!monitors.empty() && !trap.seen())
            return monitors;
        // Entries read before a failure are dropped, so that the CRTC pass below cannot list the
        // same screen twice.
        monitors.clear();
    }
    if (major < 1 || (major == 1 && minor < 2))
        return {};
    // The Current call returns the configuration the server already holds, without the slow
    // probing of outputs that XRRGetScreenResources may cause.
    std::unique_ptr<XRRScreenResources, ScreenResourcesDeleter> resources(
        XRRGetScreenResourcesCurrent(d, x.root()));
    if (!resources || trap.seen())
        return {};
    const RROutput primary = XRRGetOutputPrimary(d, x.root());
    for (int i = 0; i < resources->ncrtc; ++i) {
        std::unique_ptr<XRRCrtcInfo, CrtcInfoDeleter> crtc(
            XRRGetCrtcInfo(d, resources.get(), resources->crtcs[i]));
        if (!crtc || trap.seen() || crtc->mode == None || crtc->noutput == 0)
            continue;
        std::unique_ptr<XRROutputInfo, OutputInfoDeleter> output(
            XRRGetOutputInfo(d, resources.get(), crtc->outputs[0]));
        // Mirrored outputs share one CRTC and become one monitor. It takes the first output's
        // name, but counts as primary when any of its outputs is.
        const bool isPrimary = std::count(crtc->outputs, crtc->outputs + crtc->noutput, primary) > 0;
        monitors.push_back(monitorAt(output && output->name ? std::string(output->name, output->nameLen) : "",
            crtc->x, crtc->y, static_cast<int>(crtc->width), static_cast<int>(crtc->height), isPrimary));
    }
    return trap.seen() ? std::vector<Monitor> {} : monitors;
}

} // namespace

void subtractStrut(std::vector<Monitor>& monitors, const std::vector<long>& strut, SIZE root)
{
    if (strut.size() != 4 && strut.size() != 12)
        return;
    // The four-value form has no spans, so the default covers the whole edge: with root.cy = 1080
    // the end is 1079, and the + 1 below makes it the exclusive 1080.
    const auto value = [&](size_t i, long whole) { return strut.size() == 12 ? strut[i] : whole; };
    // Widths count from the root's edges, not a monitor's. On a 3840x1080 root, bottom = 40 with a
    // span of 1920 to 3839 gives the band {1920, 1040, 3840, 1080}: a right-hand monitor's work
    // area then ends at 1040, while one covering 0 to 1920 is untouched.
    const long left = strut[0], right = strut[1], top = strut[2], bottom = strut[3];
    // Ends are inclusive.
    const RECT bands[4] = {
        { 0, int(value(4, 0)), int(left), int(value(5, root.cy - 1)) + 1 },
        { int(root.cx - right), int(value(6, 0)), root.cx, int(value(7, root.cy - 1)) + 1 },
        { int(value(8, 0)), 0, int(value(9, root.cx - 1)) + 1, int(top) },
        { int(value(10, 0)), int(root.cy - bottom), int(value(11, root.cx - 1)) + 1, root.cy },
    };
    for (Monitor& m : monitors) {
        // Taking the maximum or minimum lets several docks on one edge combine to the deepest band
        // rather than to their sum, so their order does not matter.
        if (left > 0 && overlaps(bands[0], m.rect))
            m.work.left = std::max(m.work.left, bands[0].right);
        if (right > 0 && overlaps(bands[1], m.rect))
            m.work.right = std::min(m.work.right, bands[1].left);
        if (top > 0 && overlaps(bands[2], m.rect))
            m.work.top = std::max(m.work.top, bands[2].bottom);
        if (bottom > 0 && overlaps(bands[3], m.rect))
            m.work.bottom = std::min(m.work.bottom, bands[3].top);
    }
}

std::optional<std::vector<Monitor>> listMonitors(X11Connection& x, X11WindowTree& tree)
{
    XWindowAttributes root;
    {
        ErrorTrap trap(x);
        if (!XGetWindowAttributes(x.display(), x.root(), &root) || trap.seen())
            return std::nullopt;
    }
    std::vector<Monitor> monitors = randrMonitors(x);
    if (monitors.empty())
        monitors.push_back(monitorAt("", 0, 0, root.width, root.height, true));
    // front() needs a non-empty list, which the fallback above guarantees.
    if (std::ranges::none_of(monitors, &Monitor::primary))
        monitors.front().primary = true;
    const Atom dock = x.atom("_NET_WM_WINDOW_TYPE_DOCK");
    for (::Window w : tree.topLevel()) {
        const std::vector<long> types = x.longs(w, "_NET_WM_WINDOW_TYPE");
        if (std::ranges::find(types, static_cast<long>(dock)) == types.end())
            continue;
        XWindowAttributes a;
        ErrorTrap trap(x);
        // A dock that is not on screen reserves nothing.
        if (!XGetWindowAttributes(x.display(), w, &a) || trap.seen() || a.map_state != IsViewable)
            continue;
        std::vector<long> strut = x.longs(w, "_NET_WM_STRUT_PARTIAL");
        if (strut.size() != 12)
            strut = x.longs(w, "_NET_WM_STRUT");
        subtractStrut(monitors, strut, { root.width, root.height });
    }
    return monitors;
}

} // namespace platform::desktop::x11
