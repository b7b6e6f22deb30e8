#pragma once

// The layer's own connection to the X server: the display, its atoms, the
// properties of windows and the errors of its requests.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::desktop::x11 {

struct XFreeDeleter {
    void operator()(void* p) const
    {
        if (p)
            XFree(p);
    }
};
template <typename T> using XPtr = std::unique_ptr<T, XFreeDeleter>;

// One property as the server keeps it; format 32 items are longs in Xlib.
struct XProperty {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    XPtr<unsigned char> data;

    std::vector<long> longs() const;
};

class X11Connection {
public:
    // None when $DISPLAY does not open.
    static std::unique_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* display() const { return display_; }
    ::Window root() const { return root_; }
    int screen() const { return screen_; }
    // The bits of an id that name the client that made it.
    std::uint32_t clientBits(XID id) const;

    Atom atom(const char* name);
    std::optional<XProperty> property(
        ::Window window, Atom name, Atom type = AnyPropertyType, long maxLongs = 65536);
    std::optional<XProperty> property(::Window window, const char* name)
    {
        return property(window, atom(name));
    }
    // Format 32 values (windows, atoms, cardinals); empty when unset.
    std::vector<long> longs(::Window window, const char* name);
    // A text property in UTF-8 (UTF8_STRING, Latin-1 STRING or compound text).
    std::optional<std::string> text(::Window window, Atom name);

    // The server went away: every later request fails, none ends the process.
    bool lost() const { return lost_; }

    // The number of errors its requests have caused so far; ErrorTrap reads it.
    unsigned long errors() const { return errors_; }
    unsigned char lastError() const { return lastError_; }

private:
    friend class ErrorTrap;
    X11Connection(Display* display);
    static int recordError(Display* display, XErrorEvent* event);
    static void connectionLost(Display* display, void* connection);
    static int ioError(Display* display);

    Display* display_;
    bool lost_ = false;
    ::Window root_;
    int screen_;
    std::uint32_t resourceMask_;
    std::map<std::string, Atom> atoms_;
    unsigned long errors_ = 0;
    unsigned char lastError_ = 0;
};

// The errors of the requests sent while it lives are the connection's to
// report, never the end of the program. The process has one error handler:
// a trap puts the layer's on top of whatever was installed (Qt installs its
// own), which still gets the errors of every other display.
class ErrorTrap {
public:
    explicit ErrorTrap(X11Connection& connection);
    ~ErrorTrap() = default;
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Whether a request since the trap began failed, waiting for the server
    // to answer every one.
    bool failed();
    // The same without waiting: for requests whose replies already came.
    bool seen() const { return connection_.errors_ != start_; }
    unsigned char lastError() const { return connection_.lastError_; }

private:
    X11Connection& connection_;
    unsigned long start_;
};

} // namespace platform::desktop::x11
