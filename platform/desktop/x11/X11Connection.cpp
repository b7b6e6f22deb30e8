/*
 * Opens and closes the connection to the X server and turns its failures into values that callers
 * can test. Xlib has one error handler and one I/O error handler for the whole process, so both
 * look up the display in a shared list of open connections and pass on what belongs to other
 * displays. An error only raises a counter on its connection; a trap remembers that counter at its
 * start and compares later. Property reads build on this: fetch under a trap, then decode as longs
 * or as UTF-8 text.
 */
#include "platform/desktop/x11/X11Connection.h"

// For the display's resource-id mask, which Xlib keeps from the setup.
#include <X11/Xlibint.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>

namespace platform::desktop::x11 {

namespace {

// Plain data, so that a connection closed while the process ends still
// finds it.
std::array<X11Connection*, 8> openConnections {};
// Whatever handler was found in place when ours went in; it gets the errors of displays that are
// not in the list.
XErrorHandler handlerBeforeOurs = nullptr;
XIOErrorHandler ioHandlerBeforeOurs = nullptr;

} // namespace

std::vector<long> XProperty::longs() const
{
    if (format != 32 || !data)
        return {};
    // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so stepping by
    // 32-bit words would misread them.
    const long* items = reinterpret_cast<const long*>(data.get());
    return { items, items + count };
}

std::unique_ptr<X11Connection> X11Connection::open()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display)
    , root_(DefaultRootWindow(display))
    , screen_(DefaultScreen(display))
    , resourceMask_(static_cast<std::uint32_t>(display->resource_mask))
{
    // The static handlers find their connection through this list, so the slot is taken before the
    // first request that could fail.
    for (X11Connection*& slot : openConnections)
        if (!slot) {
            slot = this;
            break;
        }
    // Xlib ends the process when the server goes; the program should end
    // with its windows' own connection, not with ours.
    if (const XIOErrorHandler previous = XSetIOErrorHandler(&X11Connection::ioError);
        previous != &X11Connection::ioError)
        ioHandlerBeforeOurs = previous;
    // Xlib exits the process once an I/O error handler returns; this per-display exit handler
    // takes the place of that exit.
    XSetIOErrorExitHandler(display_, &X11Connection::connectionLost, this);
    // Made for its constructor alone, which installs recordError; the destructor does not take the
    // handler out again.
    ErrorTrap trap(*this);
}

void X11Connection::connectionLost(Display*, void* connection)
{
    static_cast<X11Connection*>(connection)->lost_ = true;
}

int X11Connection::ioError(Display* display)
{
    for (X11Connection* c : openConnections)
        if (c && c->display_ == display) {
            c->lost_ = true;
            return 0;
        }
    return ioHandlerBeforeOurs ? ioHandlerBeforeOurs(display) : 0;
}

X11Connection::~X11Connection()
{
    // Closing talks to the server, so a lost display is left as it is.
    if (!lost_) {
        ErrorTrap trap(*this);
        XCloseDisplay(display_);
    }
    // From here on the handlers no longer find this object by its display.
    std::replace(openConnections.begin(), openConnections.end(), this, static_cast<X11Connection*>(nullptr));
}

int X11Connection::recordError(Display* display, XErrorEvent* event)
{
    for (X11Connection* c : openConnections)
        if (c && c->display_ == display) {
            ++c->errors_;
            c->lastError_ = event->error_code;
            return 0;
        }
    return handlerBeforeOurs ? handlerBeforeOurs(display, event) : 0;
}

std::uint32_t X11Connection::clientBits(XID id) const
{
    // Clears the part the client counts up itself: with a mask of 0x1FFFFF, id 0x3A00007 gives
    // 0x3A00000.
    return static_cast<std::uint32_t>(id & ~static_cast<XID>(resourceMask_));
}

Atom X11Connection::atom(const char* name)
{
    auto it = atoms_.find(name);
    if (it != atoms_.end())
        return it->second;
    // False creates a name the server does not know yet. Atoms last as long as the server, so a
    // cached one needs no refresh.
    const Atom a = XInternAtom(display_, name, False);
    atoms_.emplace(name, a);
    return a;
}

std::optional<XProperty> X11Connection::property(::Window window, Atom name, Atom type, long maxLongs)
{
    ErrorTrap trap(*this);
    XProperty p;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units: the default of 65536 reads at most 256 KiB of a value.
    const int rc = XGetWindowProperty(
        display_, window, name, 0, maxLongs, False, type, &p.type, &p.format, &p.count, &after, &data);
    // Owned before the checks, so that each way out frees it.
    p.data.reset(data);
    // An unset property is no error for the server: the call succeeds with type None. The reply
    // has already come, so seen() is enough.
    if (rc != Success || trap.seen() || p.type == None)
        return std::nullopt;
    return p;
}

std::vector<long> X11Connection::longs(::Window window, const char* name)
{
    const auto p = property(window, name);
    return p ? p->longs() : std::vector<long> {};
}

std::optional<std::string> X11Connection::text(::Window window, Atom name)
{
    auto p = property(window, name);
    if (!p || p->format != 8)
        return std::nullopt;
    const char* bytes = reinterpret_cast<const char*>(p->data.get());
    if (p->type == atom("UTF8_STRING"))
        return std::string(bytes, p->count);
    if (p->type == XA_STRING) {
        std::string utf8;
        for (unsigned long i = 0; i < p->count; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                // Latin-1 codes equal Unicode's, so two bytes do: 0xE9 becomes 0xC3 0xA9.
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }
    XTextProperty prop { p->data.get(), p->type, p->format, p->count };
    char** list = nullptr;
    int n = 0;
    // Negative results are failures; a positive one counts characters that had no conversion, and
    // the text is still used.
    if (Xutf8TextPropertyToTextList(display_, &prop, &list, &n) < Success || !list)
        return std::nullopt;
    std::string joined = n > 0 ? list[0] : "";
    XFreeStringList(list);
    return joined;
}

ErrorTrap::ErrorTrap(X11Connection& connection)
    : connection_(connection)
    , start_(connection.errors_)
{
    const XErrorHandler previous = XSetErrorHandler(&X11Connection::recordError);
    if (previous != &X11Connection::recordError)
        handlerBeforeOurs = previous;
}

bool ErrorTrap::failed()
{
    // Errors arrive asynchronously; the round trip brings in those of all requests sent so far.
    XSync(connection_.display(), False);
    return seen();
}

} // namespace platform::desktop::x11
