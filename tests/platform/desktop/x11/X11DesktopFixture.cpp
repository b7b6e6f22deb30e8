/*
 * Brings up the private display and the Qt application that the tests share, and holds the helpers
 * through which they start programs, read reference tools and act as a second X client. The
 * session must exist before the application and go after it. Reference values are parsed from the
 * text of the tools. XClient ends its requests with XSync, so that the server has handled them
 * before another connection looks.
 */
#include "X11DesktopFixture.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace desktoptest {

namespace {

const ::testing::Environment* const kDisplay = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// QGuiApplication keeps references to these, so they must outlive it and cannot be locals of
// SetUp.
int g_argc = 1;
char g_name[] = "test_platform_desktop_x11";
char* g_argv[] = { g_name, nullptr };

// Takes the first place where the label occurs; stol skips the blanks after it and stops at the
// first character that is no digit. A missing label gives -1.
long numberAfter(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::stol(text.substr(at + label.size()));
}

} // namespace

void DisplayEnvironment::SetUp()
{
    // Qt reads this when the application is constructed, so it has to be set before. Otherwise
    // scaling could make Qt's coordinates differ from X pixels.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    // One test expects the default configuration's hold on Print.
    session = std::make_unique<capsilo::test::X11Session>(
        "1280x1024x24", capsilo::test::WindowManagerConfig::Default);
    app = std::make_unique<QGuiApplication>(g_argc, g_argv);
}

void DisplayEnvironment::TearDown()
{
    // The program keeps its backend in a static that ends after the
    // application: that end must neither crash nor warn.
    auto late = openDesktop();
    ASSERT_TRUE(late);
    // A held grab gives the destructor something to release after the application is gone.
    late->grabKey('K', platform::desktop::MOD_CONTROL);
    app.reset();
    // Static because a Qt message handler is a plain function pointer, so the lambda cannot
    // capture. Messages of every level are counted, and the old handler is back before the session
    // ends.
    static int warnings;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++warnings; });
    late.reset();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
    session.reset();
}

bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds time)
{
    // The condition is tried at least once, even with a time of zero, and a slow condition can
    // overrun the limit, since the clock is read only between tries.
    const auto until = std::chrono::steady_clock::now() + time;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::unique_ptr<X11Desktop> openDesktop(bool sharedMemory)
{
    return X11Desktop::open({ .sharedMemory = sharedMemory });
}

Peer startPeer(const std::vector<std::string>& argv, const std::string& namePattern)
{
    Peer peer;
    peer.process = ChildProcess(argv);
    // The id is read as decimal. Without a match in ten seconds window stays 0, which the callers
    // must test.
    const std::string id = capsilo::test::X11Session::waitForWindow(namePattern, 10s);
    if (!id.empty())
        peer.window = std::stoul(id);
    return peer;
}

WindowInfo windowInfo(Window window)
{
    const std::string info = runCommand("xwininfo -id " + std::to_string(window));
    WindowInfo w;
    w.x = numberAfter(info, "Absolute upper-left X:");
    w.y = numberAfter(info, "Absolute upper-left Y:");
    w.width = numberAfter(info, "Width:");
    w.height = numberAfter(info, "Height:");
    const std::string extents = xprop(window, "_NET_FRAME_EXTENTS");
    std::smatch m;
    if (std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))")))
        for (int i = 1; i <= 4; ++i)
            w.frameExtents.push_back(std::stol(m[i]));
    return w;
}

std::string xprop(Window window, const std::string& property)
{
    return runCommand("xprop -id " + std::to_string(window) + " " + property + " 2>/dev/null");
}

std::vector<TreeEntry> windowTree(Window window)
{
    const std::string out = runCommand("xwininfo -tree -id " + std::to_string(window));
    // The relative position after the size is matched but dropped, and the absolute one at the end
    // is kept: 60x25+10+40 +110+140 gives width 60, height 25, x 110 and y 140.
    const std::regex line(R"(^( *)(0x[0-9a-f]+) .*\s(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)$)");
    std::vector<TreeEntry> entries;
    std::istringstream lines(out);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line))
            continue;
        TreeEntry e;
        // Direct children are indented by 5 blanks and each level by 3 more, so 5 gives depth 0
        // and 11 gives 2.
        e.depth = static_cast<int>(m[1].length() - 5) / 3;
        e.id = std::stoul(m[2], nullptr, 16);
        e.width = std::stoi(m[3]);
        e.height = std::stoi(m[4]);
        e.x = std::stoi(m[5]);
        e.y = std::stoi(m[6]);
        entries.push_back(e);
    }
    return entries;
}

Picture copyScreen(platform::desktop::Backend& desktop, const platform::desktop::RECT& area)
{
    Picture p;
    p.width = area.right - area.left;
    p.height = area.bottom - area.top;
    // The fill value makes pixels that the backend left unwritten stand out.
    p.pixels.assign(std::size_t(p.width) * p.height, 0xDEADBEEF);
    if (!desktop.copyScreen(area, p.pixels.data(), std::size_t(p.width) * 4))
        p.pixels.clear();
    return p;
}

void writePpm(const std::filesystem::path& file, const Picture& picture)
{
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (std::uint32_t px : picture.pixels) {
        const char rgb[3] = { char(px >> 16), char(px >> 8), char(px) };
        out.write(rgb, 3);
    }
}

long differenceFromXwd(const Picture& picture)
{
    capsilo::test::TempDir dir;
    writePpm(dir / "ours.ppm", picture);
    int status = -1;
    runCommand("xwd -root -silent > " + (dir / "root.xwd").string(), &status);
    if (status != 0)
        return -1;
    // compare writes its count to the error stream and also exits non-zero when the images merely
    // differ, so its status is not used.
    const std::string out = runCommand("compare -metric AE xwd:" + (dir / "root.xwd").string()
        + " ppm:" + (dir / "ours.ppm").string() + " null: 2>&1");
    try {
        // Large counts can come in exponent form: 1.31072e+06 must give 1310720, where an integer
        // parse would stop at 1.
        return static_cast<long>(std::stod(out));
    } catch (const std::exception&) {
        ADD_FAILURE() << "compare said: " << out;
        return -1;
    }
}

XClient::XClient(const char* displayName)
    : display_(XOpenDisplay(displayName))
{
    if (!display_)
        throw std::runtime_error("no display for the test's client");
}

XClient::~XClient()
{
    XCloseDisplay(display_);
}

Window XClient::window(int x, int y, int width, int height, bool overrideRedirect, long events)
{
    XSetWindowAttributes a {};
    a.override_redirect = overrideRedirect;
    a.background_pixel = WhitePixel(display_, DefaultScreen(display_));
    a.event_mask = events;
    const Window w = XCreateWindow(display_, DefaultRootWindow(display_), x, y, width, height, 0,
        CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XSync(display_, False);
    return w;
}

void XClient::setAtoms(Window window, const char* property, const std::vector<const char*>& values)
{
    std::vector<Atom> atoms;
    for (const char* v : values)
        atoms.push_back(XInternAtom(display_, v, False));
    // Format 32 means an array of C long to Xlib, even where long has 64 bits, so a vector of Atom
    // fits as it is.
    XChangeProperty(display_, window, XInternAtom(display_, property, False), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    XSync(display_, False);
}

void XClient::setCardinals(
    Window window, const char* property, const std::vector<long>& values, const char* type)
{
    const Atom typeAtom = type ? XInternAtom(display_, type, False) : XA_CARDINAL;
    XChangeProperty(display_, window, XInternAtom(display_, property, False), typeAtom, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    XSync(display_, False);
}

void XClient::map(Window window)
{
    XMapRaised(display_, window);
    XSync(display_, False);
}

void XClient::destroy(Window window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

bool XClient::grabKey(KeySym key, unsigned int modifiers)
{
    static bool refused;
    refused = false;
    // Errors of earlier requests are delivered to the old handler first. The second XSync waits
    // until the server has judged the grab, so a refusal arrives while this handler is set.
    XSync(display_, False);
    const XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) -> int {
        refused = true;
        return 0;
    });
    XGrabKey(display_, XKeysymToKeycode(display_, key), modifiers, DefaultRootWindow(display_), False,
        GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return !refused;
}

void XClient::ungrabKey(KeySym key, unsigned int modifiers)
{
    XUngrabKey(display_, XKeysymToKeycode(display_, key), modifiers, DefaultRootWindow(display_));
    XSync(display_, False);
}

bool XClient::nextEvent(int type, XEvent* event, std::chrono::milliseconds time)
{
    // XPending reads what has come; XCheckTypedEvent alone may not.
    return eventually(
        [&] { return XPending(display_) >= 0 && XCheckTypedEvent(display_, type, event); }, time);
}

} // namespace desktoptest
